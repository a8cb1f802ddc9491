// The report writer: table layouts defined by name, rows and cells written as
// they come, every text escaped except what WriteHtml is given.
#include "reports/ReportWriter.h"

#include "platform/ClassFactory.h"
#include "platform/ComRuntime.h"
#include "platform/DispatchImpl.h"
#include "platform/ErrorInfo.h"
#include "platform/Text.h"
#include "platform/TextDecoding.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <vector>

namespace orv
{
namespace
{

// This is the value a script passes as DefineColumn's third argument. CellStart gives any other
// number a plain cell, which the base style aligns left.
enum ColumnAlign : int32_t
{
    alignLeft = 0,
    alignCenter = 1,
    alignRight = 2,
};

// One column of a layout, appended by DefineColumn in the order the script defines them. A row's
// n-th cell takes the n-th column's alignment.
struct Column
{
    std::string heading;
    // A percent of the table's width, clamped to 0 to 100 when written into the col element.
    int32_t width;
    int32_t align;
};

// A named layout, where width is a percent of the available width and is clamped the same way.
struct TableLayout
{
    int32_t width;
    std::vector<Column> columns;
};

// Shown with or without a chosen stylesheet; a linked stylesheet comes after
// it and so overrides it. The fixed layout keeps the defined column widths, so
// tables of one layout line up however long a cell's text; long words
// (paths, expressions) wrap inside their column.
constexpr const char* kBaseStyle =
    "body{font-family:sans-serif;margin:1em 2em}"
    "table{border-collapse:collapse;table-layout:fixed;margin:0.5em 0 1em}"
    "th,td{border:1px solid #999;padding:2px 6px;vertical-align:top;text-align:left;overflow-wrap:anywhere}"
    "th{background:#e8e8e8}"
    "pre{white-space:pre-wrap;tab-size:4}";

// Report text as HTML: escaped, and a source line that is not UTF-8 read as
// Windows-1252, since the page declares UTF-8.
std::string HtmlText(std::string_view text)
{
    // Escaping rewrites only ASCII bytes, so it can run after decoding without touching the
    // decoded characters.
    return EscapeHtml(IsValidUtf8(text) ? std::string(text) : DecodeLines(text));
}

std::string Percent(int32_t value)
{
    return std::to_string(std::clamp(value, 0, 100)) + "%";
}

// A file URL for the stylesheet's path.
std::string FileUrl(const std::string& path)
{
    std::string url = "file://";
    for (unsigned char c : path)
        if (std::isalnum(c) || std::string_view("/-._~").find(char(c)) != std::string_view::npos)
            url += char(c);
        else
        {
            url += '%';
            url += HexDigit(c >> 4, true);
            url += HexDigit(c, true);
        }
    return url;
}

// The stylesheet written into the report, so that a report copied or served
// elsewhere keeps its look; linked by file URL only when it cannot be read.
std::string StyleSheetHtml(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string css((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves failbit set without eofbit and takes the link branch. An
    // empty readable file is inlined as an empty style element.
    if (!in && !in.eof())
        return "<link rel=\"stylesheet\" href=\"" + EscapeHtml(FileUrl(path)) + "\">\n";
    // "</style" would end the element early; CSS reads "<\/" the same.
    for (size_t at = 0; (at = css.find("</", at)) != std::string::npos; at += 3)
        css.replace(at, 2, "<\\/");
    // By now every "</" reads "<\/", because the search resumed three bytes on, past each
    // insertion; "a</b</c" gives "a<\/b<\/c".
    return "<style>\n" + css + "</style>\n";
}

// Every writer holds a CModuleRef on this for its whole life, and the class factory is built with
// it as well.
CModuleLock g_writerModule;

// Scripts call Create first, then define layouts, then use StartTable, StartRow, cells, EndRow and
// EndTable, and finally Close. Layouts persist, so one definition serves every StartTable that
// names it.
class CReportWriter : public CDispatchImpl<CReportWriter, IReportWriter>
{
public:
    HRESULT Reserved() override { return S_OK; }
    // This is empty until Create has opened a file, since m_path is assigned only after the open
    // succeeds.
    HRESULT GetFileName(std::string& path) override
    {
        path = m_path;
        return S_OK;
    }
    HRESULT Create(const std::string& path, const std::string& application, const std::string& title,
                   const std::string* styleSheet) override;
    HRESULT Close() override;

    static std::span<const DispatchMember<CReportWriter>> DispatchTable();

private:
    void Write(std::string_view text);
    std::string CellStart();

    CModuleRef m_moduleRef{g_writerModule};
    std::string m_path;
    std::ofstream m_out;
    // A std::map never moves its elements on insertion, so m_lastDefined and m_current stay valid
    // while more layouts are defined.
    std::map<std::string, TableLayout> m_tables;
    // Set only when DefineTable adds a new name. A repeated name leaves it on the previous new
    // layout, which later DefineColumn calls still extend.
    TableLayout* m_lastDefined = nullptr;
    // Set by StartTable and cleared by EndTable; while it is null, every cell is a plain "<td>".
    const TableLayout* m_current = nullptr;
    // Reset by StartRow; each StartCell or WriteCell takes the next index.
    size_t m_cellIndex = 0;
};

HRESULT CReportWriter::Create(const std::string& path, const std::string& application, const std::string& title,
                              const std::string* styleSheet)
{
    m_out.open(path, std::ios::binary | std::ios::trunc);
    if (!m_out)
        return ReportError(STG_E_ACCESSDENIED, path + ": cannot be written", CLSID_ReportWriter);
    m_path = path;
    std::string head =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"generator\" content=\"" +
        EscapeHtml(application) + "\">\n<title>" + HtmlText(title) + "</title>\n<style>" + kBaseStyle + "</style>\n";
    if (styleSheet && !styleSheet->empty())
        head += StyleSheetHtml(*styleSheet);
    Write(head + "</head>\n<body>\n");
    // Stream errors are sticky, so this single check covers every write of the head.
    return m_out ? S_OK : ReportError(STG_E_WRITEFAULT, path + ": cannot be written", CLSID_ReportWriter);
}

HRESULT CReportWriter::Close()
{
    // With no open file, whether never created or already closed, Close writes nothing and returns
    // S_FALSE.
    if (!m_out.is_open())
        return S_FALSE;
    m_out << "</body>\n</html>\n";
    m_out.close();
    // close() sets failbit when the final flush fails, so this check also catches data still held
    // in the buffer.
    return m_out ? S_OK : ReportError(STG_E_WRITEFAULT, m_path + ": cannot be written", CLSID_ReportWriter);
}

void CReportWriter::Write(std::string_view text)
{
    // Any writing member called before Create or after Close throws E_UNEXPECTED here. Write
    // failures themselves are noticed only by Create and Close.
    if (!m_out.is_open())
        throw CComError(E_UNEXPECTED, "The report file is not open");
    m_out.write(text.data(), std::streamsize(text.size()));
}

// The cell's opening tag, aligned as its column says.
std::string CReportWriter::CellStart()
{
    // The post-increment gives a row's first cell index 0. With columns left and right, a third
    // cell lies past the layout and gets a plain "<td>".
    const size_t index = m_cellIndex++;
    if (m_current && index < m_current->columns.size())
    {
        if (m_current->columns[index].align == alignRight)
            return "<td style=\"text-align:right\">";
        if (m_current->columns[index].align == alignCenter)
            return "<td style=\"text-align:center\">";
    }
    return "<td>";
}

std::span<const DispatchMember<CReportWriter>> CReportWriter::DispatchTable()
{
    using W = CReportWriter;
    using Args = std::vector<Variant>&;
    static const DispatchMember<W> members[] = {
        {"DefineTable", 1, dispMethod, 2, 2,
         [](W& self, Args args, Variant& result) {
             // try_emplace keeps an existing layout. DefineTable("files", 80) returns true, and a
             // later DefineTable("files", 50) returns false and leaves the width at 80.
             auto [it, added] = self.m_tables.try_emplace(ArgString(args, 0), TableLayout{ArgInt32(args, 1), {}});
             if (added)
                 self.m_lastDefined = &it->second;
             result = added;
             return S_OK;
         }},
        {"DefineColumn", 2, dispMethod, 2, 3,
         [](W& self, Args args, Variant&) {
             if (!self.m_lastDefined)
                 throw CComError(E_UNEXPECTED, "DefineColumn needs a table defined first");
             self.m_lastDefined->columns.push_back(
                 {ArgString(args, 0), ArgInt32(args, 1), HasArg(args, 2) ? ArgInt32(args, 2) : alignLeft});
             return S_OK;
         }},
        {"StartTable", 3, dispMethod, 1, 2,
         [](W& self, Args args, Variant&) {
             const std::string name = ArgString(args, 0);
             const auto found = self.m_tables.find(name);
             if (found == self.m_tables.end())
                 throw CComError(E_INVALIDARG, "No table named " + name + " has been defined");
             const TableLayout& layout = found->second;
             std::string html =
                 "<table class=\"" + EscapeHtml(name) + "\" style=\"width:" + Percent(layout.width) + "\">\n<colgroup>";
             for (const Column& column : layout.columns)
                 html += "<col style=\"width:" + Percent(column.width) + "\">";
             html += "</colgroup>\n";
             // The heading row is written only when the second argument is true, and there only
             // right alignment reaches the header cell.
             if (HasArg(args, 1) && ArgBool(args, 1))
             {
                 html += "<thead><tr>";
                 for (const Column& column : layout.columns)
                     html += std::string(column.align == alignRight ? "<th style=\"text-align:right\">" : "<th>") +
                             EscapeHtml(column.heading) + "</th>";
                 html += "</tr></thead>\n";
             }
             self.Write(html + "<tbody>\n");
             self.m_current = &layout;
             return S_OK;
         }},
        {"EndTable", 4, dispMethod, 0, 0,
         [](W& self, Args, Variant&) {
             self.Write("</tbody>\n</table>\n");
             self.m_current = nullptr;
             return S_OK;
         }},
        {"StartRow", 5, dispMethod, 0, 0,
         [](W& self, Args, Variant&) {
             self.Write("<tr>");
             self.m_cellIndex = 0;
             return S_OK;
         }},
        {"EndRow", 6, dispMethod, 0, 0,
         [](W& self, Args, Variant&) {
             self.Write("</tr>\n");
             return S_OK;
         }},
        {"StartCell", 7, dispMethod, 0, 0,
         [](W& self, Args, Variant&) {
             self.Write(self.CellStart());
             return S_OK;
         }},
        {"EndCell", 8, dispMethod, 0, 0,
         [](W& self, Args, Variant&) {
             self.Write("</td>");
             return S_OK;
         }},
        {"WriteCell", 9, dispMethod, 0, 1,
         [](W& self, Args args, Variant&) {
             // A missing, null or empty argument writes "&nbsp;", so the cell never has empty
             // content.
             const std::string text = HasArg(args, 0) && !args[0].IsNull() ? ArgString(args, 0) : "";
             self.Write(self.CellStart() + (text.empty() ? "&nbsp;" : HtmlText(text)) + "</td>");
             return S_OK;
         }},
        {"WriteHeading", 10, dispMethod, 1, 2,
         [](W& self, Args args, Variant&) {
             // The level defaults to 3 and is clamped to 1 to 6, so 0 gives h1 and 9 gives h6.
             const std::string level = std::to_string(std::clamp(HasArg(args, 1) ? ArgInt32(args, 1) : 3, 1, 6));
             self.Write("<h" + level + ">" + HtmlText(ArgString(args, 0)) + "</h" + level + ">\n");
             return S_OK;
         }},
        {"WriteHtml", 11, dispMethod, 1, 1,
         [](W& self, Args args, Variant&) {
             // This is written unescaped, so the script must pass complete, well-formed markup.
             self.Write(ArgString(args, 0));
             return S_OK;
         }},
        {"WriteText", 12, dispMethod, 1, 1,
         [](W& self, Args args, Variant&) {
             self.Write(HtmlText(ArgString(args, 0)));
             return S_OK;
         }},
    };
    return members;
}

} // namespace

// Bytes other than the five listed pass unchanged, so UTF-8 sequences survive; "a<b & 'c'" becomes
// "a&lt;b &amp; &#39;c&#39;".
std::string EscapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    return out;
}

void RegisterReportWriterClass()
{
    // The lambda runs on the first call only. Its result is kept but not acted on, and a failed
    // registration is not attempted again on later calls.
    static const bool registered = [] {
        const ComPtr<CClassFactory> factory =
            MakeComObject<CClassFactory>(&CreateComInstance<CReportWriter>, g_writerModule);
        uint32_t cookie = 0;
        return SUCCEEDED(CoRegisterClassObject(CLSID_ReportWriter, factory.Get(), cookie));
    }();
    (void)registered;
}

} // namespace orv
