// The report document and its temporary file.
#include "app/ReportDoc.h"

namespace orv
{

CReportDoc::CReportDoc(std::filesystem::path file, bool temporary) : m_file(std::move(file)), m_temporary(temporary) {}

CReportDoc::~CReportDoc()
{
    DeleteTemporaryFile();
}

void CReportDoc::SetFile(std::filesystem::path file, bool temporary)
{
    // Only a different path deletes the old temporary file; giving the same path again keeps the
    // file the window is about to show.
    if (file != m_file)
        DeleteTemporaryFile();
    m_file = std::move(file);
    m_temporary = temporary;
}

void CReportDoc::DeleteTemporaryFile() const
{
    std::error_code ignored;
    // A report that is not temporary, or has an empty path, is left alone; removal errors are
    // ignored.
    if (m_temporary && !m_file.empty())
        std::filesystem::remove(m_file, ignored);
}

} // namespace orv
