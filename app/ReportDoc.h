// CReportDoc: the document of a report window - the report file it shows and
// whether that file is a temporary one, which goes with the document.
#pragma once

#include "documents/Document.h"

#include <filesystem>

namespace orv
{

class CReportDoc final : public CDocument
{
public:
    CReportDoc(std::filesystem::path file, bool temporary);
    ~CReportDoc() override;

    [[nodiscard]] const std::filesystem::path& File() const { return m_file; }
    [[nodiscard]] bool IsTemporary() const { return m_temporary; }
    // Takes another report; the temporary file shown until now is deleted.
    void SetFile(std::filesystem::path file, bool temporary);

protected:
    // A report is never stored as a document: Save As copies its file.
    void Serialize(CObjectStream&) override {}
    void DeleteContents() override {}

private:
    void DeleteTemporaryFile() const;

    std::filesystem::path m_file;
    bool m_temporary;
};

} // namespace orv
