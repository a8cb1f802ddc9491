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

#include <filesystem>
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
    hintSourceRemoveResults = 4,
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
    // The results in painting order: least severe first, so the most severe wins.
    [[nodiscard]] std::vector<std::shared_ptr<CResult>> ResultsInOrder() const;

    [[nodiscard]] const ComPtr<ILineEdDocument>& Editor() const { return m_editor; }
    [[nodiscard]] const std::shared_ptr<CResults>& Results() const { return m_results; }
    [[nodiscard]] bool IsTextModified() const;
    [[nodiscard]] int64_t FileTime() const { return m_fileTime; }
    [[nodiscard]] const std::string& StartComment() const { return m_startComment; }
    [[nodiscard]] const std::string& EndComment() const { return m_endComment; }
    [[nodiscard]] int TabSize() const { return m_tabSize; }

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
    [[nodiscard]] std::vector<SHighlight> Highlights() const override;
    [[nodiscard]] SSourceColors Colors() const override;

    void DetermineFileType();
    void BuildBookmarks();
    void PutBookmarksIntoEditor();
    void DetachResults();
    [[nodiscard]] int64_t ReadFileTime() const;

    ISourceFileHost& m_host;
    ComPtr<CSourceColorizer> m_colorizer;
    ComPtr<ILineEdDocument> m_editor;
    int64_t m_fileTime = 0;
    std::shared_ptr<CResults> m_results;
    std::weak_ptr<CScanItem> m_item;
    std::vector<SResultBookmark> m_bookmarks;
    std::string m_startComment;
    std::string m_endComment;
    int m_tabSize = 4;
    bool m_opened = false;
    bool m_reloading = false;
    bool m_savingForRescan = false;
};

} // namespace orv
