// The report window.
#include "app/ui/ReportFrame.h"

#include "app/ReportDoc.h"
#include "app/ui/CommandIds.h"
#include "app/ui/GuiApp.h"
#include "app/ui/GuiReports.h"
#include "app/ui/MenuTable.h"
#include "app/ui/ReportView.h"
#include "app/ui/UiStrings.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/Prompt.h"
#include "webview/WebViewInterfaces.h"

#include <QPointer>
#include <QPrinter>
#include <QStyle>

#include <fstream>

namespace orv::ui
{

// Hosts a report as a child frame: a CReportDoc naming the report file, and a CReportView showing
// it in the web view component. Create makes the view first, so a component failure returns null
// before any document exists. Navigating, loading another file and the view's loaded callback all
// lead to UpdateTitle, which titles the window after the page. Saving copies the file's bytes to
// the chosen path. Printing hands the shared printer to the web view and keeps Print disabled
// until the completion callback runs; editing commands are swallowed or disabled.
CReportFrame* CReportFrame::Create(CGuiApp& app, const std::filesystem::path& file, bool temporary)
{
    CReportView* view = CReportView::Create(nullptr);
    if (!view)
        return nullptr;
    return new CReportFrame(app, std::make_unique<CReportDoc>(file, temporary), view);
}

CReportFrame::CReportFrame(CGuiApp& app, std::unique_ptr<CReportDoc> document, CReportView* view)
    : CChildFrame(app, std::move(document)), m_view(view)
{
    setWidget(m_view);
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // The window is retitled on each load, because the page title is only known once the page has
    // loaded.
    m_view->loaded = [this] { UpdateTitle(); };
    resize(860, 600);
    Navigate();
}

CReportFrame::~CReportFrame()
{
    // The view and its component go before the document deletes the file.
    delete m_view;
}

CReportDoc& CReportFrame::ReportDoc()
{
    // The constructor is always given a CReportDoc, so this downcast holds.
    return static_cast<CReportDoc&>(Document());
}

void CReportFrame::Navigate()
{
    m_view->Navigate(ReportDoc().File());
    UpdateTitle();
}

int CReportFrame::MenuResource() const
{
    return menuReport;
}

ICommandTarget* CReportFrame::ActiveView()
{
    return m_view;
}

void CReportFrame::LoadDocument(const std::filesystem::path& path)
{
    // Loading replaces the document's file and navigates the view to it, reusing this frame.
    ReportDoc().SetFile(path, false);
    Navigate();
}

void CReportFrame::SaveDocument(const std::filesystem::path& path)
{
    std::ifstream in(ReportDoc().File(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves the stream failed without eof, which throws; an empty
    // file is copied as empty.
    if (!in && !in.eof())
        throw CFileException(ReportDoc().File().string(), "the report cannot be read");
    WriteFileAtomically(path, bytes);
}

void CReportFrame::UpdateTitle()
{
    const QString page = m_view->PageTitle();
    const QString title = QString::fromStdString(
        UiFormat(idsUiReportTitle, page.isEmpty() ? UiText(idsUiReportUntitled) : page.toStdString()));
    // The title is set only when it changes, so repeated loads of the same page do not reset it.
    if (windowTitle() != title)
        setWindowTitle(title);
}

void CReportFrame::SaveReportAs()
{
    // A cancelled file choice gives nullopt, and nothing is saved.
    const auto path = App().ChooseFile(CGuiApp::FileChoice::save, DocKind::report, std::string());
    if (!path)
        return;
    try
    {
        SaveDocument(*path);
    }
    catch (const CException& e)
    {
        // CException failures are shown to the user rather than rethrown, so Save As ends
        // normally.
        Prompt(UiFormat(idsUiReportSaveFailed, path->string(), e.what()), MB_OK | MB_ICONEXCLAMATION);
    }
}

void CReportFrame::Print()
{
    CGuiReports& reports = App().Reports();
    QPrinter& printer = reports.Printer();
    // Cancelling print setup returns before m_printing is set, so Print stays enabled.
    if (!reports.printSetup(printer))
        return;
    m_printing = true;
    // The callback may run after the frame has closed. The QPointer is then null, so only the flag
    // reset is skipped, and a failure is still reported.
    const auto done = [frame = QPointer<CReportFrame>(this)](bool ok) {
        if (frame)
            frame->m_printing = false;
        if (!ok)
            Prompt(UiText(idsUiReportPrintFailed), MB_OK | MB_ICONEXCLAMATION);
    };
    // A printer set to PDF output goes through the view's PDF export, using the chosen file name
    // and page layout; any other printer is printed to directly.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        m_view->Window().PrintToPdf(printer.outputFileName(), printer.pageLayout(), done);
    else
        m_view->Window().Print(printer, done);
}

bool CReportFrame::OnCommand(int id)
{
    switch (id)
    {
    case ID_FILE_SAVE_AS:
        SaveReportAs();
        return true;
    case ID_FILE_PRINT:
        Print();
        return true;
    case ID_FILE_PAGE_SETUP:
        App().Reports().pageSetup(App().Reports().Printer());
        return true;
    case ID_FILE_SAVE:
    case ID_EDIT_UNDO:
    case ID_EDIT_REDO:
        return true; // a report is never edited
    default:
        return CChildFrame::OnCommand(id);
    }
}

bool CReportFrame::OnUpdateCommand(int id, SCommandState& state)
{
    switch (id)
    {
    case ID_FILE_SAVE_AS:
    case ID_FILE_PAGE_SETUP:
        state.enabled = true;
        return true;
    case ID_FILE_PRINT:
        // Print stays disabled while a job is running and until the page has loaded.
        state.enabled = !m_printing && m_view->IsLoaded();
        return true;
    case ID_FILE_SAVE:
    case ID_EDIT_UNDO:
    case ID_EDIT_REDO:
        state.enabled = false;
        return true;
    default:
        return CChildFrame::OnUpdateCommand(id, state);
    }
}

} // namespace orv::ui
