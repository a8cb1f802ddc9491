// Google Benchmark program: matching and scanning fixed buffers with the
// per-position reference loop and with the first-byte prefilter.
#include "documents/Results.h"
#include "documents/SearchCriteria.h"
#include "documents/Token.h"
#include "expressions/GrepParser.h"
#include "filetypes/FileType.h"
#include "scan/FileScanner.h"
#include "scan/TokenMatchFinder.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace orv
{
namespace
{

// About 1 MB of source-like text made from a fixed vocabulary and seed, so
// every run matches the same bytes.
const std::string& Buffer()
{
    static const std::string text = [] {
        static constexpr std::string_view kWords[] = {
            "int",    "value",  "count",      "return",    "if",     "(",        ")",       "{",    "}",
            ";",      "=",      "+",          "0",         "1",      "42",       "1999",    "2038", "year",
            "date",   "time_t", "struct",     "tm_year",   "buffer", "size",     "const",   "char", "std::string",
            "0x7fff", "//",     "comment",    "localtime", "Year",   "YY",       "i",       "j",    "++",
            "<",      ">",      "2026-12-12", "12/31/99",  "%y",     "strftime", "getYear("};
        std::mt19937 random(12);
        std::uniform_int_distribution<std::size_t> word(0, std::size(kWords) - 1);
        std::uniform_int_distribution<int> lineLength(3, 14);
        std::string out;
        while (out.size() < (1u << 20))
        {
            out += "    ";
            for (int n = lineLength(random); n > 0; --n)
                out.append(kWords[word(random)]).append(" ");
            out += '\n';
        }
        return out;
    }();
    return text;
}

struct SRule
{
    std::string expression;
    bool caseSensitive;
    bool wholeWord;
};

// The 33 benchmark rules, as translated in bench/y2k-tokens.json.
const std::vector<SRule>& Rules()
{
    static const std::vector<SRule> rules = [] {
        std::ifstream in(ORVANE_SOURCE_DIR "/bench/y2k-tokens.json");
        if (!in)
            throw std::runtime_error("cannot read bench/y2k-tokens.json");
        const auto json = nlohmann::json::parse(in);
        std::vector<SRule> out;
        for (const auto& token : json.at("tokens"))
            out.push_back({token.at("expression").get<std::string>(), token.at("caseSensitive").get<bool>(),
                           token.at("wholeWord").get<bool>()});
        return out;
    }();
    return rules;
}

struct STrees
{
    std::vector<std::unique_ptr<CGrepNode>> owned;
    std::vector<SPrefilterTree> trees;
};

STrees Compile(const std::vector<SRule>& rules)
{
    STrees out;
    for (const auto& rule : rules)
    {
        CGrepParser parser;
        out.owned.push_back(parser.Parse(rule.expression, rule.wholeWord ? GrepWholeWord::on : GrepWholeWord::off));
        out.trees.push_back({out.owned.back().get(), rule.caseSensitive ? GrepCase::sensitive : GrepCase::insensitive});
    }
    return out;
}

// One rule per kind of first node: a literal, a case-blind literal, a word
// edge before digits, a class, a repeat, a wildcard.
const SRule kKinds[] = {
    {"tm_year", true, false}, {"localtime", false, false},  {"^[^n^]", true, false},
    {"<Yy>ear", true, false}, {"%^*< >100^]", true, false}, {"year*)", true, false},
};

void Matcher(benchmark::State& state, const std::vector<SRule>& rules, MatchLoop loop)
{
    const STrees compiled = Compile(rules);
    const CTreePrefilter prefilter(compiled.trees);
    const std::string& text = Buffer();
    std::vector<std::vector<SMatchSpan>> found(compiled.trees.size());
    std::size_t matches = 0;
    for (auto _ : state)
    {
        matches = 0;
        if (loop == MatchLoop::prefiltered)
            prefilter.FindAll(text, found, nullptr);
        else
            for (std::size_t i = 0; i < compiled.trees.size(); ++i)
            {
                found[i].clear();
                ForEachMatch(text, *compiled.trees[i].tree, compiled.trees[i].textCase,
                             [&](std::uint32_t s, std::uint32_t e) {
                                 found[i].push_back({s, e});
                             });
            }
        for (const auto& list : found)
            matches += list.size();
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = static_cast<double>(matches);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_MatcherKind(benchmark::State& state)
{
    const auto& kind = kKinds[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(kind.expression);
    Matcher(state, {kind}, static_cast<MatchLoop>(state.range(1)));
}
BENCHMARK(BM_MatcherKind)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})->ArgNames({"kind", "reference"});

// The first N of the 33 rules at once.
void BM_MatcherSetSize(benchmark::State& state)
{
    const auto& all = Rules();
    const std::vector<SRule> rules(all.begin(),
                                   all.begin() + std::min<std::ptrdiff_t>(state.range(0), std::ssize(all)));
    Matcher(state, rules, static_cast<MatchLoop>(state.range(1)));
}
BENCHMARK(BM_MatcherSetSize)->ArgsProduct({{1, 8, 16, 33}, {0, 1}})->ArgNames({"tokens", "reference"});

// The 33 rules over every file of a real tree (ORVANE_BENCH_TREE, e.g. a folder
// of the benchmark corpus), read into memory first: the matcher on the
// corpus's mix of bytes rather than on the dense fixed buffer.
void BM_MatcherTree(benchmark::State& state)
{
    const char* root = std::getenv("ORVANE_BENCH_TREE");
    if (root == nullptr)
    {
        state.SkipWithError("ORVANE_BENCH_TREE is not set");
        return;
    }
    std::vector<std::string> files;
    std::size_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        if (!entry.is_regular_file() || entry.is_symlink())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        bytes += files.back().size();
    }
    const STrees compiled = Compile(Rules());
    const CTreePrefilter prefilter(compiled.trees);
    std::vector<std::vector<SMatchSpan>> found;
    const auto loop = static_cast<MatchLoop>(state.range(0));
    std::size_t matches = 0;
    for (auto _ : state)
    {
        matches = 0;
        for (const auto& text : files)
        {
            if (loop == MatchLoop::prefiltered)
                prefilter.FindAll(text, found, nullptr);
            else
            {
                found.resize(compiled.trees.size());
                for (std::size_t i = 0; i < compiled.trees.size(); ++i)
                {
                    found[i].clear();
                    ForEachMatch(text, *compiled.trees[i].tree, compiled.trees[i].textCase,
                                 [&](std::uint32_t s, std::uint32_t e) {
                                     found[i].push_back({s, e});
                                 });
                }
            }
            for (const auto& list : found)
                matches += list.size();
        }
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = static_cast<double>(matches);
    state.counters["files"] = static_cast<double>(files.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MatcherTree)->Arg(0)->Arg(1)->ArgNames({"reference"})->Unit(benchmark::kMillisecond);

// The whole file scan (line index, tag pass, tokens, rules, results) with the 33 rules.
void BM_FileScan(benchmark::State& state)
{
    std::vector<CFileType> types(1);
    types[0].SetName("C");
    types[0].SetExtensions("c;cpp;h");
    types[0].SetStartComment("//");
    auto criteria = std::make_shared<CSearchCriteria>(scantypeSmart, scanoptRemoveObstructed, types);
    for (const auto& rule : Rules())
    {
        CToken token;
        token.SetName(rule.expression);
        token.SetExpression(rule.expression);
        token.SetAlertLevel(alertInformation);
        std::uint32_t flags = 0;
        if (rule.caseSensitive)
            flags |= tokflagCaseSensitive;
        if (rule.wholeWord)
            flags |= tokflagWholeWord;
        token.SetFlags(flags);
        if (!criteria->AddToken(token, "bench.otk", true, {})->Prepare())
            throw std::runtime_error("rule does not compile: " + rule.expression);
    }
    std::atomic<std::uint32_t> cancel{0};
    CFileScanner scanner(cancel);
    scanner.SetMatchLoop(static_cast<MatchLoop>(state.range(0)));
    const std::string& text = Buffer();
    std::size_t results = 0;
    for (auto _ : state)
    {
        auto scanned = CResults::Create(criteria);
        scanner.ScanContents(text, *criteria->FileTypes()[0], *criteria, *scanned);
        results = scanned->Count();
    }
    state.counters["results"] = static_cast<double>(results);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FileScan)->Arg(0)->Arg(1)->ArgNames({"reference"})->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orv

BENCHMARK_MAIN();
