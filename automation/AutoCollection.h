// CAutoCollection<I>: the collections of the model, indexed 1..Count with
// _NewEnum, over a source that reads the wrapped list on every call.
#pragma once

#include "automation/AutoObject.h"
#include "platform/EnumVariant.h"

#include <functional>

namespace orv
{

// The callbacks read the wrapped list each time they are called, never a copy taken at creation.
struct SCollectionSource
{
    std::function<size_t()> count;
    // Zero-based.
    std::function<Variant(size_t)> item;
    // Members beyond Item, Count and _NewEnum, by DISPID.
    std::function<Variant(DISPID, std::vector<Variant>&)> extra;
};

// Declared only; each collection interface gets a specialization that supplies kObjectType, kClsid
// and Rows.
template <class I> struct SCollectionTraits;

template <class I> class CAutoCollection : public CAutoObject<CAutoCollection<I>, I>
{
public:
    using Self = CAutoCollection<I>;
    static constexpr ObjectTypeConstants kObjectType = SCollectionTraits<I>::kObjectType;
    static constexpr const CLSID& kClsid = SCollectionTraits<I>::kClsid;

    explicit CAutoCollection(SCollectionSource source) : m_source(std::move(source)) {}

    static std::span<const DispatchMember<Self>> Members()
    {
        // Built once for each interface into a function-local static, so the returned span stays
        // valid for the whole program.
        static const std::vector<DispatchMember<Self>> members = [] {
            std::vector<DispatchMember<Self>> rows;
            for (const auto& row : SCollectionTraits<I>::template Rows<Self>())
                rows.push_back(row);
            return rows;
        }();
        return members;
    }

    static HRESULT ItemCall(Self& self, std::vector<Variant>& args, Variant& result)
    {
        self.CheckAttached();
        const int32_t index = ArgInt32(args, 0);
        // Indexes are one-based. With 3 items, Item(3) reads item(2), while Item(0), Item(4) and
        // negative indexes return E_INVALIDARG.
        if (index < 1 || size_t(index) > self.m_source.count())
            return E_INVALIDARG;
        result = self.m_source.item(size_t(index - 1));
        return S_OK;
    }
    static HRESULT CountCall(Self& self, std::vector<Variant>&, Variant& result)
    {
        self.CheckAttached();
        result = int32_t(self.m_source.count());
        return S_OK;
    }
    static HRESULT NewEnumCall(Self& self, std::vector<Variant>&, Variant& result)
    {
        self.CheckAttached();
        // The enumerator gets the items taken now; changes made to the list after this are not
        // seen while it is walked.
        std::vector<Variant> items;
        const size_t count = self.m_source.count();
        for (size_t i = 0; i < count; ++i)
            items.push_back(self.m_source.item(i));
        result = ComPtr<IUnknown>(MakeComObject<CEnumVariant>(std::move(items)).Get());
        return S_OK;
    }
    // The DISPID is fixed at compile time, so one extra callback can tell apart which member was
    // asked for.
    template <DISPID Id> static HRESULT ExtraCall(Self& self, std::vector<Variant>& args, Variant& result)
    {
        self.CheckAttached();
        result = self.m_source.extra(Id, args);
        return S_OK;
    }

private:
    SCollectionSource m_source;
};

// The Item (0), Count (1) and _NewEnum (-4) rows most collections share.
template <class Self> std::vector<DispatchMember<Self>> StandardCollectionRows()
{
    // DISPID_VALUE makes Item the default member, and DISPID_NEWENUM is the id that enumeration
    // asks for.
    return {
        {"Item", DISPID_VALUE, dispPropertyGet, 1, 1, &Self::ItemCall},
        {"Count", 1, dispPropertyGet, 0, 0, &Self::CountCall},
        {"_NewEnum", DISPID_NEWENUM, dispPropertyGet, 0, 0, &Self::NewEnumCall},
    };
}

} // namespace orv
