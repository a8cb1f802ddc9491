// CSourceFileFrame: a source file window - the line editor over the file's
// results, split at a kept proportion - with the commands of editing,
// tagging, saving and rescanning its document.
#pragma once

#include "app/ui/ChildFrame.h"
#include "documents/Document.h"
#include "scan/TagStructure.h"

#include <memory>

class QSplitter;

namespace orv
{
class CLineEditorWindow;
class CResult;
class CResults;
class CScanItem;
class CSourceFileDoc;
} // namespace orv

namespace orv::ui
{

class CSourceResultsView;

class CSourceFileFrame final : public CChildFrame, private IDocumentView
{
    Q_OBJECT
public:
    // The editor's share of the height in ten-thousandths at first.
    static constexpr int kInitialProportion = 6000;

    CSourceFileFrame(CGuiApp& app, CSourceFileDoc& document);
    ~CSourceFileFrame() override;

    // Opens a file in its window with its results (may be null) and shows one
    // of them. A file changed since its scan asks to rescan it first; null
    // when no window opened.
    static CSourceFileFrame* OpenResults(CGuiApp& app, const std::filesystem::path& path,
                                         const std::shared_ptr<CResults>& results,
                                         const std::shared_ptr<CScanItem>& item, const CResult* show,
                                         CDocument* scanSet);
    // The window showing the document; null when none does.
    [[nodiscard]] static CSourceFileFrame* FrameOf(CGuiApp& app, const CSourceFileDoc& document);

    [[nodiscard]] CSourceFileDoc& SourceDoc();
    [[nodiscard]] CLineEditorWindow& Editor() { return *m_editor; }
    [[nodiscard]] CSourceResultsView& Results() { return *m_results; }
    [[nodiscard]] QSplitter& Splitter() { return *m_splitter; }
    [[nodiscard]] int Proportion() const { return m_proportion; }

    [[nodiscard]] DocKind Kind() const override { return DocKind::sourceFile; }
    [[nodiscard]] int MenuResource() const override;
    [[nodiscard]] ICommandTarget* ActiveView() override;
    void NextPane(bool forward) override;
    void UpdateTitle() override;
    void LoadDocument(const std::filesystem::path& path) override;
    void SaveDocument(const std::filesystem::path& path) override;
    bool Save() override;
    [[nodiscard]] std::optional<std::string> ProgressPaneText() override;
    bool UpdateReadOnly() override;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, SCommandState& state) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnUpdate(IDocumentView* sender, int hint, const void* object) override;
    void ApplyProportion();
    void ApplyInsertMode();
    void ApplyFont();
    [[nodiscard]] bool IsFileReadOnly() const;
    [[nodiscard]] CLineSelection EditorSelection() const;
    bool EditorCommand(int id, SCommandState* state);
    // Tag Code, Update Tag Checksum, Remove Tag(s).
    void RunTagCommand(TagCommandConstants command, const std::string& undoName);
    [[nodiscard]] bool CanChangeTags();

    QSplitter* m_splitter;
    CLineEditorWindow* m_editor;
    CSourceResultsView* m_results;
    QWidget* m_lastFocus = nullptr;
    int m_proportion = kInitialProportion;
    bool m_applying = false;
};

} // namespace orv::ui
