// CSourceFileDoc: one source file in a line editor document, with the
// results of its last scan kept on the text as bookmarks, the file change
// watcher's reactions, saving and rescanning. The window is the Qt program's.
#pragma once

#include "app/FileChangeWatcher.h"
#include "app/SourceColorizer.h"
#include "app/SourceFileHost.h"
#include "automation/SourceFileModel.h"
#include "documents/Document.h"
#include "documents/Results.h"
#include "lineeditor/LineEdInterfaces.h"
#include "platform/ComPtr.h"
#include "scan/TagStructure.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv
{

class CFileType;

// Hints the document sends its views.
enum SourceFileDocHint : int
{
    hintSourceRefillResults = 1,
    hintSourceInsertMode = 2, // the program-wide insert/overwrite setting changed
    hintSourceRefreshResults = 3,
    hintSourceRemoveResults = 4,
    hintSourceFonts = hintFontsChanged, // the Options sheet sends it to every document
};

class CSourceFileDoc : public CDocument,
                       public ISourceFileModel,
                       private IResultsListener,
                       private IFileChangeListener,
                       private ISourceColorSource
{
public:
    explicit CSourceFileDoc(ISourceFileHost& host);
    ~CSourceFileDoc() override;

    // Loads the file (deny-write while reading) with the results to show on it.
    // Throws CFileException when the file cannot be read, CComError when the
    // line editor document cannot be made.
    void Open(const std::filesystem::path& path, std::shared_ptr<CResults> results,
              std::shared_ptr<CScanItem> item = nullptr);

    // Shows results on the open text. Returns true ("modified") when the file
    // is newer than the results, so they must be rescanned first; the text is
    // then left as it was. From automation an edited text fails with 0x8004138F.
    [[nodiscard]] bool AttachResults(std::shared_ptr<CResults> results, bool reload, bool fromAutomation);

    // Saves the text; saved under another name the document drops its results.
    void SaveSource(const std::filesystem::path& path);
    // Rescans the attached results' file, saving an edited text first when askFirst.
    void Rescan(bool askFirst);

    // The current range of the result's bookmark; empty for a result it does not show.
    [[nodiscard]] std::optional<LINEEDRANGE> ResultPosition(const CResult& result) const;
    // The smallest range covering the current ranges of those results the
    // document shows; nothing when it shows none of them.
    [[nodiscard]] std::optional<LINEEDRANGE> RangeCovering(const std::vector<const CResult*>& results) const;
    // The results in painting order: least severe first, so the most severe wins.
    [[nodiscard]] std::vector<std::shared_ptr<CResult>> ResultsInOrder() const;

    [[nodiscard]] const ComPtr<ILineEdDocument>& Editor() const { return m_editor; }
    [[nodiscard]] const std::shared_ptr<CResults>& Results() const { return m_results; }
    [[nodiscard]] bool IsTextModified() const;
    [[nodiscard]] int64_t FileTime() const { return m_fileTime; }
    // A file with a UTF-16 byte-order mark: the editor shows its bytes, and tag
    // lines (8-bit text) must not be written into it.
    [[nodiscard]] bool IsUtf16() const { return m_utf16; }
    [[nodiscard]] const std::string& StartComment() const { return m_startComment; }
    [[nodiscard]] const std::string& EndComment() const { return m_endComment; }
    [[nodiscard]] int TabSize() const { return m_tabSize; }

    // The editor's lines, each with the line break it is saved with; the empty
    // line after a final line break is not one of them.
    [[nodiscard]] std::vector<std::string> TextLines() const;
    [[nodiscard]] CTagRangeDecision DecideTagRange(const CLineSelection& selection, TagCommandConstants command) const;
    // Builds the edit for a decided range: Tag Code and Update Tag Checksum
    // write `fields` around it, Remove Tag(s) only deletes.
    [[nodiscard]] CTagEdit BuildTagCommandEdit(const CTagRangeDecision& range, TagCommandConstants command,
                                               const CCodeTag& fields) const;
    // Whether Remove Tag(s) and Update Tag Checksum have a range to work on;
    // remembered until the text or the selection changes, as menus ask often.
    // Always true for a text too long to decide on every caret move.
    [[nodiscard]] bool CanChangeTags(const CLineSelection& selection) const;
    // Applies the steps as one undoable change; false when a read-only text refused it.
    bool ApplyTagEdit(const CTagEdit& edit, const std::string& undoName);

    // Asked when the editor is about to change a read-only text; true lets it.
    // Unset, such changes are refused.
    std::function<bool()> queryEdit;

    // ISourceFileModel
    [[nodiscard]] std::shared_ptr<CResults> ResultsForAutomation() const override { return m_results; }
    [[nodiscard]] std::shared_ptr<CScanItem> ScanItemForAutomation() const override { return m_item.lock(); }
    [[nodiscard]] ComPtr<ILineEdDocument> EditorDocument() const override { return m_editor; }

protected:
    // The text is read and written by the editor document, not as an object stream.
    void Serialize(CObjectStream&) override {}
    void DeleteContents() override;

private:
    struct SResultBookmark
    {
        ComPtr<ILineEdBookmark> bookmark;
        std::shared_ptr<CResult> result;
    };

    void OnResultsContentsChanged(CResults& results) override;
    void OnResultsPositionsChanged(CResults& results) override;
    void OnFileChanged(int64_t newLastWriteTime) override;
    [[nodiscard]] CCommentSyntax CommentSyntax() const override { return {m_startComment, m_endComment}; }
    [[nodiscard]] std::span<const SHighlight> Highlights(int line) const override;
    [[nodiscard]] SSourceColors Colors() const override;

    class CEditorEvents;

    void DetermineFileType();
    void ConnectEditorEvents();
    void DisconnectEditorEvents();
    void BuildBookmarks();
    void PutBookmarksIntoEditor();
    void DetachResults();
    [[nodiscard]] int64_t ReadFileTime() const;
    void ReadTextEncoding();

    ISourceFileHost& m_host;
    ComPtr<CSourceColorizer> m_colorizer;
    ComPtr<ILineEdDocument> m_editor;
    ComPtr<CEditorEvents> m_editorEvents;
    uintptr_t m_editorEventsCookie = 0;
    int64_t m_fileTime = 0;
    std::shared_ptr<CResults> m_results;
    std::weak_ptr<CScanItem> m_item;
    std::vector<SResultBookmark> m_bookmarks;
    std::string m_startComment;
    std::string m_endComment;
    int m_tabSize = 4;
    bool m_opened = false;
    bool m_utf16 = false;
    bool m_reloading = false;
    bool m_savingForRescan = false;

    // Identifies the text and the bookmarks on it: every edit, undo and redo
    // moves the editor's next undo steps, loads reset them and count as new
    // bookmarks. What is derived from the whole text is kept under it.
    struct STextState
    {
        const void* undo = nullptr;
        const void* redo = nullptr;
        size_t undoIndex = 0;
        size_t undoCount = 0;
        int lines = 0;
        int64_t fileTime = 0;
        unsigned bookmarks = 0;
        bool operator==(const STextState&) const = default;
    };
    [[nodiscard]] std::optional<STextState> TextState() const;

    unsigned m_bookmarksGeneration = 0;
    mutable std::optional<std::pair<STextState, CLineSelection>> m_tagStateKey;
    mutable bool m_canChangeTags = false;
    // The colouring pass's matches in painting order, their indices by start
    // line, the next one to reach, those reaching the current line, its list.
    mutable std::vector<SHighlight> m_highlights;
    mutable std::vector<size_t> m_highlightsByStart;
    mutable size_t m_nextHighlight = 0;
    mutable std::vector<size_t> m_activeHighlights;
    mutable std::vector<SHighlight> m_lineHighlights;
    mutable std::optional<STextState> m_highlightsState;
    mutable int m_lastHighlightedLine = -1;
};

} // namespace orv
