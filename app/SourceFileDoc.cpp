// The source file document: loading, results as bookmarks, saving, rescans
// and reactions to outside changes.
#include "app/SourceFileDoc.h"

#include "app/AppStrings.h"
#include "app/FileChangeWatcher.h"
#include "app/FlagScope.h"
#include "automation/AutoObject.h"
#include "documents/SearchCriteria.h"
#include "filetypes/FileType.h"
#include "platform/ComRuntime.h"
#include "platform/ConnectionPoint.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/Prompt.h"
#include "platform/TextDecoding.h"
#include "scan/ScanEngine.h"

#include <algorithm>
#include <fstream>
#include <numeric>
#include <strings.h>

namespace orv
{
namespace
{

// A failed HRESULT becomes CComError, using the thread's error-info description when there is one
// and the text in what otherwise.
void Check(HRESULT hr, const std::string& what)
{
    if (FAILED(hr))
    {
        const auto info = GetErrorInfo();
        throw CComError(hr, info ? info->description : what);
    }
}

// Reads the bookmark's current range from the editor, where it may differ from the result's stored
// positions once the text has been edited.
LINEEDRANGE RangeOf(ILineEdBookmark& bookmark)
{
    LINEEDRANGE range;
    bookmark.get_StartLine(&range.Start.iLine);
    bookmark.get_StartPosition(&range.Start.iPos);
    bookmark.get_EndLine(&range.End.iLine);
    bookmark.get_EndPosition(&range.End.iPos);
    return range;
}

// Paths are compared without regard to case, so saving under the same name in other letter case
// counts as the same file.
bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b)
{
    return ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Null when the editor document has no connection point container or no ILineEdDocEvents point.
ComPtr<IConnectionPoint> DocEventsPoint(ILineEdDocument& editor)
{
    ComPtr<IConnectionPoint> point;
    if (const auto container = ComPtr<ILineEdDocument>(&editor).As<IConnectionPointContainer>())
        container->FindConnectionPoint(ILineEdDocEvents::kIid, point.ReleaseAndGetAddressOf());
    return point;
}

} // namespace

// The editor document's events: its modified flag is the document's, and a
// change to a read-only text is the host's to allow.
class CSourceFileDoc::CEditorEvents final : public CComObjectImpl<ILineEdDocEvents>
{
public:
    explicit CEditorEvents(CSourceFileDoc& document) : m_document(&document) {}
    // After Detach, a late event from the editor reaches no document.
    void Detach() { m_document = nullptr; }

    HRESULT OnQueryEdit(VARIANT_BOOL* allowEdit) override
    {
        // allowEdit keeps the value the editor passed unless the host's queryEdit callback exists
        // and agrees.
        if (m_document && m_document->queryEdit && m_document->queryEdit())
            *allowEdit = VARIANT_TRUE;
        return S_OK;
    }
    HRESULT OnModifiedChanged(VARIANT_BOOL modified) override
    {
        // The editor's modified flag is copied onto the document's.
        if (m_document)
            m_document->SetModified(modified != VARIANT_FALSE);
        return S_OK;
    }
    HRESULT OnReadOnlyChanged(VARIANT_BOOL) override { return S_OK; }

private:
    CSourceFileDoc* m_document;
};

// The colorizer keeps a raw pointer back to this document; the destructor detaches it.
CSourceFileDoc::CSourceFileDoc(ISourceFileHost& host)
    : m_host(host), m_colorizer(MakeComObject<CSourceColorizer>(static_cast<ISourceColorSource&>(*this)))
{
    // The application's scheme holds the entries the colorizer paints with.
    if (const auto& scheme = host.ColorScheme())
        m_colorizer->putref_ColorScheme(scheme.Get());
}

CSourceFileDoc::~CSourceFileDoc()
{
    // DeleteContents runs first, while the colorizer can still reach this document, and only then
    // is the colorizer detached.
    DeleteContents();
    m_colorizer->Detach(); // someone may still hold the editor document
}

void CSourceFileDoc::DeleteContents()
{
    // Only an opened document was added to the watcher.
    if (m_opened)
        m_host.Watcher().Remove(this);
    m_opened = false;
    // Results are released and events unadvised while m_editor still exists, since unadvising
    // needs the editor's connection point.
    DetachResults();
    DisconnectEditorEvents();
    m_editor.Reset();
}

void CSourceFileDoc::ConnectEditorEvents()
{
    // The sink exists before advising. If there is no point, Check throws and the sink stays in
    // m_editorEvents, where DisconnectEditorEvents detaches it.
    m_editorEvents = MakeComObject<CEditorEvents>(*this);
    const auto point = DocEventsPoint(*m_editor);
    Check(point ? point->Advise(m_editorEvents.Get(), &m_editorEventsCookie) : E_NOINTERFACE,
          "the line editor document has no events");
}

void CSourceFileDoc::DisconnectEditorEvents()
{
    if (!m_editorEvents)
        return;
    m_editorEvents->Detach();
    // Without an editor there is nothing to unadvise; only the sink is detached and released.
    if (const auto point = m_editor ? DocEventsPoint(*m_editor) : nullptr)
        point->Unadvise(m_editorEventsCookie);
    m_editorEvents.Reset();
}

void CSourceFileDoc::ReadTextEncoding()
{
    // Only the first two bytes are read; for a shorter file gcount limits the view to the bytes
    // actually read.
    char mark[2] = {};
    std::ifstream file(Path(), std::ios::binary);
    file.read(mark, sizeof mark);
    // Any UTF-16 byte-order mark sets m_utf16; without a mark it is false.
    m_utf16 = Utf16ByteOrder(std::string_view(mark, static_cast<size_t>(file.gcount()))) != Utf16Order::none;
}

int64_t CSourceFileDoc::ReadFileTime() const
{
    // Deny writers while the time is read, as the text is read under the same lock.
    CFileLock lock;
    // Throws CFileException when the deny-write lock cannot be taken or the write time cannot be
    // read.
    if (!lock.Acquire(Path(), lockDenyWrite, false))
        throw CFileException(Path().string(), "the file cannot be opened for reading");
    const auto time = GetLastWriteTime(Path());
    if (!time)
        throw CFileException(Path().string(), "the file cannot be examined");
    return *time;
}

void CSourceFileDoc::Open(const std::filesystem::path& path, std::shared_ptr<CResults> results,
                          std::shared_ptr<CScanItem> item)
{
    SetPath(path);
    SetTitle(path.filename().string());
    m_item = item;
    m_results = std::move(results);
    // Listening makes the results call OnResultsContentsChanged and OnResultsPositionsChanged on
    // this document.
    if (m_results)
        m_results->AddListener(this);
    BuildBookmarks();
    Check(CoCreateInstance(CLSID_LineEdDocument, m_editor), "the line editor document cannot be created");
    ConnectEditorEvents();
    // The time is read before the text is loaded, and it is this time that the watcher is given
    // below.
    m_fileTime = ReadFileTime();
    // The file type is decided after the editor exists, so its tab size and recolouring are
    // applied at once.
    DetermineFileType();
    Check(m_editor->Load(path.string(), m_colorizer.Get()), "the file cannot be loaded");
    ReadTextEncoding();
    m_host.Watcher().Add(path, m_fileTime, this);
    // m_opened is set only after Add, so if anything earlier in Open throws, DeleteContents leaves
    // the watcher alone.
    m_opened = true;
    // The bookmarks built earlier go into the editor only now that it holds the loaded text.
    PutBookmarksIntoEditor();
}

bool CSourceFileDoc::IsTextModified() const
{
    bool modified = false;
    // A missing editor, a failed query and an unmodified text all count as not modified.
    return m_editor && SUCCEEDED(m_editor->get_Modified(&modified)) && modified;
}

void CSourceFileDoc::DetermineFileType()
{
    // A type known for the path comes first, then the results' type. With neither, there are no
    // comment delimiters and the host's default tab size applies.
    const CFileType* type = m_host.FileTypeFor(Path().string());
    if (!type && m_results)
        type = m_results->FileType();
    m_startComment = type ? type->StartComment() : std::string();
    m_endComment = type ? type->EndComment() : std::string();
    m_tabSize = type ? int(type->TabSize()) : m_host.DefaultTabSize();
    if (m_editor)
    {
        m_editor->put_TabSize(m_tabSize);
        // The text is recoloured because the comment syntax and tab size may have changed.
        m_editor->ReapplyColor();
    }
}

void CSourceFileDoc::BuildBookmarks()
{
    ++m_bookmarksGeneration;
    m_bookmarks.clear();
    if (!m_results)
        return;
    for (std::size_t i = 0; i < m_results->Count(); ++i)
    {
        const auto result = m_results->Item(i); // the bookmark keeps it
        ComPtr<ILineEdBookmark> bookmark;
        // One editor bookmark is made per result, holding its stored start and end.
        Check(CoCreateInstance(CLSID_LineEdBookmark, bookmark), "a bookmark cannot be created");
        bookmark->put_StartLine(result->Start().line);
        bookmark->put_StartPosition(result->Start().column);
        bookmark->put_EndLine(result->End().line);
        bookmark->put_EndPosition(result->End().column);
        // Least severe first, each level in list order: later pairs paint over
        // earlier ones, so the most severe match wins where matches overlap.
        const auto before = std::find_if(m_bookmarks.begin(), m_bookmarks.end(), [&](const SResultBookmark& pair) {
            // The pair goes before the first one with a lower level number (more severe, as
            // Critical is level 0). Inserting levels 0, 2, 1, 2 gives 2, 2, 1, 0, with equal
            // levels kept in list order.
            return pair.result->AlertLevel() < result->AlertLevel();
        });
        m_bookmarks.insert(before, SResultBookmark{bookmark, result});
    }
}

void CSourceFileDoc::PutBookmarksIntoEditor()
{
    ComPtr<ILineEdBookmarks> bookmarks;
    Check(m_editor->get_Bookmarks(bookmarks.ReleaseAndGetAddressOf()), "the editor has no bookmarks");
    // The editor's list is emptied first, so the rebuilt set replaces the old bookmarks rather
    // than adding to them.
    bookmarks->RemoveAll();
    for (const auto& pair : m_bookmarks)
        Check(bookmarks->Add(pair.bookmark.Get()), "a bookmark cannot be added");
}

void CSourceFileDoc::DetachResults()
{
    ++m_bookmarksGeneration;
    // Listening stops before the list is released.
    if (m_results)
        m_results->RemoveListener(this);
    m_results.reset();
    m_bookmarks.clear();
}

bool CSourceFileDoc::AttachResults(std::shared_ptr<CResults> results, bool reload, bool fromAutomation)
{
    // The same results without a reload request leave everything as it is.
    if (results == m_results && !reload)
        return false;
    bool reloadText = false;
    // An unmodified text is reloaded only when the results come from a file time other than the
    // one shown.
    if (!IsTextModified())
        reloadText = results->FileTime() != m_fileTime;
    else
    {
        // From automation, a modified text raises an automation error instead of asking.
        if (fromAutomation)
            RaiseAutomationError(idsAutoOpenModifiedIncompatible, Path().string());
        // While OnFileChanged is reloading, the user has already agreed, so there is no second
        // question; otherwise the default answer is No.
        if (!m_reloading &&
            Prompt(FormatText(AppText(idsSourceDiscardChanges), Path().string()), MB_YESNO | MB_DEFBUTTON2) != IDYES)
            return false;
        reloadText = true;
    }
    if (reloadText)
    {
        const int64_t time = ReadFileTime();
        // Returns true with nothing changed when the file on disk is not the one the results were
        // made from; every other path returns false.
        if (time != results->FileTime())
            return true;
        m_fileTime = time;
        // The watcher gets the new time, so this reload is not taken as an outside change.
        m_host.Watcher().SetTime(this, time);
    }
    if (results != m_results)
    {
        // DetachResults also clears the bookmarks, which are rebuilt just below.
        DetachResults();
        m_results = std::move(results);
        m_results->AddListener(this);
    }
    BuildBookmarks();
    // A reload reads the text again; otherwise only the colours are reapplied for the new
    // highlights.
    Check(reloadText ? m_editor->Reload(Path().string()) : m_editor->ReapplyColor(), "the file cannot be reloaded");
    ReadTextEncoding();
    PutBookmarksIntoEditor();
    // The views refill their result lists from the new bookmarks.
    UpdateAllViews(nullptr, hintSourceRefillResults);
    return false;
}

void CSourceFileDoc::SaveSource(const std::filesystem::path& path)
{
    // A notice the polling thread posts meanwhile is harmless: Process runs on
    // this thread after the new time has been acknowledged below.
    Check(m_editor->Save(path.string(), true), "the file cannot be saved");
    // A write time that cannot be read is stored as 0.
    m_fileTime = GetLastWriteTime(path).value_or(0);
    // For the same file, only the watcher's time moves. A save elsewhere drops the results, which
    // belong to the old file, judges the file type again and moves the watcher to the new path.
    if (SamePath(path, Path()))
        m_host.Watcher().SetTime(this, m_fileTime);
    else
    {
        DetachResults();
        SetPath(path);
        DetermineFileType();
        UpdateAllViews(nullptr, hintSourceRemoveResults);
        m_host.Watcher().Update(this, path, m_fileTime);
    }
    // A save made inside Rescan stops here, because Rescan goes on to rescan itself.
    if (m_savingForRescan || !m_results)
        return;
    if (m_host.RescanOnSave())
    {
        Rescan(false);
        return;
    }
    // Otherwise each result with a position takes the range its bookmark now has in the edited
    // text; results without a position are left as they are.
    for (const auto& pair : m_bookmarks)
        if (pair.result->HasPosition())
        {
            const LINEEDRANGE range = RangeOf(*pair.bookmark);
            pair.result->SetRange({range.Start.iLine, range.Start.iPos}, {range.End.iLine, range.End.iPos});
        }
    // The stored positions now follow the saved text; the list's listeners
    // (this document's panes, the ScanSet's views) refresh their texts.
    m_results->NotifyPositionsChanged();
}

void CSourceFileDoc::Rescan(bool askFirst)
{
    if (!m_results)
        return;
    if (askFirst && IsTextModified())
    {
        // m_savingForRescan is held for the save, so SaveSource returns before rescanning or
        // moving positions.
        const CFlagScope saving(m_savingForRescan);
        SaveSource(Path());
    }
    const std::shared_ptr<CResults> results = m_results; // the notification may replace it
    CScanEngine engine;
    engine.RescanResults(*results, nullptr);
}

std::optional<LINEEDRANGE> CSourceFileDoc::ResultPosition(const CResult& result) const
{
    // This is a linear search by identity; a result that is not among this document's bookmarks
    // gives no range.
    for (const auto& pair : m_bookmarks)
        if (pair.result.get() == &result)
            return RangeOf(*pair.bookmark);
    return std::nullopt;
}

std::optional<LINEEDRANGE> CSourceFileDoc::RangeCovering(const std::vector<const CResult*>& results) const
{
    // Positions are ordered by line, then by column.
    const auto before = [](const LINEEDPOSITION& a, const LINEEDPOSITION& b) {
        return a.iLine != b.iLine ? a.iLine < b.iLine : a.iPos < b.iPos;
    };
    std::optional<LINEEDRANGE> covering;
    for (const CResult* result : results)
    {
        const auto range = result->HasPosition() ? ResultPosition(*result) : std::nullopt;
        if (!range)
            continue;
        // The first range found seeds the cover and later ones widen it. Results at (3,5)-(3,9)
        // and (1,2)-(2,0) give (1,2)-(3,9); when no result has a position, the answer is nullopt.
        if (!covering)
            covering = range;
        if (before(range->Start, covering->Start))
            covering->Start = range->Start;
        if (before(covering->End, range->End))
            covering->End = range->End;
    }
    return covering;
}

// The results come out in painting order, least severe level first.
std::vector<std::shared_ptr<CResult>> CSourceFileDoc::ResultsInOrder() const
{
    std::vector<std::shared_ptr<CResult>> results;
    for (const auto& pair : m_bookmarks)
        results.push_back(pair.result);
    return results;
}

std::span<const SHighlight> CSourceFileDoc::Highlights(int line) const
{
    // Each line asks; the bookmarks' ranges are read once per colouring pass
    // over an unchanged text, and a line gets only the matches that reach it
    // (in painting order), which keeps colouring a long file linear.
    const auto state = TextState();
    if (!state || state != m_highlightsState || line != m_lastHighlightedLine + 1)
    {
        m_highlights.clear();
        for (const auto& pair : m_bookmarks)
            if (pair.result->Code() & rescodeAllMatches)
                m_highlights.push_back({RangeOf(*pair.bookmark), pair.result->AlertLevel()});
        m_highlightsByStart.resize(m_highlights.size());
        std::iota(m_highlightsByStart.begin(), m_highlightsByStart.end(), size_t(0));
        // The stable sort keeps painting order among highlights that start on the same line.
        std::stable_sort(m_highlightsByStart.begin(), m_highlightsByStart.end(), [&](size_t a, size_t b) {
            return m_highlights[a].range.Start.iLine < m_highlights[b].range.Start.iLine;
        });
        m_nextHighlight = 0;
        m_activeHighlights.clear();
        m_highlightsState = state;
    }
    m_lastHighlightedLine = line;
    // Ranges from the editor are ordered; a reversed one still covers its lines.
    const auto lastLine = [](const SHighlight& h) { return std::max(h.range.Start.iLine, h.range.End.iLine); };
    // Highlights whose last line is above this one drop out.
    std::erase_if(m_activeHighlights, [&](size_t i) { return lastLine(m_highlights[i]) < line; });
    bool added = false;
    // Each highlight is looked at once, when the pass first reaches its start line. On the first
    // line of a pass, those that started and ended above it are passed over.
    for (; m_nextHighlight < m_highlightsByStart.size() &&
           m_highlights[m_highlightsByStart[m_nextHighlight]].range.Start.iLine <= line;
         ++m_nextHighlight)
        if (const size_t i = m_highlightsByStart[m_nextHighlight]; lastLine(m_highlights[i]) >= line)
        {
            m_activeHighlights.push_back(i);
            added = true;
        }
    if (added)
        std::sort(m_activeHighlights.begin(), m_activeHighlights.end());
    m_lineHighlights.clear();
    for (const size_t i : m_activeHighlights)
        m_lineHighlights.push_back(m_highlights[i]);
    // The span points into m_lineHighlights and stays valid only until the next call.
    return m_lineHighlights;
}

SSourceColors CSourceFileDoc::Colors() const
{
    SSourceColors colors;
    // normal keeps its default identifier; every other entry comes from the host.
    colors.tagLine = m_host.ColorId(colorTagLine);
    colors.taggedCode = m_host.ColorId(colorTaggedCodeBlocks);
    // Index 0 is Critical, matching the alert level that ColorSourceLine uses to pick the entry.
    const AppColor matches[] = {colorCriticalMatches, colorWarningMatches, colorInformationalMatches};
    const AppColor tagged[] = {colorTaggedCriticalMatches, colorTaggedWarningMatches, colorTaggedInformationalMatches};
    for (size_t level = 0; level < 3; ++level)
    {
        colors.match[level] = m_host.ColorId(matches[level]);
        colors.taggedMatch[level] = m_host.ColorId(tagged[level]);
    }
    return colors;
}

void CSourceFileDoc::OnResultsContentsChanged(CResults& results)
{
    (void)AttachResults(results.shared_from_this(), true, false);
}

void CSourceFileDoc::OnResultsPositionsChanged(CResults&)
{
    UpdateAllViews(nullptr, hintSourceRefillResults);
}

void CSourceFileDoc::OnFileChanged(int64_t)
{
    // The question differs when unsaved edits would be lost.
    const AppStringId question = IsTextModified() ? idsSourceChangedOutsideModified : idsSourceChangedOutside;
    if (Prompt(FormatText(AppText(question), Path().string()), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!m_results)
    {
        // Nothing to rescan: the text alone follows the file.
        Check(m_editor->Reload(Path().string()), "the file cannot be reloaded");
        ReadTextEncoding();
        // The time is read after the reload and handed to the watcher, so the same change is not
        // reported again.
        m_fileTime = ReadFileTime();
        m_host.Watcher().SetTime(this, m_fileTime);
        return;
    }
    // m_reloading stays set through the rescan, so AttachResults, reached through the results'
    // notification, reloads without asking again about discarding edits.
    const CFlagScope reloading(m_reloading);
    Rescan(false);
}

} // namespace orv
