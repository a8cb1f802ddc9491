// CGuiApp: the desktop program's application - start-up and shut-down around
// CApplication, the fonts, the recent files, the document templates (new,
// open, file dialogs) and the application's commands.
#pragma once

#include "app/Application.h"
#include "app/ui/ChildFrame.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/GettingStartedDialog.h"
#include "app/ui/QtPrompt.h"
#include "app/ui/RecentFileList.h"
#include "documents/ProjectDoc.h"
#include "scan/CodeTag.h"

#include <QFont>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::ui
{

class CGuiReports;
class CMainFrame;

enum AppFont
{
    fontSourceCode,
    fontScanSetTree,
    fontResults,
    fontTokens,
    appFontCount,
};

class CGuiApp final : public ICommandTarget
{
public:
    enum class FileChoice
    {
        open,
        save,
    };
    using FileChooser =
        std::function<std::optional<std::filesystem::path>(FileChoice, DocKind, const std::string& current)>;

    CGuiApp();
    ~CGuiApp() override;
    CGuiApp(const CGuiApp&) = delete;
    CGuiApp& operator=(const CGuiApp&) = delete;

    [[nodiscard]] static CGuiApp* Current();

    // Start-up: the application object's steps, fonts and recent files, the
    // main window, the command-line file, then the first document. endedOk
    // and failed end the program (failed after its message).
    [[nodiscard]] StartOutcome Start(const std::vector<std::string>& arguments,
                                     const std::filesystem::path& programPath = {});
    // Writes fonts, recent files and settings back; call once the main window has closed.
    void Shutdown();

    [[nodiscard]] CApplication& App() { return m_app; }
    [[nodiscard]] CMainFrame& MainFrame() { return *m_mainFrame; }
    [[nodiscard]] bool HasMainFrame() const { return m_mainFrame != nullptr; }
    [[nodiscard]] CRecentFileList& RecentFiles() { return m_recentFiles; }
    // The report command and the report windows.
    [[nodiscard]] CGuiReports& Reports() { return *m_reports; }
    [[nodiscard]] const QFont& Font(AppFont font) const { return m_fonts[font]; }
    void SetFont(AppFont which, const QFont& font) { m_fonts[which] = font; }

    CChildFrame* NewDocument(DocKind kind);
    // A new ScanSet made with the ScanSet Wizard: its window stays hidden
    // while the wizard runs and is closed, unasked, when it is cancelled.
    // Returns the window, null when cancelled.
    CChildFrame* RunScanSetWizard();
    // Activates the window of an open document, or loads the file; shows why
    // when it cannot be opened and returns null.
    CChildFrame* OpenDocumentFile(const std::string& path);
    // A file dialog (or the installed chooser); nullopt when cancelled.
    [[nodiscard]] std::optional<std::filesystem::path> ChooseFile(FileChoice choice, DocKind kind,
                                                                  const std::string& current);
    // What a ScanSet's scan needs from the application.
    [[nodiscard]] SScanEnvironment ScanEnvironment();

    // Tests install their own file choices.
    FileChooser fileChooser;
    // Asks at start when no file was given and ShowGettingStarted is set;
    // by default the Getting Started dialog.
    std::function<SGettingStartedChoice(CGuiApp&)> gettingStarted;
    // The Scan Settings sheet of a scan's set-up; false for Cancel.
    std::function<bool(CProjectDoc&)> scanSettings;
    // The Tag Code dialog over the tag's fields; false for Cancel.
    std::function<bool(QWidget* parent, CCodeTag& fields)> tagCode;
    // Does what the Getting Started dialog's choice asks and keeps its tick.
    void ApplyGettingStarted(const SGettingStartedChoice& choice);

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, SCommandState& state) override;

    // Typing in source windows overwrites rather than inserts (the Insert key).
    [[nodiscard]] bool Overwrite() const { return m_overwrite; }

    // The Options sheet on copies of the settings, fonts and colours.
    void ShowOptions();

private:
    void ShowSourceDocument(CSourceFileDoc& document);
    void ReadFonts();
    void WriteFonts() const;
    CChildFrame* CreateFrame(DocKind kind, const std::filesystem::path& path, bool hidden = false);
    [[nodiscard]] std::vector<std::string> TokenSearchFolders() const;

    CApplication m_app;
    CQtUiDispatcher m_dispatcher;
    CRecentFileList m_recentFiles;
    std::array<QFont, appFontCount> m_fonts;
    // Before the main window: report windows use it until they have closed.
    std::unique_ptr<CGuiReports> m_reports;
    std::unique_ptr<CMainFrame> m_mainFrame;
    bool m_overwrite = false;
};

} // namespace orv::ui
