// The report writer component: writes one HTML5 report file for the scripts,
// created by its class identifier through the component runtime.
#pragma once

#include "platform/Dispatch.h"
#include "platform/Guid.h"

#include <string>

namespace orv
{

inline constexpr CLSID CLSID_ReportWriter = MakeGuid("{8A95CD0D-3B13-11D2-8F2F-00A0C9395F20}");

// The program's side of the writer; scripts use the dispatch members
// (DefineTable, DefineColumn, StartTable, ..., WriteText).
struct IReportWriter : IDispatch
{
    static constexpr IID kIid = MakeGuid("{8A95CD0C-3B13-11D2-8F2F-00A0C9395F20}");
    using base_interface = IDispatch;

    // Kept for the interface's layout; the program does not call it.
    virtual HRESULT Reserved() = 0;
    virtual HRESULT GetFileName(std::string& path) = 0;
    // Creates (truncates) the file and writes the page head; styleSheet may be null.
    virtual HRESULT Create(const std::string& path, const std::string& application, const std::string& title,
                           const std::string* styleSheet) = 0;
    // Ends the page and closes the file.
    virtual HRESULT Close() = 0;
};

// Makes CLSID_ReportWriter creatable in this process (once; later calls do nothing).
void RegisterReportWriterClass();

// Text as HTML character data or attribute value: & < > " ' escaped.
[[nodiscard]] std::string EscapeHtml(std::string_view text);

} // namespace orv
