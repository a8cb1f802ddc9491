// CApplication: the program's application object without its windows -
// start-up and shut-down, settings, the open documents, the line editor
// binding, the file change watcher. The Qt program and orvane-cli build on it.
#pragma once

#include "app/AppColor.h"
#include "app/FileChangeWatcher.h"
#include "app/Settings.h"
#include "app/SourceFileHost.h"
#include "app/SourceFileTemplate.h"
#include "automation/AutomationHost.h"
#include "documents/Document.h"
#include "filetypes/FileTypeRegistry.h"
#include "lineeditor/LineEdInterfaces.h"
#include "platform/ClassFactory.h"
#include "platform/ComPtr.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orv
{

struct SAppStartup
{
    std::vector<std::string> arguments; // the command line after the program name
    std::filesystem::path programPath;  // empty: this program's own path
    bool bindControls = false;          // the windowed program needs the controls library
};

enum class StartOutcome
{
    run,     // go on: open windows, process the command line
    endedOk, // a registration switch did its work
    failed,  // a step failed after its message
};

inline constexpr CLSID CLSID_ControlsLoader = MakeGuid("{681A6F96-2B96-11D2-8DE7-1ABC88000000}");

class CApplication : private IDocumentLifetimeObserver, public IAutomationHost, public ISourceFileHost
{
public:
    CApplication();
    ~CApplication() override;
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // The application object of this process, while one exists.
    [[nodiscard]] static CApplication* Current();

    // The start-up steps that need no window; a failing step has shown its
    // message. Registers the automation server first; "RegServer" and
    // "UnregServer" end after their work.
    [[nodiscard]] StartOutcome InitInstance(const SAppStartup& startup);
    // Writes the settings back and releases what start-up bound.
    void ExitInstance();
    [[nodiscard]] bool IsInitialised() const { return m_initialised; }
    // Refuses, with a message, while a scan runs.
    [[nodiscard]] bool CanShutDown() const;

    [[nodiscard]] CSettings& Settings() { return m_settings; }
    [[nodiscard]] const CSettings& Settings() const { return m_settings; }
    [[nodiscard]] CFileTypeRegistry& FileTypes() { return m_fileTypes; }
    [[nodiscard]] const CFileTypeRegistry& FileTypes() const { return m_fileTypes; }
    // TokenFilePath: the folders searched for TokenSet files, separated by ";".
    [[nodiscard]] const std::string& TokenFilePath() const { return m_tokenFilePath; }
    void SetTokenFilePath(std::string path) { m_tokenFilePath = std::move(path); }
    // The default author of tags and documents, at most 260 characters.
    [[nodiscard]] const std::string& UserName() const { return m_userName; }
    [[nodiscard]] const std::filesystem::path& ProgramFolder() const { return m_programFolder; }
    // The document path the command line named; empty when none.
    [[nodiscard]] const std::string& CommandLineFile() const { return m_commandLineFile; }

    // Open documents in the order they were created.
    [[nodiscard]] const std::vector<CDocument*>& Documents() const { return m_documents; }
    // The document of the active child window, set by the host; null for none.
    [[nodiscard]] CDocument* ActiveDocument() const { return m_activeDocument; }
    void SetActiveDocument(CDocument* document) { m_activeDocument = document; }
    [[nodiscard]] int RunningScanCount() const;

    [[nodiscard]] CFileChangeWatcher& Watcher() override { return m_watcher; }
    // The main window lost or gained activation.
    void OnActivateApp(bool active);
    // "VNK_WM_FILECHANGED" arrived; handled only while the main window is in front.
    void OnFileChangedMessage(bool mainWindowInFront);

    // The automation Application object (Documents, FileTypes, reports, ...).
    [[nodiscard]] ComPtr<IDispatch> AutomationObject();
    // The report engine behind StartReport/EndReport; null: StartReport fails.
    void SetReportEngine(IReportEngine* engine) { m_reportEngine = engine; }

    // IAutomationHost
    [[nodiscard]] std::vector<CDocument*> OpenDocuments() const override;
    [[nodiscard]] CDocument* ActiveDocumentForAutomation() const override;
    [[nodiscard]] const std::vector<CFileType>& FileTypeDefinitions() const override { return m_fileTypes.Types(); }
    [[nodiscard]] std::string TypesToExclude() const override { return m_fileTypes.TypesToExclude(); }
    [[nodiscard]] int CodeExtractLinesBefore() const override { return m_settings.codeExtractLinesBefore; }
    [[nodiscard]] int CodeExtractLinesAfter() const override { return m_settings.codeExtractLinesAfter; }
    [[nodiscard]] IReportEngine* ReportEngine() const override { return m_reportEngine; }
    [[nodiscard]] CDocument* OpenSourceFileForAutomation(const std::shared_ptr<CScanItem>& item) override;

    [[nodiscard]] CSourceFileTemplate& SourceFiles() { return m_sourceFiles; }

    // ISourceFileHost
    [[nodiscard]] const ComPtr<ILineEdColorScheme>& ColorScheme() const override { return m_colorScheme; }
    [[nodiscard]] uint8_t ColorId(AppColor color) const override { return m_colorIds[color]; }
    [[nodiscard]] const CFileType* FileTypeFor(std::string_view path) const override
    {
        return m_fileTypes.FindForFile(path);
    }
    [[nodiscard]] int DefaultTabSize() const override { return m_settings.defaultTabSize; }
    [[nodiscard]] bool RescanOnSave() const override { return m_settings.rescanOnSave; }

private:
    void OnDocumentCreated(CDocument& document) override;
    void OnDocumentDestroyed(CDocument& document) override;

    [[nodiscard]] bool BindLineEditor();
    [[nodiscard]] bool BindControls();
    void AddColorEntries();
    void ReadSettings();
    void WriteSettings();

    CSettings m_settings;
    CFileTypeRegistry m_fileTypes;
    std::string m_tokenFilePath;
    std::string m_userName;
    std::filesystem::path m_programFolder;
    std::string m_commandLineFile;
    std::vector<CDocument*> m_documents;
    CDocument* m_activeDocument = nullptr;
    CFileChangeWatcher m_watcher;
    ComPtr<IClassFactory> m_lineEditorClass;
    ComPtr<IClassFactory> m_controlsClass;
    ComPtr<ILineEdColorScheme> m_colorScheme;
    uint8_t m_colorIds[appColorCount] = {};
    IReportEngine* m_reportEngine = nullptr;
    // After the watcher: closing source documents unregisters them from it.
    CSourceFileTemplate m_sourceFiles{*this};
    bool m_initialised = false;
};

// The line editor library for a program in programFolder: beside it, in the
// lib folder of an installation, or in the build tree; empty when none exists.
[[nodiscard]] std::filesystem::path FindLineEditorModule(const std::filesystem::path& programFolder);
// The controls library, looked for in the same places.
[[nodiscard]] std::filesystem::path FindControlsModule(const std::filesystem::path& programFolder);
// The report web view component, looked for in the same places.
[[nodiscard]] std::filesystem::path FindWebViewModule(const std::filesystem::path& programFolder);

// The class object of clsid; when it is not registered (or registered at a
// place it has left), registers module, when one was found, and asks again.
[[nodiscard]] HRESULT GetClassObjectOrRegister(const CLSID& clsid, const std::filesystem::path& module,
                                               ComPtr<IClassFactory>& factory);

// "RegServer" or "UnregServer" among the arguments (split at "-" and "/", any case).
enum class ServerSwitch
{
    none,
    regServer,
    unregServer,
};
[[nodiscard]] ServerSwitch FindServerSwitch(const std::vector<std::string>& arguments);

} // namespace orv
