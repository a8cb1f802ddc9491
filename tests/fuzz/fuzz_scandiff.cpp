// Differential fuzzing of the scan's first-byte prefilter against the plain
// per-position loop: match lists tree by tree, then whole scans result by
// result. Aborts on the first difference.
// Input: one options byte (bits 0-3 scan options, bit 4 the Pascal file type,
// bits 5-6 the candidate filter's instruction set for the tree comparison),
// token lines up to the first NUL, then the text. A token line is a flags byte
// (bits 0-2 token flags, bits 3-4 alert level, the rest ignored so that seeds
// can use letters), the expression and, after a tab, an optional exclude
// expression.
#include "expressions/GrepParser.h"
#include "scan/FileScanner.h"
#include "scan/TokenMatchFinder.h"
#include "tests/scan/ScanFixture.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using orv::SMatchSpan;

// More than one group of 64 trees is possible, but inputs stay cheap.
constexpr std::size_t kMaxTokens = 80;

struct SInput
{
    std::uint32_t options = 0;
    std::size_t fileType = 0;
    orv::FilterLevel level = orv::FilterLevel::best;
    std::vector<orv::test::STokenSpec> tokens;
    std::string_view text;
};

SInput Split(std::string_view data)
{
    SInput input;
    const auto header = static_cast<std::uint8_t>(data[0]);
    input.options = header & 0x0f;
    input.fileType = (header >> 4) & 1;
    input.level = static_cast<orv::FilterLevel>((header >> 5) & 3);
    data.remove_prefix(1);
    const std::size_t nul = data.find('\0');
    std::string_view lines = data.substr(0, nul);
    input.text = nul == std::string_view::npos ? std::string_view() : data.substr(nul + 1);
    while (!lines.empty() && input.tokens.size() < kMaxTokens)
    {
        const std::size_t end = lines.find('\n');
        std::string_view line = lines.substr(0, end);
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
        if (line.size() < 2)
            continue;
        const auto flags = static_cast<std::uint8_t>(line[0]);
        line.remove_prefix(1);
        const std::size_t tab = line.find('\t');
        orv::test::STokenSpec spec;
        spec.expression = std::string(line.substr(0, tab));
        if (tab != std::string_view::npos)
            spec.exclude = std::string(line.substr(tab + 1));
        spec.flags = flags & 7;
        spec.level = static_cast<orv::AlertLevelConstants>((flags >> 3) & 3);
        input.tokens.push_back(std::move(spec));
    }
    return input;
}

std::unique_ptr<orv::CGrepNode> Parse(const std::string& expression, std::uint32_t flags)
{
    try
    {
        return orv::CGrepParser().Parse(expression, (flags & orv::tokflagWholeWord) ? orv::GrepWholeWord::on
                                                                                    : orv::GrepWholeWord::off);
    }
    catch (orv::CGrepParser::Error)
    {
        return nullptr;
    }
}

[[noreturn]] void Differ(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "prefilter and reference differ: %s %s\n", what, detail.c_str());
    std::abort();
}

// Every tree, compiled or not (a null tree finds nothing), over the whole text.
void CompareTrees(const std::vector<orv::test::STokenSpec>& tokens, std::string_view text, orv::FilterLevel level)
{
    std::vector<std::unique_ptr<orv::CGrepNode>> owned;
    std::vector<orv::SPrefilterTree> trees;
    for (const auto& spec : tokens)
    {
        owned.push_back(Parse(spec.expression, spec.flags));
        trees.push_back({owned.back().get(), (spec.flags & orv::tokflagCaseSensitive) ? orv::GrepCase::sensitive
                                                                                      : orv::GrepCase::insensitive});
    }
    const orv::CTreePrefilter prefilter(trees, level);
    std::vector<std::vector<SMatchSpan>> found;
    if (!prefilter.FindAll(text, found, nullptr) || found.size() != trees.size())
        Differ("list count", std::to_string(found.size()));
    for (std::size_t i = 0; i < trees.size(); ++i)
    {
        std::vector<SMatchSpan> expected;
        if (trees[i].tree)
            orv::ForEachMatch(text, *trees[i].tree, trees[i].textCase, [&](std::uint32_t start, std::uint32_t end) {
                expected.push_back({start, end});
            });
        if (found[i] != expected)
            Differ("matches of", tokens[i].expression);
    }
}

std::vector<std::string> Scan(const std::shared_ptr<orv::CSearchCriteria>& criteria, std::size_t fileType,
                              std::string_view text, orv::MatchLoop loop)
{
    const std::atomic<std::uint32_t> cancel{0};
    orv::CFileScanner scanner(cancel);
    scanner.SetMatchLoop(loop);
    const auto results = orv::CResults::Create(criteria);
    scanner.ScanContents(text, *criteria->FileTypes()[fileType], *criteria, *results);
    return orv::test::Describe(*results);
}

// Whole scans with the tokens that compile, so obstruction, exclusion and the
// tag pass see the prefilter's lists.
void CompareScans(const SInput& input)
{
    std::vector<orv::test::STokenSpec> tokens;
    for (const auto& spec : input.tokens)
        if (Parse(spec.expression, spec.flags) && (spec.exclude.empty() || Parse(spec.exclude, spec.flags)))
            tokens.push_back(spec);
    if (tokens.empty())
        return;
    std::shared_ptr<orv::CSearchCriteria> criteria;
    try
    {
        criteria = orv::test::MakeCriteria(tokens, input.options);
    }
    catch (const std::runtime_error&)
    {
        return; // a token the criteria refuse for another reason
    }
    const auto reference = Scan(criteria, input.fileType, input.text, orv::MatchLoop::reference);
    const auto prefiltered = Scan(criteria, input.fileType, input.text, orv::MatchLoop::prefiltered);
    if (reference != prefiltered)
    {
        std::string detail;
        for (const auto& line : reference)
            detail += "\n  reference   " + line;
        for (const auto& line : prefiltered)
            detail += "\n  prefiltered " + line;
        Differ("scan results", detail);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const SInput input = Split(std::string_view(reinterpret_cast<const char*>(data), size));
    if (input.tokens.empty())
        return 0;
    CompareTrees(input.tokens, input.text, input.level);
    CompareScans(input);
    return 0;
}
