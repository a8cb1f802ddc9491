// The ScanItem, SearchCriteria and TokenSetReference objects and the scan item collections.
#include "automation/AutoInternal.h"

#include "documents/ScanItem.h"
#include "documents/ScanSetStrings.h"
#include "documents/SearchCriteria.h"
#include "documents/TokenSetReference.h"
#include "platform/Prompt.h"

namespace orv
{
namespace
{

// Caps the reasons listed in the prompt: with 13 reasons the first 10 are listed and the "more
// reasons" line is added once; with exactly 10, all are listed and no such line is added.
constexpr size_t kMaxListedReasons = 10;

// Each item's own reasons in turn (no descent, no comparison of criteria);
// asks whether to go on when there are any.
Variant ConsistencyOf(const std::vector<std::shared_ptr<CScanItem>>& items)
{
    std::vector<std::string> reasons;
    for (const auto& item : items)
        for (std::string& reason : ScanStateReasons({item}))
            reasons.push_back(std::move(reason));
    // No reasons, which includes an empty item list, gives consistencyOK without showing any
    // prompt.
    if (reasons.empty())
        return Variant(int32_t(consistencyOK));
    std::string text = ScanSetText(idsConsistencyIntro);
    // Stops at the smaller of the reason count and the cap, so 3 reasons give 3 lines and 25
    // reasons give 10.
    for (size_t i = 0; i < reasons.size() && i < kMaxListedReasons; ++i)
        text += FormatText(AutomationText(idsAutoReasonLine), reasons[i]);
    if (reasons.size() > kMaxListedReasons)
        text += AutomationText(idsAutoMoreReasons);
    text += ScanSetText(idsConsistencyQuestion);
    // Only a Yes answer lets the caller go on; any other return from the prompt is taken as
    // quitting.
    const bool goOn = Prompt(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
    return Variant(int32_t(goOn ? consistencyBadContinueAnyway : consistencyBadQuit));
}

// Holds only a weak pointer, so the wrapper never keeps the scan item alive; each member locks it
// again through Lock.
class CAutoScanItem : public CAutoObject<CAutoScanItem, IScanItem>
{
public:
    static constexpr ObjectTypeConstants kObjectType = objtypeScanItem;
    static constexpr const CLSID& kClsid = CLSID_ScanItem;

    explicit CAutoScanItem(std::weak_ptr<CScanItem> item) : m_item(std::move(item)) {}

    // Unlike the other wrappers, Read receives the locked shared_ptr itself rather than the
    // object, so a member such as SubItems can pass it on as the collection's owner and lifetime
    // token.
    template <auto Read> static HRESULT Get(CAutoScanItem& self, std::vector<Variant>&, Variant& result)
    {
        result = Variant(Read(self.Lock(self.m_item)));
        return S_OK;
    }
    using Item = const std::shared_ptr<CScanItem>&;

    // Properties use dispatch IDs below 100 and methods use 100 and up; the table is a
    // function-local static, built once and shared by every wrapper.
    static std::span<const DispatchMember<CAutoScanItem>> Members()
    {
        static const DispatchMember<CAutoScanItem> members[] = {
            {"DisplayName", 1, dispPropertyGet, 0, 0, &Get<[](Item i) { return i->DisplayName(); }>},
            {"PathName", 2, dispPropertyGet, 0, 0, &Get<[](Item i) { return i->PathName(); }>},
            {"IsFile", 3, dispPropertyGet, 0, 0, &Get<[](Item i) { return i->IsFile(); }>},
            {"IsPrepared", 4, dispPropertyGet, 0, 0, &Get<[](Item i) { return i->IsPrepared(); }>},
            {"IsScanned", 5, dispPropertyGet, 0, 0, &Get<[](Item i) { return i->IsScanned(); }>},
            {"IsFinished", 6, dispPropertyGet, 0, 0, &Get<[](Item i) { return i->IsFinished(); }>},
            {"IsTopLevel", 7, dispPropertyGet, 0, 0, &Get<[](Item i) { return i->IsTopLevel(); }>},
            {"IsActive", 8, dispPropertyGet, 0, 0, &Get<[](Item i) { return i->IsActive(); }>},
            {"IsGenerated", 9, dispPropertyGet, 0, 0, &Get<[](Item i) { return i->IsGenerated(); }>},
            {"AnyErrors", 11, dispPropertyGet, 0, 0, &Get<[](Item i) { return i->AnyErrors(); }>},
            {"SubItems", 30, dispPropertyGet, 0, 0, &Get<[](Item i) {
                 // The collection's reader captures a weak pointer, so the collection does not
                 // keep the item alive, while the item's address serves as its identity.
                 std::weak_ptr<CScanItem> weak = i;
                 // The reader runs on each use instead of copying SubItems now.
                 return ObjectVariant(ScanItemsOf(i.get(), i, [weak] {
                     return ListOfWeak(
                         weak, [](const CScanItem& item) -> const auto& { return item.SubItems(); });
                 }));
             }>},
            {"SearchCriteria", 31, dispPropertyGet, 0, 0,
             &Get<[](Item i) { return ObjectVariant(WrapSearchCriteria(i->SearchCriteria())); }>},
            {"Results", 32, dispPropertyGet, 0, 0,
             &Get<[](Item i) { return ObjectVariant(WrapResults(i->Results())); }>},
            {"OpenSourceFile", 100, dispMethod, 0, 0, &Get<[](Item i) -> Variant {
                 // Only file items have a source to open; any other item raises idsAutoNotAFile,
                 // naming it by its display name.
                 if (!i->IsFile())
                     RaiseAutomationError(idsAutoNotAFile, i->DisplayName());
                 // Without a current host there is nothing to open the file in, so this raises the
                 // open-failed error with the item's path.
                 IAutomationHost* host = CurrentAutomationHost();
                 if (!host)
                     RaiseAutomationError(idsAutoOpenFailed, i->PathName());
                 // The host throws its own CComError for each refusal, so those errors reach the
                 // caller unchanged.
                 return ObjectVariant(WrapDocument(host->OpenSourceFileForAutomation(i)));
             }>},
            {"CheckScanStateConsistency", 101, dispMethod, 0, 0, &Get<[](Item i) { return ConsistencyOf({i}); }>},
        };
        return members;
    }

private:
    std::weak_ptr<CScanItem> m_item;
};

// Wraps the criteria as const, so every member reads it and none can change it.
class CAutoSearchCriteria : public CAutoObject<CAutoSearchCriteria, ISearchCriteria>
{
public:
    static constexpr ObjectTypeConstants kObjectType = objtypeSearchCriteria;
    static constexpr const CLSID& kClsid = CLSID_SearchCriteria;

    explicit CAutoSearchCriteria(std::weak_ptr<const CSearchCriteria> criteria) : m_criteria(std::move(criteria)) {}

    using Criteria = const std::shared_ptr<const CSearchCriteria>&;
    template <auto Read> static HRESULT Get(CAutoSearchCriteria& self, std::vector<Variant>&, Variant& result)
    {
        result = Variant(Read(self.Lock(self.m_criteria)));
        return S_OK;
    }
    // The argument must be one of these wrappers, found by dynamic_cast; a null or foreign
    // IDispatch gives E_INVALIDARG rather than false.
    static HRESULT IsEqualTo(CAutoSearchCriteria& self, std::vector<Variant>& args, Variant& result)
    {
        // The receiver is locked before the argument is checked, so a vanished receiver is
        // reported first.
        const auto criteria = self.Lock(self.m_criteria);
        const ComPtr<IDispatch> other = ArgDispatch(args, 0);
        auto* otherCriteria = dynamic_cast<CAutoSearchCriteria*>(other.Get());
        if (!otherCriteria)
            return E_INVALIDARG;
        // Both sides are locked, and the comparison is made by the criteria objects, not by
        // comparing the wrappers.
        result = Variant(criteria->IsEqualTo(*otherCriteria->Lock(otherCriteria->m_criteria)));
        return S_OK;
    }

    static std::span<const DispatchMember<CAutoSearchCriteria>> Members()
    {
        static const DispatchMember<CAutoSearchCriteria> members[] = {
            {"Tokens", 1, dispPropertyGet, 0, 0, &Get<[](Criteria c) {
                 // The reader holds a weak pointer and reads Tokens only when the collection is
                 // used.
                 std::weak_ptr<const CSearchCriteria> weak = c;
                 return ObjectVariant(TokensOf(c.get(), c, [weak] {
                     return ListOfWeak(
                         weak, [](const CSearchCriteria& all) -> const auto& { return all.Tokens(); });
                 }));
             }>},
            {"FileTypes", 2, dispPropertyGet, 0, 0,
             &Get<[](Criteria c) { return ObjectVariant(CriteriaFileTypes(c)); }>},
            {"ScanType", 3, dispPropertyGet, 0, 0, &Get<[](Criteria c) { return int32_t(c->ScanType()); }>},
            {"ObstructionUsed", 4, dispPropertyGet, 0, 0, &Get<[](Criteria c) { return c->ObstructionUsed(); }>},
            {"UnknownFileTypesRemoved", 5, dispPropertyGet, 0, 0,
             &Get<[](Criteria c) { return c->UnknownFileTypesRemoved(); }>},
            {"TaggedMatchesRemoved", 6, dispPropertyGet, 0, 0,
             &Get<[](Criteria c) { return c->TaggedMatchesRemoved(); }>},
            {"ScanTypeAsString", 7, dispPropertyGet, 0, 0, &Get<[](Criteria c) { return c->ScanTypeAsString(); }>},
            {"IsEqualTo", 100, dispMethod, 1, 1, &IsEqualTo},
        };
        return members;
    }

private:
    std::weak_ptr<const CSearchCriteria> m_criteria;
};

// Unlike the criteria wrapper, this one reaches a non-const reference, but its three members only
// read it.
class CAutoTokenSetReference : public CAutoObject<CAutoTokenSetReference, ITokenSetReference>
{
public:
    static constexpr ObjectTypeConstants kObjectType = objtypeTokenSetReference;
    static constexpr const CLSID& kClsid = CLSID_TokenSetReference;

    explicit CAutoTokenSetReference(std::weak_ptr<CTokenSetReference> reference) : m_reference(std::move(reference)) {}

    template <auto Read> static HRESULT Get(CAutoTokenSetReference& self, std::vector<Variant>&, Variant& result)
    {
        result = Variant(Read(*self.Lock(self.m_reference)));
        return S_OK;
    }

    static std::span<const DispatchMember<CAutoTokenSetReference>> Members()
    {
        static const DispatchMember<CAutoTokenSetReference> members[] = {
            {"Name", 1, dispPropertyGet, 0, 0, &Get<[](CTokenSetReference& r) { return r.Name(); }>},
            {"IsCommon", 2, dispPropertyGet, 0, 0, &Get<[](CTokenSetReference& r) { return r.IsCommon(); }>},
            {"Comment", 3, dispPropertyGet, 0, 0, &Get<[](CTokenSetReference& r) { return r.Comment(); }>},
        };
        return members;
    }

private:
    std::weak_ptr<CTokenSetReference> m_reference;
};

} // namespace

// A null item gives an empty pointer; otherwise the wrapper is looked up by the item's address and
// type constant, and the factory is called with the owning shared_ptr.
ComPtr<IDispatch> WrapScanItem(const std::shared_ptr<CScanItem>& item)
{
    if (!item)
        return {};
    return CachedWrapper(item.get(), objtypeScanItem, item, [&] { return MakeWrapper<CAutoScanItem>(item); });
}

ComPtr<IDispatch> WrapSearchCriteria(const std::shared_ptr<const CSearchCriteria>& criteria)
{
    if (!criteria)
        return {};
    return CachedWrapper(criteria.get(), objtypeSearchCriteria, criteria,
                         [&] { return MakeWrapper<CAutoSearchCriteria>(criteria); });
}

ComPtr<IDispatch> WrapTokenSetReference(const std::shared_ptr<CTokenSetReference>& reference)
{
    if (!reference)
        return {};
    return CachedWrapper(reference.get(), objtypeTokenSetReference, reference,
                         [&] { return MakeWrapper<CAutoTokenSetReference>(reference); });
}

// Builds a scan item collection over a reader, using owner as its identity and alive to tie it to
// the lifetime of whatever holds the list.
ComPtr<IDispatch> ScanItemsOf(const void* owner, std::weak_ptr<const void> alive,
                              ListReader<std::shared_ptr<CScanItem>> list)
{
    auto source = ListSource(list, &WrapScanItem);
    // The DISPID is ignored, so every member beyond the collection's own runs the consistency
    // check on the items listed at call time.
    source.extra = [list](DISPID, std::vector<Variant>&) {
        const auto items = list();
        // A reader that yields no list is treated as an empty one, which gives consistencyOK
        // without a prompt.
        return ConsistencyOf(items.list ? *items.list : std::vector<std::shared_ptr<CScanItem>>());
    };
    return OwnedCollection<IScanItems>(owner, std::move(alive), std::move(source));
}

// Adds the three interfaces' member descriptions in a fixed order, each taken from that wrapper's
// Members table.
void DescribeScanItemInterfaces(std::vector<InterfaceDesc>& interfaces)
{
    interfaces.push_back({"IScanItem", IScanItem::kIid, MemberDescsOf<CAutoScanItem>()});
    interfaces.push_back({"ISearchCriteria", ISearchCriteria::kIid, MemberDescsOf<CAutoSearchCriteria>()});
    interfaces.push_back({"ITokenSetReference", ITokenSetReference::kIid, MemberDescsOf<CAutoTokenSetReference>()});
}

} // namespace orv
