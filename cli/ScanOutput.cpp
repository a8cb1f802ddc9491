// Scan output as text, JSON, SARIF or counts, written file by file as a scan
// delivers each file's results, so that no format holds the whole scan.
#include "cli/ScanOutput.h"

#include "cli/Command.h"
#include "cli/JsonWriter.h"
#include "cli/TextEscape.h"
#include "documents/Results.h"
#include "documents/SearchCriteria.h"
#include "documents/Token.h"
#include "filetypes/FileType.h"
#include "platform/Text.h"
#include "platform/TextDecoding.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <string_view>

namespace orv::cli
{

bool IsReported(const CResult& result)
{
    return result.PassesFilter(rescodeDefaultFilter) && result.AlertLevel() != alertIgnore;
}

std::string StoppedAtNulNote(const CResults& results)
{
    const auto& stop = results.StoppedAtNul();
    if (!stop)
        return {};
    return "the scan stopped at a NUL byte in line " + std::to_string(stop->line + 1) + ", column " +
           std::to_string(stop->column + 1) + "; the rest of the file was not scanned";
}

namespace
{

// Collects a file's output and passes it on in pieces of some 64 KB: one
// file may have hundreds of thousands of results.
class CChunkedWriter
{
public:
    using Sink = std::function<void(std::string_view)>;
    explicit CChunkedWriter(Sink sink) : m_sink(std::move(sink)) {}
    CChunkedWriter(const CChunkedWriter&) = delete;
    CChunkedWriter& operator=(const CChunkedWriter&) = delete;

    CChunkedWriter& operator+=(std::string_view text)
    {
        m_text += text;
        return *this;
    }
    CChunkedWriter& operator+=(char c)
    {
        m_text += c;
        return *this;
    }
    [[nodiscard]] std::string& Text() { return m_text; }
    // Passes the text on once it is big enough.
    void FlushIfFull()
    {
        if (m_text.size() >= kChunk)
            Flush();
    }
    void Flush()
    {
        m_sink(m_text);
        m_text.clear();
    }

private:
    static constexpr std::size_t kChunk = 1 << 16;
    Sink m_sink;
    std::string m_text;
};

CChunkedWriter::Sink StreamSink(std::ostream& out)
{
    return [&out](std::string_view chunk) { out.write(chunk.data(), static_cast<std::streamsize>(chunk.size())); };
}

// Writes one line or element per reported result of a file, in chunks.
template <class Append> void WriteReported(std::ostream& out, const CResults& results, Append append)
{
    CChunkedWriter text(StreamSink(out));
    for (const auto& result : results.Items())
    {
        if (!IsReported(*result))
            continue;
        text.FlushIfFull();
        append(text, *result);
    }
    text.Flush();
}

void WritePosition(CJsonWriter& json, SResultPosition position)
{
    json.BeginObject().Member("line", position.line + 1).Member("column", position.column + 1).EndObject();
}

void WritePosition(CJsonWriter& json, const CResult& result, SResultPosition position)
{
    if (result.HasPosition())
        WritePosition(json, position);
    else
        json.Null();
}

// What a result is about: a match's token name, or the result's own text.
std::string_view Description(const CResult& result)
{
    return result.Token() ? std::string_view(result.Token()->Name()) : result.Description();
}

void WriteResultJson(CJsonWriter& json, const CResult& result)
{
    json.BeginObject()
        .Member("code", result.Code())
        .Member("alertLevel", CToken::AlertLevelText(result.AlertLevel()))
        .Member("description", Description(result))
        .Member("lineText", result.LineText());
    json.Key("start");
    WritePosition(json, result, result.Start());
    json.Key("end");
    WritePosition(json, result, result.End());
    json.Member("tagged", result.IsTagged()).Key("token");
    if (const auto& t = result.Token())
        json.BeginObject()
            .Member("name", t->Name())
            .Member("expression", t->Expression())
            .Member("tokenSet", t->SourceTokenSet())
            .EndObject();
    else
        json.Null();
    json.EndObject();
}

std::string Counted(std::size_t count, const char* one, const char* many = nullptr)
{
    return std::to_string(count) + " " + (count == 1 ? one : many ? many : std::string(one) + "s");
}

// The plain-text formats: nothing before the first file, totals at the end.
class CPlainOutput : public IScanOutput
{
public:
    explicit CPlainOutput(std::ostream& out) : m_out(out) {}

    void Begin(const CSearchCriteria&) override {}

    // Beside the output, which keeps its shape: the file's results are what
    // was found before the NUL.
    void File(const std::string& path, const CResults* results, std::size_t reported) override
    {
        if (results)
            if (const std::string note = StoppedAtNulNote(*results); !note.empty())
                std::cerr << "orvane-cli: note: " << EscapedText(path) << ": " << note << '\n';
        WriteFile(path, results, reported);
    }

    // "Totals: 29 reported results (14 Critical, 13 Warning, 2 Informational);
    // 27 matches, 3 of them in tagged code; 7 files": the levels add up to
    // the reported results, which hold tag and error results but no tagged
    // matches, so the match count is a number of its own.
    void End(const SScanSummary& summary) override
    {
        const std::size_t reported = summary.totals[0] + summary.totals[1] + summary.totals[2];
        m_out << "Totals: " << Counted(reported, "reported result") << " (" << summary.totals[0] << " Critical, "
              << summary.totals[1] << " Warning, " << summary.totals[2] << " Informational); "
              << Counted(summary.matches, "match", "matches") << ", " << summary.taggedMatches
              << " of them in tagged code; " << Counted(summary.files, "file") << "\n";
    }

protected:
    virtual void WriteFile(const std::string& path, const CResults* results, std::size_t reported) = 0;

    std::ostream& m_out;
};

class CTextOutput final : public CPlainOutput
{
public:
    using CPlainOutput::CPlainOutput;

private:
    void WriteFile(const std::string& path, const CResults* results, std::size_t) override
    {
        if (!results)
            return;
        // Piece by piece: a scan may write millions of these lines.
        const std::string shownPath = EscapedText(path);
        WriteReported(m_out, *results, [&shownPath](CChunkedWriter& text, const CResult& result) {
            text += shownPath;
            if (result.HasPosition())
            {
                char number[16];
                const auto end = std::to_chars(number, std::end(number), result.Start().line + 1);
                text += '(';
                text += std::string_view(number, end.ptr);
                text += ')';
            }
            text += ": ";
            text += CToken::AlertLevelText(result.AlertLevel());
            text += ": ";
            if (const auto& token = result.Token())
            {
                AppendEscapedText(text.Text(), result.LineText());
                text += " [";
                AppendEscapedText(text.Text(), token->Name());
                text += "]\n";
            }
            else
            {
                AppendEscapedText(text.Text(), result.Description());
                text += '\n';
            }
        });
    }
};

// Like `grep -c`: each file with reported results and their number, then the totals.
class CCountOutput final : public CPlainOutput
{
public:
    using CPlainOutput::CPlainOutput;

private:
    void WriteFile(const std::string& path, const CResults*, std::size_t reported) override
    {
        if (reported != 0)
            m_out << EscapedText(path) << ':' << reported << '\n';
    }
};

// The file list goes to a temporary file until the end, because the match
// count that the document gives before it is known only then.
class CJsonOutput final : public IScanOutput
{
public:
    explicit CJsonOutput(std::ostream& out)
        : m_out(out), m_files(std::tmpfile(), &std::fclose), m_text([this](std::string_view chunk) {
              if (std::fwrite(chunk.data(), 1, chunk.size(), m_files.get()) != chunk.size())
                  throw InputError(std::string("cannot write a temporary file: ") + std::strerror(errno));
          })
    {
        if (!m_files)
            throw InputError(std::string("cannot make a temporary file: ") + std::strerror(errno));
        // The list's "[" comes with the document's head at the end.
        m_list.BeginArray();
        m_text.Text().clear();
    }

    void Begin(const CSearchCriteria&) override {}

    void File(const std::string& path, const CResults* results, std::size_t) override
    {
        const CFileType* type = results ? results->FileType() : nullptr;
        m_list.BeginObject().Member("path", path);
        // A name that is not UTF-8 is shown as Windows-1252, which another
        // name may spell the same: its bytes, escaped, tell them apart.
        if (!IsValidUtf8(path))
            m_list.Member("pathBytes", EscapedText(path));
        m_list.Key("fileType");
        if (type)
            m_list.String(type->Name());
        else
            m_list.Null();
        m_list.Member("failed", results && results->HasFailed());
        if (results && results->StoppedAtNul())
        {
            m_list.Key("stoppedAtNul");
            WritePosition(m_list, *results->StoppedAtNul());
        }
        m_list.Key("results").BeginArray();
        if (results)
            for (const auto& result : results->Items())
            {
                m_text.FlushIfFull();
                WriteResultJson(m_list, *result);
            }
        m_list.EndArray().EndObject();
        m_text.Flush();
    }

    void End(const SScanSummary& summary) override
    {
        std::string head;
        CJsonWriter json(head);
        json.BeginObject()
            .Member("scanType", CToken::ScanTypeText(summary.scanType))
            .Key("options")
            .BeginObject()
            .Member("obstruction", (summary.options & scanoptRemoveObstructed) != 0)
            .Member("hideUnknown", (summary.options & scanoptHideUnknownFileTypes) != 0)
            .Member("showTagged", (summary.options & scanoptShowTaggedMatches) != 0)
            .Member("leaveOutComments", (summary.options & scanoptLeaveOutComments) != 0)
            .EndObject()
            .Member("matches", summary.matches)
            .Member("taggedMatches", summary.taggedMatches)
            .Key("files");
        m_out << head << '[';
        std::rewind(m_files.get());
        char block[1 << 16];
        while (const std::size_t n = std::fread(block, 1, sizeof block, m_files.get()))
            m_out.write(block, static_cast<std::streamsize>(n));
        if (std::ferror(m_files.get()))
            throw InputError("cannot read back a temporary file");
        m_list.EndArray();
        head.clear();
        json.Raw(m_text.Text())
            .Key("totals")
            .BeginObject()
            .Member("Critical", summary.totals[0])
            .Member("Warning", summary.totals[1])
            .Member("Informational", summary.totals[2])
            .Member("reported", summary.totals[0] + summary.totals[1] + summary.totals[2])
            .EndObject()
            .EndObject();
        m_out << head << '\n';
    }

private:
    std::ostream& m_out;
    std::unique_ptr<FILE, int (*)(FILE*)> m_files;
    CChunkedWriter m_text;
    CJsonWriter m_list{m_text.Text(), 1};
};

} // namespace

std::unique_ptr<IScanOutput> MakeScanOutput(OutputFormat format, std::ostream& out)
{
    switch (format)
    {
    case formatJson:
        return std::make_unique<CJsonOutput>(out);
    case formatSarif:
        return MakeSarifOutput(out);
    case formatCount:
        return std::make_unique<CCountOutput>(out);
    case formatText:
        break;
    }
    return std::make_unique<CTextOutput>(out);
}

} // namespace orv::cli
