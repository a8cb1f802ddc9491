// The desktop program's start-up, shut-down and document templates.
#include "app/ui/GuiApp.h"

#include "app/HelpFiles.h"
#include "app/ui/CommandIds.h"
#include "app/ui/GuiReports.h"
#include "app/ui/HelpWindow.h"
#include "app/ui/MainFrame.h"
#include "app/ui/OptionsSheet.h"
#include "app/ui/ProjectFrame.h"
#include "app/ui/ScanSetWizard.h"
#include "app/ui/ScanSettingsSheet.h"
#include "app/ui/SourceFileFrame.h"
#include "app/ui/TagCodeDialog.h"
#include "app/ui/TokenFrame.h"
#include "app/ui/UiStrings.h"
#include "automation/AutomationObjects.h"
#include "automation/SourceFileModel.h"
#include "documents/TokenDoc.h"
#include "platform/Exceptions.h"
#include "platform/Prompt.h"
#include "platform/Registry.h"
#include "platform/qt/FontConversion.h"
#include "scan/FileScanPool.h"
#include "scan/ScanEngine.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QInputDialog>
#include <QMdiArea>

#include <algorithm>
#include <cctype>

namespace orv::ui
{
namespace
{

// The most recently constructed application, returned by Current(). The destructor clears it only
// while it still points at the object being destroyed, so destroying an older instance leaves a
// newer one in place.
CGuiApp* g_current = nullptr;

// Links a document kind to its file extension, its file-dialog filter text and the name the New
// command lists for it.
struct STemplate
{
    DocKind kind;
    const char* extension;
    UiStringId filter;
    const char* name; // the New command's choice
};

// Order matters here. The New command lists names in this order and maps the picked index back
// into this array. The open dialog adds the other kinds' filters in this order, after the filter
// of the requested kind.
constexpr STemplate kTemplates[] = {
    {DocKind::scanSet, ".ovs", idsUiFilterScanSet, "ScanSet"},
    {DocKind::tokenSet, ".otk", idsUiFilterTokenSet, "TokenSet"},
};

// Null for source files, which have no template of their own here.
const STemplate* TemplateOf(DocKind kind)
{
    // Linear search where the first match wins, so each kind should appear at most once in
    // kTemplates.
    const auto found =
        std::find_if(std::begin(kTemplates), std::end(kTemplates), [&](const auto& t) { return t.kind == kind; });
    return found == std::end(kTemplates) ? nullptr : found;
}

std::string Lower(std::string text)
{
    // Each byte goes through unsigned char, so bytes above 127 reach tolower as non-negative
    // values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The template whose extension the path has; null for none.
const STemplate* TemplateOfPath(const std::filesystem::path& path)
{
    // The match ignores case: "Project.OVS" gives ".ovs" and finds the ScanSet template. A path
    // with no extension gives an empty string and matches nothing.
    const std::string extension = Lower(path.extension().string());
    for (const STemplate& t : kTemplates)
        if (extension == t.extension)
            return &t;
    return nullptr;
}

struct SFontValue
{
    AppFont font;
    const char* value;
};

// The registry value name for each font slot. ReadFonts and WriteFonts both walk this one table,
// so a slot listed here is both read and written.
constexpr SFontValue kFontValues[] = {
    {fontSourceCode, "SourceCodeFont"},
    {fontScanSetTree, "ScanSetTreeFont"},
    {fontResults, "ResultsFont"},
    {fontTokens, "TokensFont"},
};

constexpr double kSourceCodePoints = 10;

} // namespace

// The three hooks are public so they can be replaced. The defaults open the real dialogs, and the
// Getting Started dialog always offers the wizard. Each default uses the main frame when it is
// called, so none may run before Start has created it.
CGuiApp::CGuiApp() : m_reports(std::make_unique<CGuiReports>(*this))
{
    g_current = this;
    gettingStarted = [](CGuiApp& app) { return CGettingStartedDialog::Run(&app.MainFrame(), true); };
    scanSettings = [this](CProjectDoc& document) { return CScanSettingsSheet::Run(m_mainFrame.get(), document); };
    tagCode = [this](QWidget* parent, CCodeTag& fields) {
        return CTagCodeDialog::Run(parent, fields, m_app.Settings().comments);
    };
}

void CGuiApp::ApplyGettingStarted(const SGettingStartedChoice& choice)
{
    // A cancelled dialog changes nothing: the setting is untouched and no action runs.
    if (!choice.action)
        return;
    // The setting is stored as 0 or 1, and a ticked box turns it off.
    m_app.Settings().showGettingStarted = choice.dontShowAgain ? 0 : 1;
    switch (*choice.action)
    {
    case GettingStartedAction::blankScanSet:
        NewDocument(DocKind::scanSet);
        break;
    case GettingStartedAction::blankTokenSet:
        NewDocument(DocKind::tokenSet);
        break;
    case GettingStartedAction::openDocument:
        OnCommand(ID_FILE_OPEN);
        break;
    case GettingStartedAction::scanSetWizard:
        RunScanSetWizard();
        break;
    case GettingStartedAction::overview:
        CHelpWindow::ShowTopic(kHelpDefaultTopic);
        break;
    }
}

CGuiApp::~CGuiApp()
{
    // The order is: help window closed, the source-file callback cleared so it cannot reach a
    // frame being destroyed, then the main frame destroyed.
    CHelpWindow::CloseInstance();
    m_app.SourceFiles().showDocument = nullptr;
    m_mainFrame.reset();
    if (g_current == this)
        g_current = nullptr;
}

CGuiApp* CGuiApp::Current()
{
    return g_current;
}

StartOutcome CGuiApp::Start(const std::vector<std::string>& arguments, const std::filesystem::path& programPath)
{
    SAppStartup startup;
    startup.arguments = arguments;
    startup.programPath = programPath;
    startup.bindControls = true;
    const StartOutcome outcome = m_app.InitInstance(startup);
    // endedOk and failed return here, before any main window, font or recent-file work.
    if (outcome != StartOutcome::run)
        return outcome;
    m_app.SetReportEngine(&m_reports->Engine());
    m_reports->webViewModule = FindWebViewModule(m_app.ProgramFolder());
    ReadFonts();
    m_recentFiles.Read();

    m_mainFrame = std::make_unique<CMainFrame>(*this);
    // Installed only once the main frame exists, because ShowSourceDocument adds windows to it.
    m_app.SourceFiles().showDocument = [this](CSourceFileDoc& document) { ShowSourceDocument(document); };
    // If the command-line file cannot be opened, start-up ends with failed and the main window is
    // never shown. OpenDocumentFile has already reported why.
    if (!m_app.CommandLineFile().empty() && !OpenDocumentFile(m_app.CommandLineFile()))
        return StartOutcome::failed;
    m_mainFrame->show();

    // This runs only with no command-line file. It either shows the Getting Started dialog and
    // applies the choice, or, when that is turned off, opens a blank ScanSet.
    if (m_app.CommandLineFile().empty())
    {
        if (m_app.Settings().showGettingStarted != 0)
            ApplyGettingStarted(gettingStarted(*this));
        else
            NewDocument(DocKind::scanSet);
    }
    return StartOutcome::run;
}

void CGuiApp::Shutdown()
{
    // Does nothing when InitInstance did not complete, so after a failed start nothing is written
    // back.
    if (!m_app.IsInitialised())
        return;
    WriteFonts();
    m_recentFiles.Write();
    m_app.ExitInstance();
}

// ---- fonts

void CGuiApp::ReadFonts()
{
    // Defaults come first: a 10-point Courier whose TypeWriter hint lets Qt pick a monospace font
    // when Courier is missing. The other three slots take the application font. The braced list
    // follows the AppFont order.
    QFont sourceCode(QStringLiteral("Courier"));
    sourceCode.setPointSizeF(kSourceCodePoints);
    sourceCode.setStyleHint(QFont::TypeWriter);
    m_fonts = {sourceCode, QApplication::font(), QApplication::font(), QApplication::font()};
    CRegKey format;
    // With no format key, all four defaults stay.
    if (format.Open(HKEY_CURRENT_USER, kFormatKey) != ERROR_SUCCESS)
        return;
    for (const SFontValue& entry : kFontValues)
    {
        std::vector<uint8_t> bytes;
        // Each value is read on its own, so a missing or undecodable value keeps only that slot's
        // default.
        if (format.QueryBinary(entry.value, bytes) != ERROR_SUCCESS)
            continue;
        if (const auto description = DescriptionFromBytes(bytes))
            m_fonts[entry.font] = FontFromDescription(*description);
    }
}

void CGuiApp::WriteFonts() const
{
    CRegKey format;
    // Create opens or makes the key. If it fails, no font is saved; otherwise all four are written
    // every time.
    if (format.Create(HKEY_CURRENT_USER, kFormatKey) != ERROR_SUCCESS)
        return;
    for (const SFontValue& entry : kFontValues)
        format.SetBinary(entry.value, DescriptionBytes(DescriptionFromFont(m_fonts[entry.font])));
}

void CGuiApp::ShowOptions()
{
    // The sheet edits a copy. Cancel discards it, and only Accept replaces the fonts and applies
    // the settings.
    SOptionsCopy options = CopyOptions(m_app, m_fonts);
    COptionsSheet sheet(options, m_mainFrame.get());
    if (sheet.exec() != QDialog::Accepted)
        return;
    m_fonts = options.fonts;
    ApplyOptions(m_app, options);
}

// ---- documents

std::vector<std::string> CGuiApp::TokenSearchFolders() const
{
    std::vector<std::string> folders;
    const std::string& list = m_app.TokenFilePath();
    // Splits the semicolon list and skips empty pieces. For "a;;b;": end=1 pushes "a"; end=2
    // equals start and is skipped; end=4 pushes "b"; at start=5 find gives npos, clamped to 5,
    // skipped; start=6 ends the loop. The result is {"a","b"}. The <= reads the last piece when no
    // semicolon follows it.
    for (size_t start = 0; start <= list.size();)
    {
        const size_t end = std::min(list.find(';', start), list.size());
        if (end > start)
            folders.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

CChildFrame* CGuiApp::CreateFrame(DocKind kind, const std::filesystem::path& path, bool hidden)
{
    std::unique_ptr<CChildFrame> frame;
    // Only scanSet gets a ScanSet frame, and every other kind gets a TokenSet frame. The search
    // folders are set before New or LoadDocument runs.
    if (kind == DocKind::scanSet)
    {
        auto document = std::make_unique<CProjectDoc>();
        document->SetTokenSearchFolders(TokenSearchFolders());
        frame = std::make_unique<CProjectFrame>(*this, std::move(document));
    }
    else
        frame = std::make_unique<CTokenFrame>(*this, std::make_unique<CTokenDoc>());
    if (path.empty())
        frame->Document().New();
    else
        frame->LoadDocument(path); // throws; the frame is discarded unseen
    // Until LoadDocument returns, the unique_ptr owns the frame, so a throw deletes it before it
    // is ever added. After release it is handed to the main frame.
    CChildFrame* child = frame.release();
    m_mainFrame->AddChild(child, hidden);
    return child;
}

void CGuiApp::ShowSourceDocument(CSourceFileDoc& document)
{
    // A source document gets at most one window: an existing window is activated instead of a
    // second being opened.
    if (CSourceFileFrame* frame = CSourceFileFrame::FrameOf(*this, document))
    {
        m_mainFrame->MdiArea()->setActiveSubWindow(frame);
        return;
    }
    m_mainFrame->AddChild(new CSourceFileFrame(*this, document));
}

CChildFrame* CGuiApp::NewDocument(DocKind kind)
{
    return CreateFrame(kind, {});
}

CChildFrame* CGuiApp::RunScanSetWizard()
{
    // Made hidden so the wizard fills in the project before the window appears.
    auto* frame = static_cast<CProjectFrame*>(CreateFrame(DocKind::scanSet, {}, true));
    CScanSetWizard wizard(frame->ProjectDoc(), m_mainFrame.get());
    if (wizard.exec() != QDialog::Accepted)
    {
        // The modified flag is cleared so that closing the window does not ask to save.
        frame->Document().SetModified(false);
        frame->close();
        return nullptr;
    }
    m_mainFrame->ShowChild(frame);
    // Queued, so Start Scan runs from the event loop after this function has returned and the
    // window is shown.
    if (wizard.StartNow())
        QMetaObject::invokeMethod(
            m_mainFrame.get(), [main = m_mainFrame.get()] { main->ExecuteCommand(ID_SCAN_START); },
            Qt::QueuedConnection);
    return frame;
}

CChildFrame* CGuiApp::OpenDocumentFile(const std::string& path)
{
    std::error_code error;
    // The error_code overloads do not throw. A path that does not exist fails equivalent() and so
    // matches no open window.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // Windows are matched by equivalent(), so different spellings of one file reuse its window.
    // Untitled documents are skipped.
    for (CChildFrame* child : m_mainFrame->Children())
        if (!child->Document().Path().empty() && std::filesystem::equivalent(child->Document().Path(), absolute, error))
        {
            m_mainFrame->MdiArea()->setActiveSubWindow(child);
            return child;
        }
    // The kind comes from the extension alone.
    const STemplate* kind = TemplateOfPath(absolute);
    if (!kind)
    {
        Prompt(UiFormat(idsUiNotADocument, path), MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    try
    {
        CChildFrame* child = CreateFrame(kind->kind, absolute);
        // Only files that loaded join the recent list. A failed load takes the path off the list.
        m_recentFiles.Add(absolute.string());
        return child;
    }
    catch (const CException& e)
    {
        m_recentFiles.Remove(absolute.string());
        Prompt(UiFormat(idsUiOpenFailed, path, e.what()), MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
}

std::optional<std::filesystem::path> CGuiApp::ChooseFile(FileChoice choice, DocKind kind, const std::string& current)
{
    if (fileChooser)
        return fileChooser(choice, kind, current);
    // Reports get only a save dialog with the web page filter. A name with no suffix gets ".htm":
    // "summary" becomes "summary.htm", while "x.html" is kept as it is.
    if (kind == DocKind::report)
    {
        const QString path =
            QFileDialog::getSaveFileName(m_mainFrame.get(), QStringLiteral("Save As"), QString::fromStdString(current),
                                         QString::fromStdString(UiText(idsUiFilterWebPage)));
        if (path.isEmpty())
            return std::nullopt;
        return std::filesystem::path((QFileInfo(path).suffix().isEmpty() ? path + ".htm" : path).toStdString());
    }
    QStringList filters;
    // The requested kind's filter comes first, so it is the default. Open adds the other kinds'
    // filters, and "all files" always comes last. A kind with no template gets only "all files".
    const STemplate* first = TemplateOf(kind);
    if (first)
        filters << QString::fromStdString(UiText(first->filter));
    if (choice == FileChoice::open)
        for (const STemplate& t : kTemplates)
            if (t.kind != kind)
                filters << QString::fromStdString(UiText(t.filter));
    filters << QString::fromStdString(UiText(idsUiFilterAll));
    QString path;
    if (choice == FileChoice::open)
        path = QFileDialog::getOpenFileName(m_mainFrame.get(), QStringLiteral("Open"), QString::fromStdString(current),
                                            filters.join(";;"));
    else
    {
        path = QFileDialog::getSaveFileName(m_mainFrame.get(), QStringLiteral("Save As"),
                                            QString::fromStdString(current), filters.join(";;"));
        // Save adds the requested kind's extension when none was typed: "MyScan" for a ScanSet
        // becomes "MyScan.ovs".
        if (first && !path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QString::fromUtf8(first->extension);
    }
    if (path.isEmpty())
        return std::nullopt;
    return std::filesystem::path(path.toStdString());
}

SScanEnvironment CGuiApp::ScanEnvironment()
{
    const CSettings& settings = m_app.Settings();
    // Built anew on each call from the current settings, with the int flags turned into bools.
    SScanEnvironment environment;
    environment.fileTypes = m_app.FileTypes().Types();
    environment.ignoreExtensions = m_app.FileTypes().ExcludedExtensions();
    environment.tokenSearchFolders = TokenSearchFolders();
    environment.autoSaveTokenFiles = settings.autoSaveTokenFiles != 0;
    environment.showFinishedMessage = settings.showFinishedMessage != 0;
    environment.listingJobs = CFileScanPool::ResolveJobs(settings.ScanJobs());
    // A matching window is one showing a TokenSet that is equivalent to path. Each one gets
    // SaveIfModified(!autoSave), and the lambda returns false at the first one for which that
    // returns false.
    environment.saveOpenTokenSet = [this](const std::string& path, bool autoSave) {
        std::error_code error;
        for (CChildFrame* child : m_mainFrame->Children())
            if (child->Kind() == DocKind::tokenSet && !child->Document().Path().empty() &&
                std::filesystem::equivalent(child->Document().Path(), path, error) && !child->SaveIfModified(!autoSave))
                return false;
        return true;
    };
    // Copied now, so replacing scanSettings later does not change this environment.
    environment.showScanSettings = scanSettings;
    environment.startScan = CScanEngine::Starter(settings.ScanJobs());
    return environment;
}

// ---- commands

bool CGuiApp::OnCommand(int id)
{
    // Recent-file ids are handled before the switch. Id ID_FILE_MRU_FIRST+2 opens the third entry,
    // and an index past the list does nothing but still counts as handled.
    if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST)
    {
        const size_t index = size_t(id - ID_FILE_MRU_FIRST);
        if (index < m_recentFiles.Files().size())
            OpenDocumentFile(std::string(m_recentFiles.Files()[index]));
        return true;
    }
    switch (id)
    {
    case ID_FILE_NEW:
    {
        // Names go in kTemplates order, so the picked name's index is also its template's index.
        // The list cannot be edited.
        QStringList names;
        for (const STemplate& t : kTemplates)
            names << QString::fromUtf8(t.name);
        bool ok = false;
        const QString chosen =
            QInputDialog::getItem(m_mainFrame.get(), QString::fromStdString(UiText(idsUiNewDocumentTitle)),
                                  QString::fromStdString(UiText(idsUiNewDocumentLabel)), names, 0, false, &ok);
        if (ok)
            NewDocument(kTemplates[names.indexOf(chosen)].kind);
        return true;
    }
    case ID_FILE_OPEN:
        // Asking for the ScanSet kind makes its filter the default.
        if (const auto path = ChooseFile(FileChoice::open, DocKind::scanSet, {}))
            OpenDocumentFile(path->string());
        return true;
    case ID_FILE_SCANSET_WIZARD:
        RunScanSetWizard();
        return true;
    case ID_TOOLS_OPTIONS:
        ShowOptions();
        return true;
    case ID_HELP_TOPICS:
    case ID_HELP: // no document window: the overview
        CHelpWindow::ShowTopic(kHelpDefaultTopic);
        return true;
    case ID_REPORT:
        // A source file's reports are those of its scan item.
        if (const auto* source = dynamic_cast<const ISourceFileModel*>(m_app.ActiveDocument()))
            m_reports->Report(WrapScanItem(source->ScanItemForAutomation()), true);
        else
            m_reports->Report(WrapDocument(m_app.ActiveDocument()), true);
        return true;
    case ID_TOGGLE_INSERT:
        // The mode is application-wide. Each source document's views get the hint so they can
        // redraw with the new mode.
        m_overwrite = !m_overwrite;
        for (const auto& document : m_app.SourceFiles().Documents())
            document->UpdateAllViews(nullptr, hintSourceInsertMode);
        return true;
    default:
        return false;
    }
}

bool CGuiApp::OnUpdateCommand(int id, SCommandState& state)
{
    // Every command handled by OnCommand is always enabled. Any other id returns false.
    if ((id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) || id == ID_FILE_NEW || id == ID_FILE_OPEN ||
        id == ID_FILE_SCANSET_WIZARD || id == ID_TOOLS_OPTIONS || id == ID_HELP_TOPICS || id == ID_HELP ||
        id == ID_REPORT || id == ID_TOGGLE_INSERT)
    {
        state.enabled = true;
        return true;
    }
    return false;
}

} // namespace orv::ui
