// CChildFrame: a document window inside the main window's MDI area. It owns
// its document and routes commands to its active view, itself and the
// document's command handler.
#pragma once

#include "app/ui/CommandTarget.h"

#include <QMdiSubWindow>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace orv
{
class CDocument;
}

namespace orv::ui
{

class CGuiApp;

enum class DocKind
{
    scanSet,
    tokenSet,
    report, // never made by New or Open: a report command shows it
    sourceFile,
};

class CChildFrame : public QMdiSubWindow, public ICommandTarget
{
    Q_OBJECT
public:
    CChildFrame(CGuiApp& app, std::unique_ptr<CDocument> document);
    // A frame over a document that another owner keeps.
    CChildFrame(CGuiApp& app, CDocument& document);
    ~CChildFrame() override;

    [[nodiscard]] CDocument& Document() { return *m_document; }
    [[nodiscard]] CGuiApp& App() { return m_app; }
    [[nodiscard]] virtual DocKind Kind() const = 0;
    [[nodiscard]] virtual int MenuResource() const = 0;
    // The view that has (or last had) the focus; null when none takes commands.
    [[nodiscard]] virtual ICommandTarget* ActiveView() = 0;
    // The help topic of the window's active pane, shown by F1.
    [[nodiscard]] virtual const char* HelpTopic() const;
    // Moves the focus to the next (previous) pane of the window.
    virtual void NextPane(bool forward) { focusNextPrevChild(forward); }

    // Loads or saves through the document's own type (a ScanSet sets its
    // folder first). Throws what the document throws.
    virtual void LoadDocument(const std::filesystem::path& path) = 0;
    virtual void SaveDocument(const std::filesystem::path& path) = 0;
    // What the status bar's progress pane shows instead of the scan progress.
    [[nodiscard]] virtual std::optional<std::string> ProgressPaneText() { return std::nullopt; }
    // Brings the window's read-only state up to date; true lights the "READ" pane.
    virtual bool UpdateReadOnly() { return false; }
    // Refuses, with a message, while the document may not close.
    [[nodiscard]] virtual bool CanCloseDocument() { return true; }

    // Save (a new document: Save As); false when it did not happen.
    virtual bool Save();
    bool SaveAs();
    // Saves unsaved changes, asking first when `ask`; false when the user
    // cancelled or the save failed.
    bool SaveIfModified(bool ask);

    // Asks about unsaved changes; false when the window must stay.
    [[nodiscard]] bool QueryClose();
    virtual void UpdateTitle();

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, SCommandState& state) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool SaveTo(const std::filesystem::path& path);

    CGuiApp& m_app;
    std::unique_ptr<CDocument> m_owned;
    CDocument* m_document;
};

} // namespace orv::ui
