// The Result and Results objects, with code extracts read through the line
// editor's text document.
#include "automation/AutoInternal.h"
#include "automation/CodeExtract.h"

#include "documents/Results.h"
#include "documents/ScanItem.h"
#include "lineeditor/TextDocument.h"
#include "platform/Files.h"

#include <algorithm>
#include <mutex>

namespace orv
{
namespace
{

// The source lines of the results' file, each with its line break. Fails with
// the program's own errors, as opening the file in a source window would.
std::vector<std::string> ReadSourceLines(const CResults& results)
{
    const std::string& path = results.FileName();
    if (results.FileTime() != 0 && GetLastWriteTime(path).value_or(results.FileTime()) != results.FileTime())
        RaiseAutomationError(idsAutoModifiedSinceScan, path);
    CTextDocument text;
    try
    {
        text.Load(path);
    }
    catch (const CException&)
    {
        RaiseAutomationError(idsAutoOpenFailed, path);
    }
    std::vector<std::string> lines;
    for (int line = 0; line < text.LineCount(); ++line)
    {
        lines.emplace_back(text.Line(line).Text(), size_t(text.LineLength(line)));
        if (line + 1 < text.LineCount())
            lines.back() += "\r\n";
    }
    // The empty "line" after the file's last line break is no line of the file.
    if (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}

// The lines of the file extracts were last made of: a report asks for the
// results of one file one after another, and a file of one long line with
// thousands of matches must not be read once per match.
std::shared_ptr<const std::vector<std::string>> SharedSourceLines(const CResults& results)
{
    struct SCache
    {
        std::mutex mutex;
        std::string path;
        int64_t time = 0;
        int64_t scanTime = 0;
        std::shared_ptr<const std::vector<std::string>> lines;
    };
    static SCache cache;
    const int64_t time = GetLastWriteTime(results.FileName()).value_or(0);
    {
        std::lock_guard lock(cache.mutex);
        if (cache.lines && cache.path == results.FileName() && cache.time == time && time != 0 &&
            cache.scanTime == results.FileTime())
            return cache.lines;
    }
    auto lines = std::make_shared<const std::vector<std::string>>(ReadSourceLines(results));
    std::lock_guard lock(cache.mutex);
    cache.path = results.FileName();
    cache.time = time;
    cache.scanTime = results.FileTime();
    cache.lines = lines;
    return lines;
}

std::string CodeExtractOf(const CResult& result)
{
    if (!result.HasPosition())
        return {};
    const auto owner = result.Owner();
    if (!owner || owner->FileName().empty())
        RaiseAutomationError(idsAutoNotAFile, owner ? owner->ItemName() : std::string());
    std::shared_ptr<const std::vector<std::string>> lines;
    try
    {
        lines = SharedSourceLines(*owner);
    }
    catch (const CComError& error)
    {
        if (HRESULT(error.Code() & 0xFFFF0000) != MakeItfError(0))
            throw;
        if (IAutomationHost* host = CurrentAutomationHost(); host && host->ReportEngine())
            host->ReportEngine()->ExtractionFailed();
        return AutomationText(idsAutoExtractOpenFailed) + error.what();
    }
    IAutomationHost* host = CurrentAutomationHost();
    return BuildCodeExtract(result, *lines, host ? host->CodeExtractLinesBefore() : 5,
                            host ? host->CodeExtractLinesAfter() : 5);
}

class CAutoResult : public CAutoObject<CAutoResult, IResult>
{
public:
    static constexpr ObjectTypeConstants kObjectType = objtypeResult;
    static constexpr const CLSID& kClsid = CLSID_Result;

    explicit CAutoResult(std::weak_ptr<CResult> result) : m_result(std::move(result)) {}

    template <auto Read> static HRESULT Get(CAutoResult& self, std::vector<Variant>&, Variant& result)
    {
        result = Variant(Read(*self.Lock(self.m_result)));
        return S_OK;
    }
    // A one-based line or column, 0 without a position.
    template <auto Field> static int32_t OneBased(const CResult& r) { return r.HasPosition() ? Field(r) + 1 : 0; }

    static std::span<const DispatchMember<CAutoResult>> Members()
    {
        using R = const CResult&;
        static const DispatchMember<CAutoResult> members[] = {
            {"Code", 1, dispPropertyGet, 0, 0, &Get<[](R r) { return int32_t(r.Code()); }>},
            {"AlertLevel", 2, dispPropertyGet, 0, 0, &Get<[](R r) { return int32_t(r.AlertLevel()); }>},
            {"StartLine", 3, dispPropertyGet, 0, 0, &Get<&OneBased<[](R r) { return r.Start().line; }>>},
            {"StartPos", 4, dispPropertyGet, 0, 0, &Get<&OneBased<[](R r) { return r.Start().column; }>>},
            {"EndLine", 5, dispPropertyGet, 0, 0, &Get<&OneBased<[](R r) { return r.End().line; }>>},
            // The stored exclusive end: the one-based column of the last character.
            {"EndPos", 6, dispPropertyGet, 0, 0,
             &Get<[](R r) { return r.HasPosition() ? int32_t(r.End().column) : 0; }>},
            {"LineText", 7, dispPropertyGet, 0, 0, &Get<[](R r) { return std::string(r.LineText()); }>},
            {"Description", 8, dispPropertyGet, 0, 0, &Get<[](R r) { return std::string(r.Description()); }>},
            {"Token", 9, dispPropertyGet, 0, 0, &Get<[](R r) { return ObjectVariant(WrapToken(r.Token())); }>},
            {"AlertLevelAsString", 10, dispPropertyGet, 0, 0, &Get<[](R r) { return r.AlertLevelAsString(); }>},
            {"PositionAsString", 11, dispPropertyGet, 0, 0, &Get<[](R r) { return r.PositionAsString(); }>},
            {"Owner", 12, dispPropertyGet, 0, 0, &Get<[](R r) { return ObjectVariant(WrapResults(r.Owner())); }>},
            {"LocationString", 13, dispPropertyGet, 0, 0, &Get<[](R r) {
                 const auto owner = r.Owner();
                 std::string location = owner ? owner->FileName() : std::string();
                 if (r.HasPosition())
                     location += FormatText("(%i)", r.Start().line + 1);
                 return location;
             }>},
            {"GetCodeExtract", 100, dispMethod, 0, 0, &Get<[](R r) { return CodeExtractOf(r); }>},
        };
        return members;
    }

private:
    std::weak_ptr<CResult> m_result;
};

} // namespace

ComPtr<IDispatch> WrapResult(const std::shared_ptr<CResult>& result)
{
    if (!result)
        return {};
    return CachedWrapper(result.get(), objtypeResult, result, [&] { return MakeWrapper<CAutoResult>(result); });
}

namespace
{

// The Results members beyond the collection's own, of the list results.
Variant ResultsMember(const CResults& results, DISPID id)
{
    switch (id)
    {
    case 2:
        return ObjectVariant(WrapSearchCriteria(results.SearchCriteria()));
    case 3:
        return ObjectVariant(WrapScanItem(results.ScanItem()));
    case 4:
        return Variant(results.FileName());
    default:
        return Variant(results.ItemName());
    }
}

} // namespace

ComPtr<IDispatch> WrapResults(const std::shared_ptr<CResults>& results)
{
    if (!results)
        return {};
    std::weak_ptr<CResults> weak = results;
    // By index, without copying the list: reports walk lists of thousands.
    SCollectionSource source;
    source.count = [weak] {
        auto locked = weak.lock();
        return locked ? locked->Count() : size_t(0);
    };
    source.item = [weak](size_t index) {
        auto locked = weak.lock();
        if (!locked)
            RaiseObjectGone();
        return ObjectVariant(WrapResult(locked->Item(index)));
    };
    source.extra = [weak](DISPID id, std::vector<Variant>&) -> Variant {
        auto locked = weak.lock();
        if (!locked)
            RaiseObjectGone();
        return ResultsMember(*locked, id);
    };
    return OwnedCollection<IResults>(results.get(), results, std::move(source));
}

ComPtr<IDispatch> WrapResultSelection(std::vector<std::shared_ptr<CResult>> chosen)
{
    const auto list = std::make_shared<const std::vector<std::shared_ptr<CResult>>>(std::move(chosen));
    // The members of the results' own list when they all have the same one.
    std::shared_ptr<CResults> common = list->empty() ? nullptr : list->front()->Owner();
    if (std::any_of(list->begin(), list->end(), [&](const auto& result) { return result->Owner() != common; }))
        common.reset();
    SCollectionSource source = ListSource([list] { return ListOf(*list, list); }, &WrapResult);
    source.extra = [weak = std::weak_ptr<CResults>(common)](DISPID id, std::vector<Variant>&) -> Variant {
        if (const auto locked = weak.lock())
            return ResultsMember(*locked, id);
        return id == 2 || id == 3 ? ObjectVariant(ComPtr<IDispatch>()) : Variant(std::string());
    };
    // Not cached: the selection lives only as long as its wrapper.
    return MakeWrapper<CAutoCollection<IResults>>(std::move(source));
}

void DescribeResultInterfaces(std::vector<InterfaceDesc>& interfaces)
{
    interfaces.push_back({"IResult", IResult::kIid, MemberDescsOf<CAutoResult>()});
}

} // namespace orv
