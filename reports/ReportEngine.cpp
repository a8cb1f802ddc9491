// The report life cycle and the report command.
#include "reports/ReportEngine.h"

#include "platform/ComRuntime.h"
#include "platform/ErrorInfo.h"
#include "platform/Exceptions.h"
#include "platform/Prompt.h"
#include "reports/ReportStrings.h"
#include "reports/ReportWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace orv
{

namespace detail
{
extern const char kReportLibraryText[];
extern const std::size_t kReportLibraryLength;
} // namespace detail

std::string_view ReportLibraryText()
{
    // The length is given explicitly, so the text is taken as exactly kReportLibraryLength
    // characters.
    return {detail::kReportLibraryText, detail::kReportLibraryLength};
}

std::filesystem::path MakeReportTempFile(const std::filesystem::path& folder)
{
    // The pid and clock spread starting names across processes; only the low 16 bits name the
    // file, so 0x1234ABCD gives "ovrABCD.tmp".
    unsigned number = unsigned(getpid()) ^ unsigned(std::chrono::steady_clock::now().time_since_epoch().count());
    // 0x10000 attempts step through every 16-bit name once before giving up.
    for (int attempt = 0; attempt < 0x10000; ++attempt, ++number)
    {
        char name[32];
        std::snprintf(name, sizeof name, "ovr%X.tmp", number & 0xFFFFu);
        const std::filesystem::path path = folder / name;
        // O_EXCL fails when the name exists, so each caller reserves its own file; the empty file
        // is closed and only its path is handed on.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            ::close(fd);
            return path;
        }
        // Any error other than an existing name, such as a missing folder or no permission, ends
        // the search at once.
        if (errno != EEXIST)
            break;
    }
    throw CFileException(folder.string(), "no temporary report file can be made there");
}

CReportEngine::CReportEngine(ShowFn show) : m_show(std::move(show))
{
    // Registered up front so that BeginReport can load its strings and create the writer class.
    RegisterReportStrings();
    RegisterReportWriterClass();
}

HRESULT CReportEngine::BeginReport(std::string_view title, ComPtr<IDispatch>& writer)
{
    ComPtr<IReportWriter> created;
    if (FAILED(CoCreateInstance(CLSID_ReportWriter, created)))
        return ReportError(MakeItfError(idsReportObjectFailed), LoadString(idsReportObjectFailed), CLSID_ReportWriter);
    std::filesystem::path file;
    try
    {
        // An empty m_tempFolder means the system temporary directory; any exception from choosing
        // or creating the file becomes the file error.
        file = MakeReportTempFile(m_tempFolder.empty() ? std::filesystem::temp_directory_path() : m_tempFolder);
    }
    catch (const std::exception&)
    {
        return ReportError(MakeItfError(idsReportFileFailed), LoadString(idsReportFileFailed), CLSID_ReportWriter);
    }
    if (FAILED(created->Create(file.string(), LoadString(idsApplicationName), std::string(title),
                               m_styleSheet.empty() ? nullptr : &m_styleSheet)))
    {
        std::error_code ignored;
        // The reserved file is removed so a failed Create leaves nothing behind.
        std::filesystem::remove(file, ignored);
        return ReportError(MakeItfError(idsReportFileFailed), LoadString(idsReportFileFailed), CLSID_ReportWriter);
    }
    writer = created;
    return S_OK;
}

void CReportEngine::EndReport(const ComPtr<IDispatch>& writer)
{
    const ComPtr<IReportWriter> report = writer ? writer.As<IReportWriter>() : nullptr;
    if (!report)
        return;
    std::string path;
    (void)report->GetFileName(path);
    const HRESULT closed = report->Close();
    // While discarding, or when Close failed, the file is deleted instead of being shown.
    if (m_discarding || FAILED(closed))
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return;
    }
    m_show(path);
}

void CReportEngine::EndOpenReports(const ComPtr<IDispatch>& application)
{
    DISPID id = DISPID_UNKNOWN;
    if (!application || FAILED(application->GetIDsOfNames("EndReport", id)))
        return;
    // Calls the application's EndReport until it returns anything other than S_OK, at most 1000
    // times.
    for (int guard = 0; guard < 1000; ++guard)
    {
        std::vector<Variant> none;
        if (application->Invoke(id, DISPATCH_METHOD, none, nullptr, nullptr) != S_OK)
            return;
    }
}

void CReportEngine::RunReport(std::string_view script, std::string_view function, const ComPtr<IDispatch>& application,
                              const TypeLibDesc* typeLib, const std::optional<Variant>& argument)
{
    // Cleared first so a flag from an earlier run is not reported again.
    m_extractionFailed = false;
    try
    {
        CScriptHost host(m_timeLimit);
        host.Load(script, application, typeLib);
        host.Invoke(function, argument);
        host.Close();
        EndOpenReports(application);
    }
    catch (...)
    {
        // The partial report is finished and deleted, never shown.
        m_discarding = true;
        EndOpenReports(application);
        m_discarding = false;
        throw;
    }
    if (!m_extractionFailed)
        return;
    // m_notice replaces the message box when it is set.
    if (m_notice)
        m_notice(LoadString(idsExtractionFailed));
    else
        Prompt(LoadString(idsExtractionFailed), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace orv
