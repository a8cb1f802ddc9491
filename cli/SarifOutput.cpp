// SARIF 2.1.0 output, written result by result: rules with stable ids built
// from the TokenSet's and the token's names, columns in code points,
// fingerprints that survive lines moving, tagged matches as suppressed results.
#include "cli/JsonWriter.h"
#include "cli/ScanOutput.h"
#include "documents/Results.h"
#include "documents/SearchCriteria.h"
#include "documents/Token.h"
#include "platform/TextDecoding.h"
#include "scan/FileScanner.h"
#include "scan/LineIndex.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <unordered_map>
#include <utility>

namespace orv::cli
{
namespace
{

namespace fs = std::filesystem;

// Indexed directly by an alert level value. WriteRule clamps a token's level to alertIgnore before
// indexing, so a token level above it is written as if it were alertIgnore.
constexpr const char* kSarifLevels[] = {"error", "warning", "note", "none"};
// The uriBaseId given to every relative artifact location. End defines it in originalUriBaseIds as
// the working folder, and only when at least one scanned path was relative.
constexpr const char* kSourceRoot = "SRCROOT";

// Rules for the results that no token makes.
struct SFixedRule
{
    // A bit mask of result codes. RuleIndex gives a result that has no token the first fixed rule,
    // in sorted id order, whose mask shares a bit with the result's code.
    uint32_t codes;
    const char* id;
    const char* name;
    const char* explanation;
    AlertLevelConstants level;
};

// These ids are sorted into the same list as the token rules, so ruleIndex counts over both kinds.
constexpr SFixedRule kFixedRules[] = {
    {rescodeFileOpenError, "orvane/file-error", "The file could not be read",
     "The file could not be opened or read, so it was not scanned.", alertCritical},
    {rescodeUnknownFileType, "orvane/unknown-file-type", "The file type is unknown",
     "No file type of the scan matches the file's name, so it was not scanned.", alertInformation},
    {rescodeTagError, "orvane/tag-error", "Malformed tag structure",
     "A tag line is malformed, or tag blocks do not pair up: the tags there protect no code.", alertCritical},
    {rescodeTagContentChanged, "orvane/tag-content-changed", "Tagged code has been modified",
     "The code inside a tag no longer has the checksum it was reviewed with, so its matches are reported "
     "again. Review the code and tag it afresh.",
     alertWarning},
    {rescodeRequiresReviewTag, "orvane/requires-review", "Code tagged as requiring review",
     "A reviewer tagged this code as needing a further review.", alertCritical},
};

// Exactly one of token and fixed is set. MakeRules fills token for TokenSet rules and fixed for
// entries of kFixedRules.
struct SRule
{
    std::string id;
    const CToken* token = nullptr;
    const SFixedRule* fixed = nullptr;
};

std::string TokenSetName(const CToken& token)
{
    // The TokenSet file's stem, without folder or extension: "sets/Security.xml" gives "Security".
    return fs::path(token.SourceTokenSet()).stem().string();
}

// Ids from names, so that they stay when TokenSets are listed in another
// order; a name that repeats gets "#2", "#3"... by TokenSet path and place.
std::vector<SRule> MakeRules(const CSearchCriteria& criteria)
{
    // Two TokenSets both named "Security" in different folders, each with a token "Eval", both
    // give the id "Security/Eval". After sorting, the one with the smaller path keeps that id and
    // the other becomes "Security/Eval#2".
    std::vector<SRule> rules;
    for (const auto& token : criteria.Tokens())
        rules.push_back({TokenSetName(*token) + "/" + token->Name(), token.get(), nullptr});
    // Equal ids are ordered by TokenSet path, so the "#n" suffixes do not depend on the order of
    // the criteria. The sort is stable, so tokens that share both id and path keep their criteria
    // order.
    std::stable_sort(rules.begin(), rules.end(), [](const SRule& a, const SRule& b) {
        return std::tie(a.id, a.token->SourceTokenSet()) < std::tie(b.id, b.token->SourceTokenSet());
    });
    std::string previous;
    int repeat = 0;
    for (auto& rule : rules)
    {
        // Counts runs of equal ids, which the sort has made adjacent. The count restarts at 1
        // whenever the id changes.
        repeat = rule.id == previous ? repeat + 1 : 1;
        previous = rule.id;
        if (repeat > 1)
            rule.id += "#" + std::to_string(repeat);
    }
    // The fixed rules are added after the numbering, so they never get a "#n" suffix.
    for (const auto& fixed : kFixedRules)
        rules.push_back({fixed.id, nullptr, &fixed});
    // A result's ruleIndex is its position in this sorted list. Begin therefore maps tokens to
    // indexes only after this sort.
    std::sort(rules.begin(), rules.end(), [](const SRule& a, const SRule& b) { return a.id < b.id; });
    return rules;
}

void WriteText(CJsonWriter& json, std::string_view key, std::string_view text)
{
    // Writes a SARIF message-like object, {"text": ...}, under the given key.
    json.Key(key).BeginObject().Member("text", text).EndObject();
}

// An expression as Markdown inline code, whatever backticks it holds.
std::string MarkdownCode(std::string_view code)
{
    // The fence grows until it no longer occurs in the code. For "a``b", both "`" and "``" occur,
    // so the result is "``` a``b ```". The spaces keep a backtick at either end of the code from
    // joining the fence.
    std::string fence = "`";
    while (code.find(fence) != std::string_view::npos)
        fence += '`';
    return fence + " " + std::string(code) + " " + fence;
}

void WriteRule(CJsonWriter& json, const SRule& rule)
{
    json.BeginObject().Member("id", rule.id);
    if (rule.fixed)
    {
        WriteText(json, "shortDescription", rule.fixed->name);
        WriteText(json, "fullDescription", rule.fixed->explanation);
        // Fixed rules are plain prose, so the same explanation serves as both text and markdown.
        json.Key("help")
            .BeginObject()
            .Member("text", rule.fixed->explanation)
            .Member("markdown", rule.fixed->explanation);
        json.EndObject();
        json.Key("defaultConfiguration").BeginObject().Member("level", kSarifLevels[rule.fixed->level]).EndObject();
        json.EndObject();
        return;
    }
    const CToken& token = *rule.token;
    // A token without a comment gets a sentence built from its name and its TokenSet.
    const std::string explanation = token.Comment().empty()
                                        ? "Token \"" + token.Name() + "\" of the TokenSet " + TokenSetName(token) + "."
                                        : token.Comment();
    std::string text = explanation + "\n\nSearch expression: " + token.Expression();
    std::string markdown = explanation + "\n\nSearch expression: " + MarkdownCode(token.Expression());
    if (!token.ExcludeExpression().empty())
    {
        text += "\nExclude expression: " + token.ExcludeExpression();
        // The two spaces before the newline are a Markdown line break, which keeps the exclude
        // line from running into the search line.
        markdown += "  \nExclude expression: " + MarkdownCode(token.ExcludeExpression());
    }
    WriteText(json, "shortDescription", token.Name());
    WriteText(json, "fullDescription", explanation);
    json.Key("help").BeginObject().Member("text", text).Member("markdown", markdown).EndObject();
    json.Key("defaultConfiguration")
        .BeginObject()
        .Member("level", kSarifLevels[std::min<uint32_t>(token.AlertLevel(), alertIgnore)])
        .EndObject();
    // The token's settings go in the rule's property bag for programs that read them. The last
    // EndObject closes the rule itself.
    json.Key("properties")
        .BeginObject()
        .Member("tokenSet", TokenSetName(token))
        .Member("tokenSetPath", token.SourceTokenSet())
        .Member("expression", token.Expression())
        .Member("excludeExpression", token.ExcludeExpression())
        .Member("caseSensitive", token.CaseSensitive())
        .Member("wholeWord", token.WholeWord())
        .EndObject()
        .EndObject();
}

// Works byte by byte. Letters, digits, "-._~" and "/" stay as they are, and every other byte
// becomes %XX in upper-case hex: a space gives "%20", and each byte of a multi-byte UTF-8
// character is encoded on its own.
std::string PercentEncoded(std::string_view path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri;
    for (const unsigned char c : path)
    {
        if (std::isalnum(c) || std::strchr("-._~/", c))
            uri += static_cast<char>(c);
        else
            uri += {'%', kHex[c >> 4], kHex[c & 15]};
    }
    return uri;
}

// A scanned path as an artifact location: absolute paths as file URIs,
// relative ones relative to the source root (the working folder).
struct SArtifact
{
    std::string uri;
    bool relative;
};

SArtifact Artifact(const std::string& path)
{
    // Removes "." and ".." segments by text alone: "./src/../a.c" becomes "a.c". generic_string
    // then writes the separators as "/".
    const fs::path normal = fs::path(path).lexically_normal();
    if (normal.is_absolute())
        return {"file://" + PercentEncoded(normal.generic_string()), false};
    return {PercentEncoded(normal.generic_string()), true};
}

std::string Hex(uint64_t value)
{
    static constexpr char kHex[] = "0123456789abcdef";
    // Sixteen lower-case digits, zero-padded, most significant first: 255 gives
    // "00000000000000ff".
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4)
        text[std::size_t(i)] = kHex[value & 15];
    return text;
}

// FNV-1a, 64 bits: the same bytes give the same fingerprint everywhere.
uint64_t Fnv1a(std::string_view bytes, uint64_t hash = 14695981039346656037ull)
{
    // Passing an earlier hash as the seed continues it, as though the byte sequences had been
    // joined. WriteResult relies on this to chain its fields.
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

std::string_view Trimmed(std::string_view text)
{
    // Strips spaces and tabs at both ends: "  x\t" gives "x". A line that is all blanks gives an
    // empty view.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The code points of a UTF-8 line that make up its first `units` UTF-16 code units.
std::size_t CodePointsInUtf16Units(std::string_view utf8, std::size_t units)
{
    // Continuation bytes are skipped. A lead byte of 0xF0 or above starts a character outside the
    // BMP, which takes two UTF-16 units. For "a😀b" and 3 units, "a" brings the count to 1 and the
    // emoji to 3, so the result is 2 code points.
    std::size_t points = 0;
    for (std::size_t at = 0, seen = 0; at < utf8.size() && seen < units; ++at)
    {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if ((byte & 0xC0) == 0x80)
            continue;
        ++points;
        seen += byte >= 0xF0 ? 2 : 1;
    }
    return points;
}

// A scanned file's lines, read only when a column in code points needs more
// than the result's own line text shows.
class CSourceLines
{
public:
    // Keeps only a reference to the path, so the string passed in must outlive this object. In
    // File it is File's own parameter.
    explicit CSourceLines(const std::string& path) : m_path(path) {}

    // The 1-based column of a 0-based byte column (UTF-16 code unit in a
    // UTF-16 file), in the code points of the line as shown (a line that is
    // not UTF-8 shows one character per byte).
    int64_t Column(const CResult& result, SResultPosition position)
    {
        const std::string_view lineText = result.LineText();
        // On the result's start line, a line text that is shorter than kMaxLineText and all ASCII
        // has one byte per code point. Its column can be computed without reading the file.
        const bool wholeAsciiLine =
            position.line == result.Start().line && lineText.size() < kMaxLineText &&
            std::all_of(lineText.begin(), lineText.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        // When the file cannot be loaded, or the line lies past its end, the byte column plus one
        // is the best answer available.
        if (wholeAsciiLine || !Load() || std::size_t(position.line) >= m_lines.LineCount())
            return position.column + 1;
        const std::string_view line = m_lines.Line(m_text, std::size_t(position.line));
        // In a UTF-16 file the column counts UTF-16 units, so it is converted over the decoded
        // line.
        if (m_utf16)
            return int64_t(CodePointsInUtf16Units(line, std::size_t(position.column))) + 1;
        // A line that is not UTF-8 is shown one character per byte, so its byte column is already
        // the character column.
        if (!IsValidUtf8(line))
            return position.column + 1;
        // "héllo" with byte column 3, just after "hé", holds 2 code points before that byte,
        // giving column 3.
        return int64_t(CountCodePoints(line.substr(0, std::size_t(position.column)))) + 1;
    }

private:
    bool Load()
    {
        // std::exchange makes the file be read at most once per object, even when the read fails.
        // Later calls reuse m_loaded.
        if (!std::exchange(m_tried, true))
        {
            std::ifstream in(m_path, std::ios::binary);
            m_text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            m_loaded = !in.bad();
            // As the scan read it.
            if (const Utf16Order order = Utf16ByteOrder(m_text); order != Utf16Order::none)
            {
                std::string decoded;
                // The decoded text replaces the raw bytes, and m_utf16 tells Column to count
                // UTF-16 units.
                DecodeUtf16(m_text, order, decoded);
                m_text = std::move(decoded);
                m_utf16 = true;
            }
            // The index is built over the text as it is held after decoding, so its line numbers
            // follow the scan's.
            m_lines.Index(m_text);
        }
        return m_loaded;
    }

    const std::string& m_path;
    bool m_tried = false;
    bool m_loaded = false;
    bool m_utf16 = false;
    std::string m_text;
    CLineIndex m_lines;
};

// Streams one SARIF document across three calls: Begin writes the head and the rules, File appends
// the results of one file, and End closes the results and adds the invocation. JSON is built in
// m_text and written to m_out in chunks, so the document stays open between calls.
class CSarifOutput final : public IScanOutput
{
public:
    explicit CSarifOutput(std::ostream& out) : m_out(out) {}

    void Begin(const CSearchCriteria& criteria) override
    {
        // Maps each token to its index in the sorted rules. RuleIndex looks a token up with at(),
        // so every token of a result must come from these criteria.
        m_rules = MakeRules(criteria);
        for (std::size_t i = 0; i < m_rules.size(); ++i)
            if (m_rules[i].token)
                m_tokenRules[m_rules[i].token] = i;
        m_json.BeginObject()
            .Member("version", "2.1.0")
            .Member("$schema", "https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/"
                               "sarif-schema-2.1.0.json")
            .Key("runs")
            .BeginArray()
            .BeginObject()
            .Key("tool")
            .BeginObject()
            .Key("driver")
            .BeginObject()
            .Member("name", "orvane-cli")
            .Member("version", ORVANE_VERSION);
        // informationUri is left out when the configured URI is empty.
        if (std::strlen(ORVANE_INFORMATION_URI) != 0)
            m_json.Member("informationUri", ORVANE_INFORMATION_URI);
        m_json.Key("rules").BeginArray();
        for (const auto& rule : m_rules)
            WriteRule(m_json, rule);
        // Closes the rules, the driver and the tool, and declares code-point columns to match
        // CSourceLines::Column. It then opens the results array that File appends to.
        m_json.EndArray().EndObject().EndObject().Member("columnKind", "unicodeCodePoints").Key("results").BeginArray();
        Flush();
    }

    void File(const std::string& path, const CResults* results, std::size_t) override
    {
        // A file without results writes nothing, not even its artifact.
        if (!results)
            return;
        const SArtifact artifact = Artifact(path);
        // Remembered so that End defines SRCROOT only when a relative uri uses it.
        m_anyRelative = m_anyRelative || artifact.relative;
        if (std::string note = StoppedAtNulNote(*results); !note.empty())
            m_notes.push_back({artifact, results->StoppedAtNul()->line + 1, std::move(note)});
        // One per file, and read lazily: a file whose results are all on whole ASCII lines is
        // never read again.
        CSourceLines lines(path);
        // Occurrence counts are kept per file, so fingerprints in one file do not depend on
        // another.
        std::unordered_map<uint64_t, int> occurrences;
        for (const auto& result : results->Items())
        {
            // Tagged matches are not reported, but they are still written, as suppressed results.
            const bool tagged = result->IsTagged() && (result->Code() & rescodeAllTaggedMatches) != 0;
            // Results at alertIgnore are always skipped. Other unreported results are skipped
            // unless they are tagged matches.
            if (result->AlertLevel() == alertIgnore || (!IsReported(*result) && !tagged))
                continue;
            WriteResult(*result, artifact, lines, occurrences, tagged);
            // Flushes once the buffer reaches kChunk (65536 bytes), so one file with many results
            // does not pile up in memory.
            if (m_text.size() >= kChunk)
                Flush();
        }
        Flush();
    }

    void End(const SScanSummary& summary) override
    {
        // Closes the results array that Begin opened.
        m_json.EndArray();
        m_json.Key("invocations")
            .BeginArray()
            .BeginObject()
            .Member("executionSuccessful", true)
            .Member("exitCode", summary.exitCode);
        WriteNotes();
        m_json.EndObject().EndArray();
        if (m_anyRelative)
        {
            std::error_code ec;
            std::string root = fs::current_path(ec).generic_string();
            // With the trailing slash, relative uris resolve beneath the folder. "/work/proj"
            // becomes "/work/proj/", so "src/a.c" resolves to "/work/proj/src/a.c" rather than
            // replacing "proj".
            if (!root.ends_with('/'))
                root += '/';
            m_json.Key("originalUriBaseIds")
                .BeginObject()
                .Key(kSourceRoot)
                .BeginObject()
                .Member("uri", "file://" + PercentEncoded(root))
                .EndObject()
                .EndObject();
        }
        // Closes the run, the runs array and the root object.
        m_json.EndObject().EndArray().EndObject();
        m_text += '\n';
        Flush();
    }

private:
    static constexpr std::size_t kChunk = 1 << 16;

    // A file whose scan stopped early, told as a notification of the run.
    struct SNote
    {
        SArtifact artifact;
        int64_t line;
        std::string text;
    };

    // Notes are gathered during File and written here, in the invocation object after all the
    // results, one for each file whose scan stopped at a NUL byte.
    void WriteNotes()
    {
        if (m_notes.empty())
            return;
        m_json.Key("toolExecutionNotifications").BeginArray();
        for (const auto& note : m_notes)
        {
            m_json.BeginObject().Member("level", "note");
            WriteText(m_json, "message", note.text);
            m_json.Key("locations").BeginArray().BeginObject().Key("physicalLocation").BeginObject();
            WriteArtifactLocation(note.artifact);
            m_json.Key("region").BeginObject().Member("startLine", note.line).EndObject();
            m_json.EndObject().EndObject().EndArray().EndObject();
        }
        m_json.EndArray();
    }

    void WriteArtifactLocation(const SArtifact& artifact)
    {
        m_json.Key("artifactLocation").BeginObject().Member("uri", artifact.uri);
        if (artifact.relative)
            m_json.Member("uriBaseId", kSourceRoot);
        m_json.EndObject();
    }

    // A match uses its token's rule. Any other result uses the first fixed rule whose code mask
    // overlaps its code, and 0 when none does.
    std::size_t RuleIndex(const CResult& result) const
    {
        if (const auto& token = result.Token())
            return m_tokenRules.at(token.get());
        for (std::size_t i = 0; i < m_rules.size(); ++i)
            if (m_rules[i].fixed && (result.Code() & m_rules[i].fixed->codes))
                return i;
        return 0;
    }

    void WriteResult(const CResult& result, const SArtifact& artifact, CSourceLines& lines,
                     std::unordered_map<uint64_t, int>& occurrences, bool tagged)
    {
        const std::size_t ruleIndex = RuleIndex(result);
        const std::string& ruleId = m_rules[ruleIndex].id;
        // A match shows its line text and any other result its description. The same text goes
        // into the fingerprint.
        const std::string_view shown = result.Token() ? result.LineText() : result.Description();
        std::string message(result.Token() ? result.Token()->Name() + ": " : "");
        message += shown;
        m_json.BeginObject()
            .Member("ruleId", ruleId)
            .Member("ruleIndex", ruleIndex)
            .Member("level", kSarifLevels[result.AlertLevel()]);
        WriteText(m_json, "message", message);
        m_json.Key("locations").BeginArray().BeginObject().Key("physicalLocation").BeginObject();
        WriteArtifactLocation(artifact);
        // A result without a position gets a location that names only the artifact.
        if (result.HasPosition())
        {
            m_json.Key("region")
                .BeginObject()
                .Member("startLine", result.Start().line + 1)
                .Member("startColumn", lines.Column(result, result.Start()))
                .Member("endLine", result.End().line + 1)
                .Member("endColumn", lines.Column(result, result.End()));
            if (!result.LineText().empty())
                WriteText(m_json, "snippet", result.LineText());
            m_json.EndObject();
        }
        m_json.EndObject().EndObject().EndArray();
        // Rule, text and how often the pair came before in the file: a line
        // moved by edits elsewhere keeps its fingerprint.
        uint64_t hash = Fnv1a(ruleId);
        // NUL separators keep fields apart, so rule "a" with text "bc" does not hash like rule
        // "ab" with text "c".
        hash = Fnv1a(std::string_view("\0", 1), hash);
        hash = Fnv1a(Trimmed(shown), hash);
        // This is the nth earlier result with the same rule and trimmed text in this file: 0 for
        // the first and 1 for the second. Two identical lines therefore get different
        // fingerprints, while a line that moves keeps its own.
        const int occurrence = occurrences[hash]++;
        hash = Fnv1a(std::to_string(occurrence), Fnv1a(std::string_view("\0", 1), hash));
        m_json.Key("partialFingerprints").BeginObject().Member("orvane/v1", Hex(hash)).EndObject();
        // Always written. The array is empty for untagged results and holds one inSource, accepted
        // entry for tagged ones.
        m_json.Key("suppressions").BeginArray();
        if (tagged)
            m_json.BeginObject().Member("kind", "inSource").Member("status", "accepted").EndObject();
        m_json.EndArray().EndObject();
    }

    void Flush()
    {
        m_out.write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
        m_text.clear();
    }

    std::ostream& m_out;
    // Declared before m_json, which is constructed with a reference to it, so the buffer exists
    // first.
    std::string m_text;
    // Compact: a log of millions of results is read by programs, and its
    // indentation would be most of its bytes.
    CJsonWriter m_json{m_text, 0, false};
    std::vector<SRule> m_rules;
    std::map<const CToken*, std::size_t> m_tokenRules;
    bool m_anyRelative = false;
    // Filled during File and written in End through WriteNotes.
    std::vector<SNote> m_notes;
};

} // namespace

// The only way other code obtains the SARIF writer; callers see it only through IScanOutput.
std::unique_ptr<IScanOutput> MakeSarifOutput(std::ostream& out)
{
    return std::make_unique<CSarifOutput>(out);
}

} // namespace orv::cli
