// The report command and the report windows.
#include "app/ui/GuiReports.h"

#include "app/ReportDoc.h"
#include "app/ui/GuiApp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ReportFrame.h"
#include "app/ui/ReportView.h"
#include "app/ui/SelectReportDialog.h"
#include "app/ui/UiStrings.h"
#include "automation/AutomationServer.h"
#include "platform/ComRuntime.h"
#include "platform/Exceptions.h"
#include "platform/Prompt.h"
#include "webview/WebViewInterfaces.h"

#include <QDesktopServices>
#include <QMdiArea>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace orv::ui
{

// Reads the "ObjectType" property through IDispatch. A null object, a missing name, a failed get
// or a non-integer value all give ObjectTypeName(0).
std::string ObjectTypeNameOf(const ComPtr<IDispatch>& object)
{
    DISPID id = DISPID_UNKNOWN;
    Variant type;
    std::vector<Variant> none;
    if (!object || FAILED(object->GetIDsOfNames("ObjectType", id)) ||
        FAILED(object->Invoke(id, DISPATCH_PROPERTYGET, none, &type, nullptr)))
        return ObjectTypeName(0);
    int32_t value = 0;
    return SUCCEEDED(type.ToInt32(value)) ? ObjectTypeName(value) : ObjectTypeName(0);
}

CGuiReports::CGuiReports(CGuiApp& app)
    : m_app(app), m_engine([this](const std::filesystem::path& file) {
          ShowReportFile(*this, file, true, m_app.App().Settings().recycleReportsWindow != 0);
      })
{
    // The default hooks parent their dialogs to the main frame and can be replaced.
    chooser = [this](const std::vector<ReportEntry>& offered, std::optional<size_t> preselect) {
        return CSelectReportDialog::Choose(&m_app.MainFrame(), offered, preselect);
    };
    printSetup = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, &m_app.MainFrame());
        return dialog.exec() == QDialog::Accepted;
    };
    pageSetup = [this](QPrinter& printer) { QPageSetupDialog(&printer, &m_app.MainFrame()).exec(); };
    openExternally = [](const std::filesystem::path& file) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    };
}

CGuiReports::~CGuiReports() = default;

void CGuiReports::Report(const ComPtr<IDispatch>& object, bool includeGeneral)
{
    // A null object gives an empty type name.
    const std::string typeName = object ? ObjectTypeNameOf(object) : std::string();
    const std::vector<ReportEntry> offered = OfferedReports(typeName, includeGeneral);
    CSettings& settings = m_app.App().Settings();
    CReportChoices choices(settings.reportChoices);
    const auto chosen = chooser(offered, choices.Preselect(typeName, offered));
    // Cancel, or an index outside offered, ends the command before any choice is remembered.
    if (!chosen || *chosen >= offered.size())
        return;
    // The choice is saved to the settings before the script runs, so it is kept even when the run
    // fails.
    choices.Remember(typeName, offered[*chosen].title);
    settings.reportChoices = choices.LastTitles();

    std::string styleSheet = settings.selectedStyleSheet;
    std::error_code error;
    // A style sheet file that is gone triggers a warning, and the report runs with none. An empty
    // name means none from the start.
    if (!styleSheet.empty() && !std::filesystem::is_regular_file(styleSheet, error))
    {
        Prompt(UiFormat(idsUiStyleSheetMissing, styleSheet), MB_OK | MB_ICONEXCLAMATION);
        styleSheet.clear();
    }
    m_engine.SetStyleSheet(styleSheet);
    std::optional<Variant> argument;
    // The report function gets an argument only when there is an object.
    if (object)
        argument = Variant(object);
    try
    {
        m_engine.RunReport(ReportLibraryText(), offered[*chosen].function, m_app.App().AutomationObject(),
                           &OrvaneTypeLib(), argument);
    }
    catch (const CScriptError&)
    {
        // Shown by OnScriptError; the partial report is gone.
    }
    catch (const std::exception&)
    {
        // As the engine's failures: the run ends and nothing is shown.
    }
}

std::vector<CReportFrame*> CGuiReports::Frames() const
{
    std::vector<CReportFrame*> frames;
    // Empty when there is no main frame yet.
    if (!m_app.HasMainFrame())
        return frames;
    for (CChildFrame* child : m_app.MainFrame().Children())
        if (child->Kind() == DocKind::report)
            frames.push_back(static_cast<CReportFrame*>(child));
    return frames;
}

QPrinter& CGuiReports::Printer()
{
    // Made on first use and shared, so a page setup made once lasts for all report windows.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

CReportDoc* CGuiReports::FirstReport()
{
    const auto frames = Frames();
    // The first report window in the main frame's Children order, or null.
    return frames.empty() ? nullptr : &frames.front()->ReportDoc();
}

void CGuiReports::Renavigate(CReportDoc& document)
{
    // Every window showing this document is renavigated and activated, so the last one ends up
    // active.
    for (CReportFrame* frame : Frames())
        if (&frame->ReportDoc() == &document)
        {
            frame->Navigate();
            m_app.MainFrame().MdiArea()->setActiveSubWindow(frame);
        }
}

bool CGuiReports::ProbeBrowser()
{
    ComPtr<IClassFactory> factory;
    ComPtr<IReportWebView> probe;
    // Gets the class factory, registering from webViewModule if needed, and creates one instance.
    // The ComPtrs release both at the end of the scope.
    return SUCCEEDED(GetClassObjectOrRegister(CLSID_ReportWebView, webViewModule, factory)) &&
           SUCCEEDED(factory->CreateInstance(nullptr, IReportWebView::kIid, probe.ReleaseAndGetVoidAddress()));
}

bool CGuiReports::OpenReportWindow(const std::filesystem::path& file, bool temporary)
{
    // A null frame from Create returns false without adding anything.
    CReportFrame* frame = CReportFrame::Create(m_app, file, temporary);
    if (!frame)
        return false;
    m_app.MainFrame().AddChild(frame);
    frame->show();
    frame->View().setFocus();
    return true;
}

void CGuiReports::OpenExternally(const std::filesystem::path& file)
{
    openExternally(file);
}

} // namespace orv::ui
