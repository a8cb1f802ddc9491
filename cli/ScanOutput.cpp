// Scan output as text, JSON, SARIF or counts, written file by file as a scan
// delivers each file's results, so that no format holds the whole scan.
#include "cli/ScanOutput.h"

#include "cli/Command.h"
#include "documents/Results.h"
#include "documents/SearchCriteria.h"
#include "documents/Token.h"
#include "filetypes/FileType.h"
#include "platform/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string_view>

namespace orv::cli
{

bool IsReported(const CResult& result)
{
    return result.PassesFilter(rescodeDefaultFilter) && result.AlertLevel() != alertIgnore;
}

namespace
{

using Json = nlohmann::ordered_json;

// `json` as its place in a document indented by two per level would show it,
// `depth` spaces in: every line after the first gets the extra indentation.
std::string Dump(const Json& json, std::size_t depth = 0)
{
    const std::string text = json.dump(2, ' ', false, Json::error_handler_t::replace);
    std::string out;
    out.reserve(text.size() + depth * 8);
    for (const char c : text)
    {
        out += c;
        if (c == '\n')
            out.append(depth, ' ');
    }
    return out;
}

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

// Writes one line or element per reported result of a file, in chunks.
template <class Append> void WriteReported(std::ostream& out, const CResults& results, Append append)
{
    CChunkedWriter text(
        [&out](std::string_view chunk) { out.write(chunk.data(), static_cast<std::streamsize>(chunk.size())); });
    for (const auto& result : results.Items())
    {
        if (!IsReported(*result))
            continue;
        text.FlushIfFull();
        append(text, *result);
    }
    text.Flush();
}

// A document dumped with one array left empty, cut where its elements go.
struct SArrayFrame
{
    std::string head; // up to and including the array's "["
    std::string tail; // from its "]" on
};

SArrayFrame CutAtEmptyArray(const std::string& document, std::string_view member)
{
    const std::string marker = "\"" + std::string(member) + "\": [";
    const std::size_t at = document.rfind(marker + "]");
    return {document.substr(0, at + marker.size()), document.substr(at + marker.size())};
}

// The elements of an array written one by one, each `depth` spaces in.
class CArrayElements
{
public:
    explicit CArrayElements(std::size_t depth) : m_depth(depth) {}
    // The separator and indentation before the next element.
    [[nodiscard]] std::string Next() { return (m_count++ ? ",\n" : "\n") + std::string(m_depth, ' '); }
    // What goes between the last element and the "]".
    [[nodiscard]] std::string Close() const { return m_count ? "\n" + std::string(m_depth - 2, ' ') : std::string(); }
    [[nodiscard]] std::string Element(const Json& json) { return Next() + Dump(json, m_depth); }

private:
    std::size_t m_depth;
    std::size_t m_count = 0;
};

Json Position(const CResult& result, SResultPosition position)
{
    if (!result.HasPosition())
        return nullptr;
    return Json{{"line", position.line + 1}, {"column", position.column + 1}};
}

Json ResultJson(const CResult& result)
{
    Json token = nullptr;
    if (const auto& t = result.Token())
        token = Json{{"name", t->Name()}, {"expression", t->Expression()}, {"tokenSet", t->SourceTokenSet()}};
    return Json{{"code", result.Code()},
                {"alertLevel", CToken::AlertLevelText(result.AlertLevel())},
                {"description", result.Description()},
                {"lineText", result.LineText()},
                {"start", Position(result, result.Start())},
                {"end", Position(result, result.End())},
                {"tagged", result.IsTagged()},
                {"token", token}};
}

// The plain-text formats: nothing before the first file, totals at the end.
class CPlainOutput : public IScanOutput
{
public:
    explicit CPlainOutput(std::ostream& out) : m_out(out) {}

    void Begin(const CSearchCriteria&) override {}

    void End(const SScanSummary& summary) override
    {
        m_out << "Totals: " << summary.totals[0] << " Critical, " << summary.totals[1] << " Warning, "
              << summary.totals[2] << " Informational; " << summary.matches << " matches in " << summary.files
              << " files\n";
    }

protected:
    std::ostream& m_out;
};

class CTextOutput final : public CPlainOutput
{
public:
    using CPlainOutput::CPlainOutput;

    void File(const std::string& path, const CResults* results, std::size_t) override
    {
        if (!results)
            return;
        // Piece by piece: a scan may write millions of these lines.
        WriteReported(m_out, *results, [&path](CChunkedWriter& text, const CResult& result) {
            text += path;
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
                text += result.LineText();
                text += " [";
                text += token->Name();
                text += "]\n";
            }
            else
            {
                text += result.Description();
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

    void File(const std::string& path, const CResults*, std::size_t reported) override
    {
        if (reported != 0)
            m_out << path << ':' << reported << '\n';
    }
};

// The file list goes to a temporary file until the end, because the match
// count that the document gives before it is known only then.
class CJsonOutput final : public IScanOutput
{
public:
    explicit CJsonOutput(std::ostream& out) : m_out(out), m_files(std::tmpfile(), &std::fclose)
    {
        if (!m_files)
            throw InputError(std::string("cannot make a temporary file: ") + std::strerror(errno));
    }

    void Begin(const CSearchCriteria&) override {}

    void File(const std::string& path, const CResults* results, std::size_t) override
    {
        const CFileType* type = results ? results->FileType() : nullptr;
        CChunkedWriter text([this](std::string_view chunk) {
            if (std::fwrite(chunk.data(), 1, chunk.size(), m_files.get()) != chunk.size())
                throw InputError(std::string("cannot write a temporary file: ") + std::strerror(errno));
        });
        text += m_elements.Next() + "{\n      \"path\": " + Dump(path) +
                ",\n      \"fileType\": " + (type ? Dump(type->Name()) : std::string("null")) +
                ",\n      \"failed\": " + (results && results->HasFailed() ? "true" : "false") +
                ",\n      \"results\": [";
        CArrayElements list(8);
        if (results)
            for (const auto& result : results->Items())
            {
                text.FlushIfFull();
                text += list.Element(ResultJson(*result));
            }
        text += list.Close() + "]\n    }";
        text.Flush();
    }

    void End(const SScanSummary& summary) override
    {
        const Json document{
            {"scanType", CToken::ScanTypeText(summary.scanType)},
            {"options",
             {{"obstruction", (summary.options & scanoptRemoveObstructed) != 0},
              {"hideUnknown", (summary.options & scanoptHideUnknownFileTypes) != 0},
              {"showTagged", (summary.options & scanoptShowTaggedMatches) != 0}}},
            {"matches", summary.matches},
            {"files", Json::array()},
            {"totals",
             {{"Critical", summary.totals[0]}, {"Warning", summary.totals[1]}, {"Informational", summary.totals[2]}}}};
        const auto frame = CutAtEmptyArray(Dump(document), "files");
        m_out << frame.head;
        std::rewind(m_files.get());
        char block[1 << 16];
        while (const std::size_t n = std::fread(block, 1, sizeof block, m_files.get()))
            m_out.write(block, static_cast<std::streamsize>(n));
        if (std::ferror(m_files.get()))
            throw InputError("cannot read back a temporary file");
        m_out << m_elements.Close() << frame.tail << '\n';
    }

private:
    std::ostream& m_out;
    std::unique_ptr<FILE, int (*)(FILE*)> m_files;
    CArrayElements m_elements{4};
};

// A path as a SARIF artifact URI: absolute paths as file URIs, bytes outside
// the unreserved set percent-encoded.
std::string ArtifactUri(const std::string& path)
{
    std::string uri = path.starts_with('/') ? "file://" : "";
    for (const unsigned char c : path)
    {
        if (std::isalnum(c) || std::strchr("-._~/", c))
            uri += static_cast<char>(c);
        else
            uri += {'%', HexDigit(c >> 4, true), HexDigit(c, true)};
    }
    return uri;
}

// Rules for the results that no token makes.
struct SFixedRule
{
    uint32_t codes;
    const char* id;
    const char* text;
};

constexpr SFixedRule kFixedRules[] = {
    {rescodeFileOpenError, "orvane/file-error", "The file could not be read"},
    {rescodeUnknownFileType, "orvane/unknown-file-type", "The file type is unknown"},
    {rescodeTagError, "orvane/tag-error", "Malformed tag structure"},
    {rescodeTagContentChanged, "orvane/tag-content-changed", "Tagged code was modified"},
    {rescodeRequiresReviewTag, "orvane/requires-review", "Code tagged as requiring review"},
};

class CSarifOutput final : public IScanOutput
{
public:
    explicit CSarifOutput(std::ostream& out) : m_out(out) {}

    void Begin(const CSearchCriteria& criteria) override
    {
        Json rules = Json::array();
        std::map<std::string, int> seen;
        for (const auto& token : criteria.Tokens())
        {
            // Token names may repeat across TokenSets; ids must not.
            const int n = ++seen[token->Name()];
            const std::string id = n == 1 ? token->Name() : token->Name() + "#" + std::to_string(n);
            m_ruleIds[token.get()] = id;
            rules.push_back(Json{{"id", id},
                                 {"shortDescription", {{"text", token->Name()}}},
                                 {"fullDescription", {{"text", token->Expression()}}},
                                 {"properties", {{"tokenSet", token->SourceTokenSet()}}}});
        }
        for (const auto& rule : kFixedRules)
            rules.push_back(Json{{"id", rule.id}, {"shortDescription", {{"text", rule.text}}}});
        const Json log{
            {"version", "2.1.0"},
            {"$schema", "https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/"
                        "sarif-schema-2.1.0.json"},
            {"runs",
             Json::array({Json{
                 {"tool",
                  {{"driver", {{"name", "orvane-cli"}, {"version", ORVANE_VERSION}, {"rules", std::move(rules)}}}}},
                 {"columnKind", "unicodeCodePoints"},
                 {"results", Json::array()}}})}};
        auto frame = CutAtEmptyArray(Dump(log), "results");
        m_out << frame.head;
        m_tail = std::move(frame.tail);
    }

    void File(const std::string& path, const CResults* results, std::size_t) override
    {
        static constexpr const char* kSarifLevels[] = {"error", "warning", "note", "none"};
        if (!results)
            return;
        WriteReported(m_out, *results, [this, &path](CChunkedWriter& text, const CResult& result) {
            std::string ruleId;
            if (const auto& token = result.Token())
                ruleId = m_ruleIds[token.get()];
            else
                for (const auto& rule : kFixedRules)
                    if (result.Code() & rule.codes)
                        ruleId = rule.id;
            Json location{{"physicalLocation", {{"artifactLocation", {{"uri", ArtifactUri(path)}}}}}};
            if (result.HasPosition())
                location["physicalLocation"]["region"] = {{"startLine", result.Start().line + 1},
                                                          {"startColumn", result.Start().column + 1},
                                                          {"endLine", result.End().line + 1},
                                                          {"endColumn", result.End().column + 1}};
            std::string message(result.Token() ? result.Token()->Name() + ": " : "");
            message += result.Token() ? result.LineText() : result.Description();
            text += m_elements.Element(Json{{"ruleId", ruleId},
                                            {"level", kSarifLevels[result.AlertLevel()]},
                                            {"message", {{"text", message}}},
                                            {"locations", Json::array({location})}});
        });
    }

    void End(const SScanSummary&) override { m_out << m_elements.Close() << m_tail << '\n'; }

private:
    std::ostream& m_out;
    std::map<const CToken*, std::string> m_ruleIds;
    CArrayElements m_elements{8};
    std::string m_tail;
};

} // namespace

std::unique_ptr<IScanOutput> MakeScanOutput(OutputFormat format, std::ostream& out)
{
    switch (format)
    {
    case formatJson:
        return std::make_unique<CJsonOutput>(out);
    case formatSarif:
        return std::make_unique<CSarifOutput>(out);
    case formatCount:
        return std::make_unique<CCountOutput>(out);
    case formatText:
        break;
    }
    return std::make_unique<CTextOutput>(out);
}

} // namespace orv::cli
