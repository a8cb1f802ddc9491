// The TokenSetDocument and ScanSetDocument objects with their collections.
#include "automation/AutoInternal.h"

#include "documents/ProjectDoc.h"
#include "documents/TokenDoc.h"

namespace orv
{
namespace
{

// Rows every document shares: FileName (1) and Title (2).
template <class T>
void AddDocumentRows(std::vector<DispatchMember<T>>& rows)
{
    rows.push_back({"FileName", 1, dispPropertyGet, 0, 0, &T::template Get<[](auto& d) { return d.Path().string(); }>});
    rows.push_back({"Title", 2, dispPropertyGet, 0, 0, &T::template Get<[](auto& d) { return d.Title(); }>});
}

// A document's wrapper; the document's destruction detaches it (WrapperCache).
template <class T, class I, class Doc>
class CAutoDocument : public CAutoObject<T, I>
{
public:
    explicit CAutoDocument(Doc& document) : m_document(&document) {}

    template <auto Read>
    static HRESULT Get(T& self, std::vector<Variant>&, Variant& result)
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

    static std::span<const DispatchMember<CAutoTokenSetDocument>> Members()
    {
        static const std::vector<DispatchMember<CAutoTokenSetDocument>> members = [] {
            std::vector<DispatchMember<CAutoTokenSetDocument>> rows;
            AddDocumentRows(rows);
            rows.push_back({"Author", 50, dispPropertyGet, 0, 0, &Get<[](CTokenDoc& d) { return d.Author(); }>});
            rows.push_back({"Comment", 51, dispPropertyGet, 0, 0, &Get<[](CTokenDoc& d) { return d.Comment(); }>});
            rows.push_back({"ApplicableFileTypes", 52, dispPropertyGet, 0, 0, &Get<[](CTokenDoc& d) {
                                CTokenDoc* doc = &d;
                                SCollectionSource source;
                                source.count = [doc] { return doc->FileTypes().size(); };
                                source.item = [doc](size_t i) { return Variant(doc->FileTypes().at(i)); };
                                source.extra = [doc](DISPID, std::vector<Variant>&) {
                                    return Variant(doc->AllFileTypes());
                                };
                                return ObjectVariant(OwnedCollection<IApplicableFileTypes>(doc, {}, source));
                            }>});
            rows.push_back({"Tokens", 53, dispPropertyGet, 0, 0, &Get<[](CTokenDoc& d) {
                                CTokenDoc* doc = &d;
                                return ObjectVariant(TokensOf(doc, {}, [doc] { return doc->Tokens(); }));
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
            rows.push_back({"Items", 0, dispPropertyGet, 0, 0, &Get<[](CProjectDoc& d) {
                                CProjectDoc* doc = &d;
                                return ObjectVariant(ScanItemsOf(doc, {}, [doc] { return doc->Items(); }));
                            }>});
            AddDocumentRows(rows);
            rows.push_back({"Author", 50, dispPropertyGet, 0, 0, &Get<[](CProjectDoc& d) { return d.Author(); }>});
            rows.push_back({"Comment", 51, dispPropertyGet, 0, 0, &Get<[](CProjectDoc& d) { return d.Comment(); }>});
            rows.push_back({"TokenSetReferences", 52, dispPropertyGet, 0, 0, &Get<[](CProjectDoc& d) {
                                CProjectDoc* doc = &d;
                                return ObjectVariant(OwnedCollection<ITokenSetReferences>(
                                    doc, {}, ListSource([doc] { return doc->TokenSets(); }, &WrapTokenSetReference)));
                            }>});
            return rows;
        }();
        return members;
    }
};

} // namespace

ComPtr<IDispatch> WrapDocument(CDocument* document)
{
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
    interfaces.push_back({"ITokenSetDocument", ITokenSetDocument::kIid, MemberDescsOf<CAutoTokenSetDocument>()});
    interfaces.push_back({"IScanSetDocument", IScanSetDocument::kIid, MemberDescsOf<CAutoScanSetDocument>()});
}

} // namespace orv
