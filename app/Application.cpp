// The application object's start-up, shut-down and shared state.
#include "app/Application.h"

#include "app/AppStrings.h"
#include "automation/AutomationObjects.h"
#include "automation/AutomationServer.h"
#include "documents/ProjectDoc.h"
#include "documents/ScanItem.h"
#include "platform/ComRuntime.h"
#include "platform/Prompt.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/UserName.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace orv
{
namespace
{

// The one application object of the process. The constructor sets it, and the destructor clears it
// only while it still points at that same object.
CApplication* g_current = nullptr;

// InitInstance cuts the user name to this many characters.
constexpr size_t kMaxUserName = 260;
// InitInstance sets this environment variable to the program folder, overwriting any value already
// there.
constexpr const char* kProgramPathVariable = "OrvanePath";
constexpr const char* kTokenFilePathValue = "TokenFilePath";

// In OLE_COLOR the high bit marks the value as an index into the system colours rather than an RGB
// value.
constexpr OLE_COLOR SystemColor(unsigned index)
{
    return 0x80000000u | index;
}
constexpr OLE_COLOR kColorWindow = SystemColor(5);
constexpr OLE_COLOR kColorWindowText = SystemColor(8);
constexpr OLE_COLOR kColorInfoText = SystemColor(23);
constexpr OLE_COLOR kColorInfoBackground = SystemColor(24);
// OLE_COLOR keeps its bytes as 0x00BBGGRR, so red sits in the low byte and blue in the third byte.
constexpr OLE_COLOR kRed = 0x0000FF;
constexpr OLE_COLOR kBlue = 0xFF0000;
constexpr OLE_COLOR kGreen = 0x00FF00;
constexpr OLE_COLOR kDarkGreen = 0x008000;

// One colour entry's display name and its default foreground and background, passed to AddColor.
struct SColorEntry
{
    const char* name;
    OLE_COLOR fore;
    OLE_COLOR back;
};

// In AppColor order.
constexpr SColorEntry kColorEntries[appColorCount] = {
    {"Critical Matches", kRed, kColorWindow},
    {"Warning Matches", kBlue, kColorWindow},
    {"Informational Matches", kGreen, kColorWindow},
    {"Tagged Critical Matches", kRed, kColorInfoBackground},
    {"Tagged Warning Matches", kBlue, kColorInfoBackground},
    {"Tagged Informational Matches", kGreen, kColorInfoBackground},
    {"Tagged Code Blocks", kColorInfoText, kColorInfoBackground},
    {"Tag Line", kDarkGreen, kColorWindow},
    {"ScanSet Tree", kColorWindowText, kColorWindow},
    {"Results List", kColorWindowText, kColorWindow},
    {"Token List", kColorWindowText, kColorWindow},
};

// A component library beside the program, in the lib folder of an
// installation, or in its folder of the build tree; empty when none exists.
std::filesystem::path FindModule(const std::filesystem::path& programFolder, const char* fileName,
                                 const char* buildFolder)
{
    // The folders are tried in this order and the first regular file wins. For example, a
    // programFolder of "/opt/x/bin" with buildFolder "controls" ends with "/opt/x/controls/" plus
    // fileName, because lexically_normal resolves the "..".
    const std::filesystem::path folders[] = {".", "../lib", "../lib/orvane", std::filesystem::path("..") / buildFolder};
    for (const auto& folder : folders)
    {
        // The non-throwing overload is used, so an unreadable folder just counts as a miss.
        std::error_code error;
        const auto candidate = (programFolder / folder / fileName).lexically_normal();
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    // An empty path tells GetClassObjectOrRegister that there is nothing to register.
    return {};
}

} // namespace

std::filesystem::path FindLineEditorModule(const std::filesystem::path& programFolder)
{
    return FindModule(programFolder, "libVnkLed.so", "lineeditor");
}

std::filesystem::path FindControlsModule(const std::filesystem::path& programFolder)
{
    return FindModule(programFolder, "libVnkCtl.so", "controls");
}

std::filesystem::path FindWebViewModule(const std::filesystem::path& programFolder)
{
    return FindModule(programFolder, "libOrvWebView.so", "webview");
}

HRESULT GetClassObjectOrRegister(const CLSID& clsid, const std::filesystem::path& module,
                                 ComPtr<IClassFactory>& factory)
{
    HRESULT hr = CoGetClassObject(clsid, IClassFactory::kIid, factory.ReleaseAndGetVoidAddress());
    if (SUCCEEDED(hr))
        return hr;
    // With no module, or with a failed registration, the first lookup's error is returned rather
    // than the registration's.
    if (module.empty() || FAILED(RegisterModule(module)))
        return hr;
    return CoGetClassObject(clsid, IClassFactory::kIid, factory.ReleaseAndGetVoidAddress());
}

ServerSwitch FindServerSwitch(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments)
    {
        // Each argument is cut at every '-' and '/'. For "/RegServer", the first piece is the
        // empty text before the slash, and the next is "RegServer". Once start passes the end, at
        // argument.size() + 1, the loop ends.
        size_t start = 0;
        while (start <= argument.size())
        {
            const size_t end = std::min(argument.find_first_of("-/", start), argument.size());
            const std::string_view piece(argument.data() + start, end - start);
            if (EqualsNoCase(piece, "UnregServer"))
                return ServerSwitch::unregServer;
            if (EqualsNoCase(piece, "RegServer"))
                return ServerSwitch::regServer;
            start = end + 1;
        }
    }
    return ServerSwitch::none;
}

CApplication::CApplication()
{
    // Registering as an observer is what fills m_documents as documents are created.
    g_current = this;
    AddDocumentLifetimeObserver(this);
}

CApplication::~CApplication()
{
    // The polling thread is stopped first, so it no longer touches the entries while the rest of
    // the object is torn down.
    m_watcher.Stop();
    ForgetAutomationHost(*this);
    RemoveDocumentLifetimeObserver(this);
    if (g_current == this)
        g_current = nullptr;
}

CApplication* CApplication::Current()
{
    return g_current;
}

StartOutcome CApplication::InitInstance(const SAppStartup& startup)
{
    // An empty programPath falls back to this module's own path.
    const std::filesystem::path program = startup.programPath.empty() ? ModulePathOf(nullptr) : startup.programPath;
    m_programFolder = program.parent_path();

    switch (FindServerSwitch(startup.arguments))
    {
    // Both registration switches end the start with endedOk, whatever the registration returned.
    case ServerSwitch::unregServer:
        (void)UnregisterAutomationServer(program);
        return StartOutcome::endedOk;
    case ServerSwitch::regServer:
        (void)RegisterAutomationServer(program);
        return StartOutcome::endedOk;
    case ServerSwitch::none:
        // Registered at every start; a hive we may not write does not stop the program.
        (void)RegisterAutomationServer(program);
        break;
    }

    // The line editor is bound first, and its failure alone ends the start. The controls are bound
    // only when the caller asks for them.
    if (!BindLineEditor())
    {
        Prompt(AppText(idsAppLineEditorMissing), MB_OK | MB_ICONSTOP);
        return StartOutcome::failed;
    }
    if (startup.bindControls && !BindControls())
    {
        Prompt(AppText(idsAppControlsMissing), MB_OK | MB_ICONSTOP);
        return StartOutcome::failed;
    }
    // This needs the colour scheme from BindLineEditor, so it must follow it.
    AddColorEntries();

    ::setenv(kProgramPathVariable, m_programFolder.c_str(), 1);
    m_userName = CurrentUserName().substr(0, kMaxUserName);
    // The settings and the file types are read before the watcher starts.
    ReadSettings();
    m_watcher.Start();

    // "/RegServer" style switches have one slash; an absolute path is a file.
    const auto isSwitch = [](const std::string& argument) {
        std::error_code error;
        // A leading '-' is always a switch. A leading '/' is a switch only when no other '/'
        // follows and no such file exists. So "/RegServer" is a switch, and "/home/a/p" is a file.
        // argument[0] is safe because empty arguments are skipped before this test.
        return argument[0] == '-' || (argument[0] == '/' && argument.find('/', 1) == std::string::npos &&
                                      !std::filesystem::exists(argument, error));
    };
    // When several arguments are files, the last one is kept.
    for (const std::string& argument : startup.arguments)
        if (!argument.empty() && !isSwitch(argument))
            m_commandLineFile = argument;
    // Set only once every step has passed, so ExitInstance writes the settings back only after a
    // complete start.
    m_initialised = true;
    return StartOutcome::run;
}

bool CApplication::BindLineEditor()
{
    const HRESULT hr =
        GetClassObjectOrRegister(CLSID_LineEdDocument, FindLineEditorModule(m_programFolder), m_lineEditorClass);
    // LockServer(true) holds the server loaded until ExitInstance unlocks it. A failed lock leaves
    // no factory behind.
    if (FAILED(hr) || FAILED(m_lineEditorClass->LockServer(true)))
    {
        m_lineEditorClass.Reset();
        return false;
    }
    // A scheme without the internal interface is refused, and the lock just taken is undone,
    // because AddColorEntries needs that interface.
    if (FAILED(CoCreateInstance(CLSID_LineEdColorScheme, m_colorScheme)) ||
        !m_colorScheme.As<ILineEdColorSchemeInternal>())
    {
        m_colorScheme.Reset();
        m_lineEditorClass->LockServer(false);
        m_lineEditorClass.Reset();
        return false;
    }
    return true;
}

bool CApplication::BindControls()
{
    if (FAILED(GetClassObjectOrRegister(CLSID_ControlsLoader, FindControlsModule(m_programFolder), m_controlsClass)) ||
        FAILED(m_controlsClass->LockServer(true)))
    {
        m_controlsClass.Reset();
        return false;
    }
    return true;
}

void CApplication::AddColorEntries()
{
    const auto scheme = m_colorScheme.As<ILineEdColorSchemeInternal>();
    // Each AddColor writes the id it hands out into m_colorIds, indexed by AppColor; ColorId reads
    // that slot later. The registry is loaded only after every entry has been added.
    for (size_t i = 0; i < appColorCount; ++i)
        scheme->AddColor(kColorEntries[i].name, kColorEntries[i].fore, kColorEntries[i].back, &m_colorIds[i]);
    m_colorScheme->LoadFromRegistry(kFormatKey);
}

void CApplication::ReadSettings()
{
    m_settings.Read();
    m_fileTypes.Load(static_cast<uint32_t>(m_settings.defaultTabSize));
    m_tokenFilePath = m_fileTypes.TokenFilePath();
}

void CApplication::WriteSettings()
{
    m_settings.Write();
    m_fileTypes.SaveTypesToExclude();
    // When the machine key cannot be created, the token path is not saved and no error is
    // reported.
    CRegKey machine;
    if (machine.Create(HKEY_LOCAL_MACHINE, kMachineKey) == ERROR_SUCCESS)
        machine.SetString(kTokenFilePathValue, m_tokenFilePath);
    // The scheme is null when binding the line editor failed.
    if (m_colorScheme)
        m_colorScheme->SaveToRegistry(kFormatKey);
}

void CApplication::ExitInstance()
{
    if (m_initialised)
        WriteSettings();
    // The watcher is stopped before the bound libraries are released. Only a factory still held
    // gets its LockServer(false).
    m_watcher.Stop();
    m_colorScheme.Reset();
    if (m_controlsClass)
        m_controlsClass->LockServer(false);
    m_controlsClass.Reset();
    if (m_lineEditorClass)
        m_lineEditorClass->LockServer(false);
    m_lineEditorClass.Reset();
    m_initialised = false;
}

bool CApplication::CanShutDown() const
{
    if (RunningScanCount() == 0)
        return true;
    Prompt(AppText(idsAppScansRunning), MB_OK | MB_ICONINFORMATION);
    return false;
}

int CApplication::RunningScanCount() const
{
    return orv::RunningScanCount();
}

void CApplication::OnActivateApp(bool active)
{
    // While inactive, the paused watcher holds its lock, so polling waits. On activation, changes
    // made while away are handled first. Process runs while the lock is still held, which the
    // recursive mutex allows, and Resume releases it afterwards.
    if (!active)
    {
        m_watcher.Pause();
        return;
    }
    m_watcher.Process();
    m_watcher.Resume();
}

void CApplication::OnFileChangedMessage(bool mainWindowInFront)
{
    // When the main window is not in front, the change waits for OnActivateApp(true).
    if (mainWindowInFront)
        m_watcher.Process();
}

ComPtr<IDispatch> CApplication::AutomationObject()
{
    return ApplicationObject(*this);
}

std::vector<CDocument*> CApplication::OpenDocuments() const
{
    // Filtered when asked: at creation a document's own class is not yet known.
    std::vector<CDocument*> documents;
    // Documents that WrapDocument gives nothing for are left out.
    for (CDocument* document : m_documents)
        if (WrapDocument(document))
            documents.push_back(document);
    return documents;
}

CDocument* CApplication::ActiveDocumentForAutomation() const
{
    return m_activeDocument;
}

CDocument* CApplication::OpenSourceFileForAutomation(const std::shared_ptr<CScanItem>& item)
{
    // item must not be null.
    return m_sourceFiles.Open(item->PathName(), item->Results(), item, OpenCaller::automation).document;
}

void CApplication::OnDocumentCreated(CDocument& document)
{
    m_documents.push_back(&document);
}

void CApplication::OnDocumentDestroyed(CDocument& document)
{
    // A document that was active stops being active when it is destroyed.
    std::erase(m_documents, &document);
    if (m_activeDocument == &document)
        m_activeDocument = nullptr;
}

} // namespace orv
