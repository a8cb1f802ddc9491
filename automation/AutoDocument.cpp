// The TokenSetDocument and ScanSetDocument objects with their collections.
#include "automation/AutoInternal.h"

#include "automation/SourceFileModel.h"
#include "documents/ProjectDoc.h"
#include "documents/Results.h"
#include "documents/TokenDoc.h"

namespace orv
{
namespace
{

// Rows every document shares: FileName (1) and Title (2).
template <class T> void AddDocumentRows(std::vector<DispatchMember<T>>& rows)
{
    // The lambdas take auto&, so these two rows fit every document wrapper; FileName gives the
    // path as a string.
    rows.push_back({"FileName", 1, dispPropertyGet, 0, 0, &T::template Get<[](auto& d) { return d.Path().string(); }>});
    rows.push_back({"Title", 2, dispPropertyGet, 0, 0, &T::template Get<[](auto& d) { return d.Title(); }>});
}

// A document's wrapper; the document's destruction detaches it (WrapperCache).
template <class T, class I, class Doc> class CAutoDocument : public CAutoObject<T, I>
{
public:
    // Holds a raw pointer and does not keep the document alive; CheckAttached guards each use once
    // the wrapper is detached.
    explicit CAutoDocument(Doc& document) : m_document(&document) {}

    // Read is a compile-time lambda; its result becomes the Variant, and the attachment check
    // always runs first.
    template <auto Read> static HRESULT Get(T& self, std::vector<Variant>&, Variant& result)
    {
        self.CheckAttached();
        result = Variant(Read(*self.m_document));
        return S_OK;
    }

protected:
    Doc* m_document;
};

class CAutoTokenSetDocument : public CAutoDocument<CAutoTokenSetDocument, ITokenSetDocument, CTokenDoc>
{
public:
    static constexpr ObjectTypeConstants kObjectType = objtypeTokenSetDocument;
    static constexpr const CLSID& kClsid = CLSID_TokenSetDocument;
    using CAutoDocument::CAutoDocument;

    // Built once into a static vector: the shared rows first, then the members with DISPIDs 50 to
    // 53.
    static std::span<const DispatchMember<CAutoTokenSetDocument>> Members()
    {
        static const std::vector<DispatchMember<CAutoTokenSetDocument>> members = [] {
            std::vector<DispatchMember<CAutoTokenSetDocument>> rows;
            AddDocumentRows(rows);
            rows.push_back({"Author", 50, dispPropertyGet, 0, 0, &Get<[](CTokenDoc& d) { return d.Author(); }>});
            rows.push_back({"Comment", 51, dispPropertyGet, 0, 0, &Get<[](CTokenDoc& d) { return d.Comment(); }>});
            // Count and Item read FileTypes on each call. extra ignores the DISPID and always
            // returns AllFileTypes, which in this table only the AllFileTypes row (Id 1) asks for.
            rows.push_back({"ApplicableFileTypes", 52, dispPropertyGet, 0, 0, &Get<[](CTokenDoc& d) {
                                CTokenDoc* doc = &d;
                                SCollectionSource source;
                                source.count = [doc] { return doc->FileTypes().size(); };
                                source.item = [doc](size_t i) { return Variant(doc->FileTypes().at(i)); };
                                source.extra = [doc](DISPID, std::vector<Variant>&) {
                                    return Variant(doc->AllFileTypes());
                                };
                                // Keyed by the document pointer, so each document has its own
                                // ApplicableFileTypes collection in the cache.
                                return ObjectVariant(OwnedCollection<IApplicableFileTypes>(doc, {}, source));
                            }>});
            rows.push_back({"Tokens", 53, dispPropertyGet, 0, 0, &Get<[](CTokenDoc& d) {
                                CTokenDoc* doc = &d;
                                // ListOf gets no owner here, so the list is read through a pointer
                                // into the document itself.
                                return ObjectVariant(TokensOf(doc, {}, [doc] { return ListOf(doc->Tokens()); }));
                            }>});
            return rows;
        }();
        return members;
    }
};

class CAutoScanSetDocument : public CAutoDocument<CAutoScanSetDocument, IScanSetDocument, CProjectDoc>
{
public:
    static constexpr ObjectTypeConstants kObjectType = objtypeScanSetDocument;
    static constexpr const CLSID& kClsid = CLSID_ScanSetDocument;
    using CAutoDocument::CAutoDocument;

    static std::span<const DispatchMember<CAutoScanSetDocument>> Members()
    {
        static const std::vector<DispatchMember<CAutoScanSetDocument>> members = [] {
            std::vector<DispatchMember<CAutoScanSetDocument>> rows;
            // Items takes DISPID 0, which makes it the document's default member; its position in
            // the vector does not affect that.
            rows.push_back({"Items", 0, dispPropertyGet, 0, 0, &Get<[](CProjectDoc& d) {
                                CProjectDoc* doc = &d;
                                return ObjectVariant(ScanItemsOf(doc, {}, [doc] { return ListOf(doc->Items()); }));
                            }>});
            AddDocumentRows(rows);
            rows.push_back({"Author", 50, dispPropertyGet, 0, 0, &Get<[](CProjectDoc& d) { return d.Author(); }>});
            rows.push_back({"Comment", 51, dispPropertyGet, 0, 0, &Get<[](CProjectDoc& d) { return d.Comment(); }>});
            rows.push_back(
                {"TokenSetReferences", 52, dispPropertyGet, 0, 0, &Get<[](CProjectDoc& d) {
                     CProjectDoc* doc = &d;
                     // ListSource reads TokenSets afresh on each call and wraps every entry with
                     // WrapTokenSetReference.
                     return ObjectVariant(OwnedCollection<ITokenSetReferences>(
                         doc, {}, ListSource([doc] { return ListOf(doc->TokenSets()); }, &WrapTokenSetReference)));
                 }>});
            return rows;
        }();
        return members;
    }
};

// Wraps any document that also implements ISourceFileModel, whatever the concrete type is.
class CAutoSourceFileDocument : public CAutoDocument<CAutoSourceFileDocument, ISourceFileDocument, CDocument>
{
public:
    static constexpr ObjectTypeConstants kObjectType = objtypeSourceFileDocument;
    static constexpr const CLSID& kClsid = CLSID_SourceFileDocument;

    // Both pointers refer to the same object, as WrapDocument passes it: FileName and Title are
    // read through CDocument, everything else through the model.
    CAutoSourceFileDocument(CDocument& document, ISourceFileModel& model) : CAutoDocument(document), m_model(&model) {}

    // Like Get, but reads through the model interface.
    template <auto Read> static HRESULT Model(CAutoSourceFileDocument& self, std::vector<Variant>&, Variant& result)
    {
        self.CheckAttached();
        result = Variant(Read(*self.m_model));
        return S_OK;
    }
    static HRESULT GetTextAt(CAutoSourceFileDocument& self, std::vector<Variant>& args, Variant& result)
    {
        self.CheckAttached();
        const ComPtr<ILineEdDocument> editor = self.m_model->EditorDocument();
        // A document with no editor document fails with E_NOINTERFACE, and the result is left
        // unset.
        if (!editor)
            return E_NOINTERFACE;
        std::string text;
        // Every argument is shifted from one-based to zero-based, so GetTextAt(1, 1, 2, 5) asks
        // the editor for (0, 0, 1, 4).
        const HRESULT hr = editor->GetText(ArgInt32(args, 0) - 1, ArgInt32(args, 1) - 1, ArgInt32(args, 2) - 1,
                                           ArgInt32(args, 3) - 1, &text);
        if (SUCCEEDED(hr))
            result = Variant(std::move(text));
        // The editor's HRESULT is passed through; the text is stored only when the call succeeds.
        return hr;
    }

    static std::span<const DispatchMember<CAutoSourceFileDocument>> Members()
    {
        using M = const ISourceFileModel&;
        static const std::vector<DispatchMember<CAutoSourceFileDocument>> members = [] {
            std::vector<DispatchMember<CAutoSourceFileDocument>> rows;
            AddDocumentRows(rows);
            rows.push_back({"Results", 51, dispPropertyGet, 0, 0,
                            &Model<[](M m) { return ObjectVariant(WrapResults(m.ResultsForAutomation())); }>});
            rows.push_back({"SearchCriteria", 52, dispPropertyGet, 0, 0, &Model<[](M m) {
                                const auto results = m.ResultsForAutomation();
                                // A document without results hands nullptr on to
                                // WrapSearchCriteria.
                                return ObjectVariant(WrapSearchCriteria(results ? results->SearchCriteria() : nullptr));
                            }>});
            rows.push_back({"ScanItem", 53, dispPropertyGet, 0, 0,
                            &Model<[](M m) { return ObjectVariant(WrapScanItem(m.ScanItemForAutomation())); }>});
            rows.push_back({"EditorDocument", 200, dispMethod, 0, 0,
                            &Model<[](M m) { return ObjectVariant(ComPtr<IDispatch>(m.EditorDocument().Get())); }>});
            rows.push_back({"GetTextAt", 201, dispMethod, 4, 4, &GetTextAt});
            return rows;
        }();
        return members;
    }

private:
    ISourceFileModel* m_model;
};

} // namespace

ComPtr<IDispatch> WrapDocument(CDocument* document)
{
    // The order of checks matters: an object that is a source file model is wrapped as one even if
    // it is also one of the other kinds. A document of no known kind gives an empty pointer.
    if (auto* source = dynamic_cast<ISourceFileModel*>(document))
        return CachedWrapper(document, objtypeSourceFileDocument, {},
                             [&] { return MakeWrapper<CAutoSourceFileDocument>(*document, *source); });
    if (auto* tokenSet = dynamic_cast<CTokenDoc*>(document))
        return CachedWrapper(document, objtypeTokenSetDocument, {},
                             [&] { return MakeWrapper<CAutoTokenSetDocument>(*tokenSet); });
    if (auto* scanSet = dynamic_cast<CProjectDoc*>(document))
        return CachedWrapper(document, objtypeScanSetDocument, {},
                             [&] { return MakeWrapper<CAutoScanSetDocument>(*scanSet); });
    return {};
}

void DescribeDocumentInterfaces(std::vector<InterfaceDesc>& interfaces)
{
    // These entries go into the type library, each with the ObjectType row that DispatchTable
    // adds.
    interfaces.push_back({"ITokenSetDocument", ITokenSetDocument::kIid, MemberDescsOf<CAutoTokenSetDocument>()});
    interfaces.push_back({"IScanSetDocument", IScanSetDocument::kIid, MemberDescsOf<CAutoScanSetDocument>()});
    interfaces.push_back({"ISourceFileDocument", ISourceFileDocument::kIid, MemberDescsOf<CAutoSourceFileDocument>()});
}

} // namespace orv
