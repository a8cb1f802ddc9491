// What the object model needs from the program: the open documents, the
// file type table, the settings that shape code extracts, and the report
// engine behind StartReport/EndReport/Report.
#pragma once

#include "platform/ComPtr.h"
#include "platform/Dispatch.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orv
{

class CDocument;
class CFileType;
class CScanItem;

// The report engine's side of a report: the outermost StartReport creates the
// writer and its file, the matching EndReport closes and shows it.
class IReportEngine
{
public:
    virtual ~IReportEngine() = default;
    // Fails with 0x80041389 or 0x8004138A and error information.
    [[nodiscard]] virtual HRESULT BeginReport(std::string_view title, ComPtr<IDispatch>& writer) = 0;
    virtual void EndReport(const ComPtr<IDispatch>& writer) = 0;
    // A code extract could not read its source file; the run ends with a notice.
    virtual void ExtractionFailed() {}
};

class IAutomationHost
{
public:
    virtual ~IAutomationHost() = default;
    // TokenSet, ScanSet and source file documents in creation order.
    [[nodiscard]] virtual std::vector<CDocument*> OpenDocuments() const = 0;
    [[nodiscard]] virtual CDocument* ActiveDocumentForAutomation() const = 0;
    [[nodiscard]] virtual const std::vector<CFileType>& FileTypeDefinitions() const = 0;
    // The IgnoreFileTypes text.
    [[nodiscard]] virtual std::string TypesToExclude() const = 0;
    [[nodiscard]] virtual int CodeExtractLinesBefore() const = 0;
    [[nodiscard]] virtual int CodeExtractLinesAfter() const = 0;
    // Null until the report engine is installed; StartReport then fails.
    [[nodiscard]] virtual IReportEngine* ReportEngine() const = 0;
    // Opens the file item's file with its results as IScanItem.OpenSourceFile
    // does; every refusal is thrown as the program's own error (CComError).
    [[nodiscard]] virtual CDocument* OpenSourceFileForAutomation(const std::shared_ptr<CScanItem>& item) = 0;
};

} // namespace orv
