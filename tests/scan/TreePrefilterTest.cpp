// Differential test: the first-byte prefilter against the per-position loop,
// match by match on random expressions and texts, and result by result on
// whole scans of random texts and of the repository's own files.
#include "documents/Token.h"
#include "expressions/GrepParser.h"
#include "scan/FileScanner.h"
#include "scan/TagChecksum.h"
#include "scan/TokenMatchFinder.h"
#include "tests/scan/ScanFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace orv
{
namespace
{

using test::STokenSpec;

// ORVANE_DIFF_SEED and ORVANE_DIFF_ROUNDS widen the search when hunting a fault.
unsigned EnvOr(const char* name, unsigned fallback)
{
    const char* value = std::getenv(name);
    return value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : fallback;
}

class CRandomPatterns
{
public:
    explicit CRandomPatterns(unsigned seed) : m_random(seed) {}

    std::string Expression(int depth = 0)
    {
        std::string out;
        const int atoms = Pick(1, 4);
        for (int i = 0; i < atoms; ++i)
            out += Atom(depth);
        return out;
    }

    // Short runs from a small alphabet, so matches, word edges and runs of line
    // feeds of both parities are common; sometimes a NUL or a high byte, and
    // literals longer than the prefilter's 8-byte word compare. Long runs
    // cross the pair filter's 64-byte blocks.
    std::string Text()
    {
        if (Pick(0, 9) == 0)
            return LongRuns();
        static constexpr std::string_view kPieces[] = {"a",
                                                       "b",
                                                       "A",
                                                       "B",
                                                       "y",
                                                       "Y",
                                                       "1",
                                                       "9",
                                                       "0",
                                                       "2",
                                                       "_",
                                                       "$",
                                                       " ",
                                                       "\t",
                                                       "\n",
                                                       "\n\n",
                                                       "\n\n\n",
                                                       "\r",
                                                       "\r\n",
                                                       "-",
                                                       "+",
                                                       "%",
                                                       "19",
                                                       "20",
                                                       "ab",
                                                       "year",
                                                       "YYYY",
                                                       "\xe9",
                                                       ".",
                                                       "/",
                                                       "@",
                                                       "`",
                                                       "tm_year_2038",
                                                       "TM_Year_2038",
                                                       "tm_yeaR_203"};
        std::string text;
        const int pieces = Pick(0, 60);
        for (int i = 0; i < pieces; ++i)
            text += kPieces[static_cast<std::size_t>(Pick(0, std::size(kPieces) - 1))];
        if (Pick(0, 30) == 0)
            text.insert(static_cast<std::size_t>(Pick(0, static_cast<int>(text.size()))), 1, '\0');
        return text;
    }

    // A few runs of one piece each, long enough to span several blocks.
    std::string LongRuns()
    {
        static constexpr std::string_view kRuns[] = {"\n", "a", "1", " ", "ab", "\r\n", "year "};
        std::string text;
        for (int run = Pick(1, 4); run > 0; --run)
        {
            const auto piece = kRuns[static_cast<std::size_t>(Pick(0, std::size(kRuns) - 1))];
            for (int n = Pick(1, 140); n > 0; --n)
                text += piece;
            text += Text();
        }
        return text;
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    int Pick(int low, std::size_t high) { return Pick(low, static_cast<int>(high)); }

private:
    std::string Atom(int depth)
    {
        static constexpr std::string_view kAtoms[] = {
            "a", "b",  "ab",   "A",     "y",     "1",    "19",   "20",           "0",     "_",  "$",  " ",  "-",
            "%", "^d", "^a",   "^x",    "^n",    "^i",   "^w",   "^[",           "^]",    "^<", "^>", "^(", "^)",
            "?", "*",  "<ab>", "<a-c>", "<0-9>", "<-+>", "<Yy>", "tm_year_2038", "tm_yea"};
        const int kind = depth < 3 ? Pick(0, 9) : 0;
        switch (kind)
        {
        case 7:
            return Join({"{", Expression(depth + 1), "}"});
        case 8:
        {
            // Two to four branches: a top-level alternative is filtered branch by branch.
            std::string out = Join({"[", Expression(depth + 1)});
            for (int branch = Pick(1, 3); branch > 0; --branch)
                out.append("|").append(Expression(depth + 1));
            return out.append("]");
        }
        case 9:
        {
            static constexpr std::string_view kPrefix[] = {"^*", "^+", "^?", "^-"};
            std::string out(kPrefix[static_cast<std::size_t>(Pick(0, 3))]);
            out += Atom(depth + 1);
            return out;
        }
        default:
            return std::string(kAtoms[static_cast<std::size_t>(Pick(0, std::size(kAtoms) - 1))]);
        }
    }

    static std::string Join(std::initializer_list<std::string> parts)
    {
        std::string out;
        for (const auto& part : parts)
            out.append(part);
        return out;
    }

    std::mt19937 m_random;
};

std::vector<SMatchSpan> ReferenceMatches(std::string_view text, const SPrefilterTree& tree)
{
    std::vector<SMatchSpan> found;
    if (tree.tree)
        ForEachMatch(text, *tree.tree, tree.textCase, [&](std::uint32_t s, std::uint32_t e) {
            found.push_back({s, e});
        });
    return found;
}

std::string Show(const std::vector<SMatchSpan>& spans)
{
    std::ostringstream out;
    for (const auto& span : spans)
        out << '[' << span.start << ',' << span.end << ')';
    return out.str();
}

constexpr FilterLevel kLevels[] = {FilterLevel::best, FilterLevel::portable, FilterLevel::avx2, FilterLevel::avx512};

// The filter may let through more than the exact sets but must never drop a
// position they allow, and every instruction set must give the same blocks.
TEST(TreePrefilter, CandidateFilterKeepsEveryPositionTheExactSetsAllow)
{
    std::mt19937 random(EnvOr("ORVANE_DIFF_SEED", 11));
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto byteSet = [&] {
        GrepByteSet bytes;
        const int kind = pick(0, 4);
        if (kind == 4)
            return bytes.set(); // every byte: the filter leaves out such last offsets
        for (int n = kind == 0 ? 1 : kind * 12; n > 0; --n)
            bytes.set(static_cast<std::size_t>(pick(0, kind == 3 ? 255 : 127)));
        return bytes;
    };
    for (int round = 0; round < 300; ++round)
    {
        std::vector<SFilterTree> trees(static_cast<std::size_t>(round % 40 + 1));
        for (auto& tree : trees)
        {
            for (auto& bytes : tree.bytes)
                bytes = byteSet();
            tree.wordStart = pick(0, 1) == 0;
        }
        // Line feeds and word characters often, so both exceptions are met;
        // no NUL, which ends a run of blocks.
        constexpr std::size_t kBlocks = 2;
        std::string text(64 * kBlocks + kFilterBytes, '\0');
        for (char& c : text)
            c = pick(0, 5) == 0 ? '\n' : static_cast<char>(pick(1, round % 2 ? 255 : 127));
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + 1;
        std::uint64_t blocks[kBlocks] = {};
        ASSERT_EQ(CCandidateFilter(trees, FilterLevel::portable).Blocks(bytes, kBlocks, blocks), kBlocks);
        for (std::size_t at = 0; at < 64 * kBlocks; ++at)
        {
            for (const auto& tree : trees)
            {
                bool allowed = tree.bytes[0].test(bytes[at]) && tree.bytes[1].test(bytes[at + 1]) &&
                               (!tree.wordStart || !grepchar::IsWord(bytes[static_cast<std::ptrdiff_t>(at) - 1]));
                // From offset 2 on, up to the first line feed after the position.
                for (std::size_t b = 2; b < kFilterBytes && bytes[at + b - 1] != '\n'; ++b)
                    allowed = allowed && tree.bytes[b].test(bytes[at + b]);
                ASSERT_TRUE(!allowed || (blocks[at / 64] >> at % 64 & 1) != 0)
                    << "round " << round << " position " << at;
            }
        }
        for (const auto level : kLevels)
        {
            if (!CCandidateFilter::Supported(level))
                continue;
            std::uint64_t same[kBlocks] = {};
            EXPECT_EQ(CCandidateFilter(trees, level).Blocks(bytes, kBlocks, same), kBlocks);
            EXPECT_TRUE(std::equal(std::begin(same), std::end(same), std::begin(blocks)))
                << "round " << round << " filter " << static_cast<int>(level);
        }
    }
}

// A run of blocks ends at the first block that holds a NUL among its 64
// bytes; one in the bytes read after a block does not end that block.
TEST(TreePrefilter, CandidateFilterStopsAtTheBlockWithTheFirstNul)
{
    const SFilterTree any = [] {
        SFilterTree tree;
        for (auto& bytes : tree.bytes)
            bytes.set();
        return tree;
    }();
    const SFilterTree trees[] = {any};
    const struct
    {
        std::size_t nul; // from the first block's start
        std::size_t blocks;
    } cases[] = {{0, 0}, {63, 0}, {64, 1}, {64 + kFilterBytes - 2, 1}, {191, 2}, {1000, 3}};
    for (const auto level : kLevels)
    {
        if (!CCandidateFilter::Supported(level))
            continue;
        for (const auto& c : cases)
        {
            std::string text(1 + 64 * 3 + kFilterBytes, 'a');
            if (c.nul < 64 * 3)
                text[1 + c.nul] = '\0';
            std::uint64_t blocks[3] = {};
            EXPECT_EQ(CCandidateFilter(trees, level)
                          .Blocks(reinterpret_cast<const unsigned char*>(text.data()) + 1, 3, blocks),
                      c.blocks)
                << "NUL at " << c.nul << " filter " << static_cast<int>(level);
        }
    }
}

// Random groups of trees, sometimes more than one pass of 64, over random texts.
TEST(TreePrefilter, FindsExactlyWhatThePerPositionLoopFinds)
{
    const unsigned seed = EnvOr("ORVANE_DIFF_SEED", 20261212);
    const unsigned rounds = EnvOr("ORVANE_DIFF_ROUNDS", 300);
    CRandomPatterns random(seed);
    std::size_t compared = 0;
    std::size_t nonEmpty = 0;
    std::size_t splits = 0;
    for (unsigned round = 0; round < rounds; ++round)
    {
        std::vector<std::unique_ptr<CGrepNode>> owned;
        std::vector<std::string> expressions;
        std::vector<SPrefilterTree> trees;
        const int count = round % 10 == 0 ? random.Pick(60, 140) : random.Pick(1, 12);
        for (int i = 0; i < count; ++i)
        {
            std::string expression = random.Expression();
            const auto wholeWord = random.Pick(0, 3) == 0 ? GrepWholeWord::on : GrepWholeWord::off;
            const auto textCase = random.Pick(0, 1) ? GrepCase::sensitive : GrepCase::insensitive;
            std::unique_ptr<CGrepNode> tree;
            try
            {
                CGrepParser parser;
                tree = parser.Parse(expression, wholeWord);
            }
            catch (CGrepParser::Error)
            {
                // An expression that does not compile takes part as a null tree.
            }
            trees.push_back({tree.get(), textCase});
            expressions.push_back(expression + (wholeWord == GrepWholeWord::on ? " (word)" : "") +
                                  (textCase == GrepCase::insensitive ? " (any case)" : ""));
            owned.push_back(std::move(tree));
        }
        // Each pair filter the processor runs, chosen per round.
        const auto level = kLevels[round % std::size(kLevels)];
        if (!CCandidateFilter::Supported(level))
            continue;
        const CTreePrefilter prefilter(trees, level);
        std::vector<std::vector<SMatchSpan>> found;
        for (int t = 0; t < 8; ++t)
        {
            // Every other text spans several of the candidate filter's blocks;
            // the tail after the last whole block is checked without it.
            std::string text = random.Text();
            for (int more = t % 2 == 0 ? 0 : random.Pick(2, 6); more > 0; --more)
                text += random.Text();
            ASSERT_TRUE(prefilter.FindAll(text, found, nullptr));
            ASSERT_EQ(found.size(), trees.size());
            // A text cut in two gives its parts' matches one after the other.
            std::vector<std::vector<SMatchSpan>> later;
            const std::size_t split = text.find('\0') == std::string::npos ? CTreePrefilter::SplitPoint(text) : 0;
            if (split != 0)
            {
                ASSERT_TRUE(prefilter.FindAll(text, later, nullptr, {split, text.size()}));
                std::vector<std::vector<SMatchSpan>> earlier;
                ASSERT_TRUE(prefilter.FindAll(text, earlier, nullptr, {0, split}));
                for (std::size_t i = 0; i < trees.size(); ++i)
                    later[i].insert(later[i].begin(), earlier[i].begin(), earlier[i].end());
                ++splits;
            }
            for (std::size_t i = 0; i < trees.size(); ++i)
            {
                const auto expected = ReferenceMatches(text, trees[i]);
                ASSERT_EQ(Show(found[i]), Show(expected))
                    << "expression " << expressions[i] << " text \"" << text << "\" seed " << seed << " round " << round
                    << " filter " << static_cast<int>(level);
                if (split != 0)
                {
                    ASSERT_EQ(Show(later[i]), Show(expected))
                        << "split at " << split << ", expression " << expressions[i] << " text \"" << text << "\" seed "
                        << seed << " round " << round;
                }
                ++compared;
                nonEmpty += expected.empty() ? 0 : 1;
            }
        }
    }
    // The generator must produce matches often, or the comparison proves little.
    EXPECT_GT(nonEmpty, compared / 10);
    EXPECT_GT(splits, rounds);
}

TEST(TreePrefilter, StopsWhenCancelled)
{
    CGrepParser parser;
    const auto tree = parser.Parse("a", GrepWholeWord::off);
    const SPrefilterTree trees[] = {{tree.get(), GrepCase::sensitive}};
    const CTreePrefilter prefilter(trees);
    const std::string text(3 << 20, 'a');
    std::vector<std::vector<SMatchSpan>> found;
    std::atomic<std::uint32_t> cancel{1};
    EXPECT_FALSE(prefilter.FindAll(text, found, &cancel));
    cancel = 0;
    EXPECT_TRUE(prefilter.FindAll(text, found, &cancel));
    EXPECT_EQ(found[0].size(), text.size());
}

// Recompiling a token frees its old tree, and the new one is often made at the
// same address: the finder must not take it for the tree it prepared before.
TEST(TreePrefilter, RecompiledTokensAreNotMistakenForTheOldOnes)
{
    const auto token = std::make_shared<CToken>();
    token->SetFlags(tokflagCaseSensitive);
    const std::vector<std::shared_ptr<CToken>> tokens = {token};
    const std::string text = "abc xyz";
    const std::atomic<std::uint32_t> cancel{0};
    CTokenMatchFinder finder;
    for (int round = 0; round < 8; ++round)
    {
        const bool odd = round % 2 != 0;
        token->SetExpression(odd ? "xyz" : "abc");
        ASSERT_TRUE(token->Prepare());
        ASSERT_TRUE(finder.Find(text, tokens, cancel));
        const SMatchSpan expected = odd ? SMatchSpan{4, 7} : SMatchSpan{0, 3};
        EXPECT_EQ(Show(finder.SearchMatches(0)), Show({expected})) << "round " << round;
    }
}

// std::string_view() has a null data pointer, which memchr must not be given
// even for zero bytes; the sanitizer build reports it if it is.
TEST(TreePrefilter, AViewWithoutStorageScansAsAnEmptyText)
{
    // "?19" has wide first bytes, so its required literal is looked for first.
    const auto criteria = test::MakeCriteria({{"a", ""}, {"?19", "", alertWarning, tokflagCaseSensitive}});
    const std::atomic<std::uint32_t> cancel{0};
    for (const auto loop : {MatchLoop::reference, MatchLoop::prefiltered})
    {
        CFileScanner scanner(cancel);
        scanner.SetMatchLoop(loop);
        const auto results = CResults::Create(criteria);
        scanner.ScanContents(std::string_view(), *criteria->FileTypes()[0], *criteria, *results);
        EXPECT_TRUE(results->Items().empty());
    }
    // Past 64 trees a second group runs its own filter.
    std::vector<std::unique_ptr<CGrepNode>> owned;
    std::vector<SPrefilterTree> trees;
    for (int i = 0; i < 70; ++i)
    {
        owned.push_back(CGrepParser().Parse("a", GrepWholeWord::off));
        trees.push_back({owned.back().get(), GrepCase::sensitive});
    }
    std::vector<std::vector<SMatchSpan>> found;
    EXPECT_TRUE(CTreePrefilter(trees).FindAll(std::string_view(), found, nullptr));
    EXPECT_EQ(found.size(), trees.size());
}

// Whole scans: tokens with exclude expressions, obstruction, whole words and
// both cases, so the insertion and merge rules see the fast path's lists.
const std::vector<STokenSpec>& ScanTokens()
{
    static const std::vector<STokenSpec> tokens = {
        {"^[19^d^d^]", "", alertWarning, tokflagCaseSensitive},
        {"^[20^d^d^]", "2000", alertWarning, tokflagCaseSensitive},
        {"2038", "", alertCritical, tokflagCaseSensitive},
        {"tm_[mon|mday|yday|wday]", "", alertWarning, tokflagCaseSensitive},
        {"<gs>etYear(", "", alertCritical, tokflagCaseSensitive},
        {"yyyy", "", alertInformation},
        {"<Yy>ear", "years", alertInformation, tokflagCaseSensitive},
        {"time_t", "", alertCritical, tokflagCaseSensitive},
        {"^[^n^]", "0", alertInformation, tokflagCaseSensitive},
        {"date", "", alertWarning, tokflagWholeWord},
        {"<-+>^*< >1900^]", "", alertCritical, tokflagCaseSensitive | tokflagPreventObstruction},
        {"%^*< >100^]", "", alertCritical, tokflagCaseSensitive},
        {"^<^w*year", "", alertIgnore},
        {"^d^d/^d^d/^d^d", "", alertWarning, tokflagCaseSensitive},
        {"[Leap|leap]^?< _>year", "", alertWarning},
        {"string", "std::string", alertInformation, tokflagCaseSensitive},
        {"^i(", "if(", alertIgnore, tokflagCaseSensitive},
    };
    return tokens;
}

struct SScanPair
{
    std::vector<std::string> reference;
    std::vector<std::string> prefiltered;
};

SScanPair ScanBoth(const std::shared_ptr<CSearchCriteria>& criteria, const std::string& text)
{
    std::atomic<std::uint32_t> cancel{0};
    SScanPair pair;
    for (const auto loop : {MatchLoop::reference, MatchLoop::prefiltered})
    {
        CFileScanner scanner(cancel);
        scanner.SetMatchLoop(loop);
        const auto results = CResults::Create(criteria);
        scanner.ScanContents(text, *criteria->FileTypes()[0], *criteria, *results);
        (loop == MatchLoop::reference ? pair.reference : pair.prefiltered) = test::Describe(*results);
    }
    return pair;
}

TEST(TreePrefilter, WholeScansGiveTheSameResults)
{
    for (const auto options : {std::uint32_t{scanoptRemoveObstructed}, std::uint32_t{0}})
    {
        const auto criteria = test::MakeCriteria(ScanTokens(), options);
        CRandomPatterns random(EnvOr("ORVANE_DIFF_SEED", 7));
        for (int i = 0; i < 300; ++i)
        {
            std::string text;
            for (int line = random.Pick(1, 8); line > 0; --line)
                text += random.Text() + (random.Pick(0, 2) ? " 1999 // year 2038\n" : " 20-12-26\n");
            const auto pair = ScanBoth(criteria, text);
            ASSERT_EQ(pair.prefiltered, pair.reference) << "text \"" << text << '"';
        }
    }
}

// Random tokens, about half with a random exclude expression: an exclude
// tree is left out where its token finds nothing, and must never be where
// it could exclude something.
TEST(TreePrefilter, RandomTokensWithExcludeExpressionsGiveTheSameResults)
{
    CRandomPatterns random(EnvOr("ORVANE_DIFF_SEED", 28));
    const unsigned rounds = EnvOr("ORVANE_DIFF_ROUNDS", 300);
    const auto compiling = [&random] {
        for (;;)
        {
            std::string expression = random.Expression();
            try
            {
                (void)CGrepParser().Parse(expression, GrepWholeWord::off);
                return expression;
            }
            catch (CGrepParser::Error)
            {
            }
        }
    };
    for (unsigned round = 0; round < rounds; ++round)
    {
        std::vector<STokenSpec> specs;
        for (int i = random.Pick(1, 6); i > 0; --i)
            specs.push_back({compiling(), random.Pick(0, 1) ? compiling() : "", alertWarning,
                             random.Pick(0, 1) ? std::uint32_t{tokflagCaseSensitive} : 0u});
        const auto criteria = test::MakeCriteria(specs, round % 2 == 0 ? std::uint32_t{scanoptRemoveObstructed} : 0u);
        for (int t = 0; t < 4; ++t)
        {
            std::string text;
            for (int piece = random.Pick(1, 4); piece > 0; --piece)
                text += random.Text();
            const auto pair = ScanBoth(criteria, text);
            ASSERT_EQ(pair.prefiltered, pair.reference) << "round " << round << ", text \"" << text << '"';
        }
    }
}

// Takes the work a scanner offers: at once, never (the scanner runs it
// itself) or on a thread of its own; or is not there at all.
class CTestHelp final : public IScanHelp
{
public:
    enum class Mode
    {
        none,
        atOnce,
        never,
        thread,
    };
    explicit CTestHelp(Mode mode) : m_mode(mode) {}
    void Offer(std::function<void()> job) override
    {
        ++offers;
        if (m_mode == Mode::atOnce)
            job();
        else if (m_mode == Mode::thread)
            m_thread = std::thread(std::move(job));
    }
    bool Collect() override
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_mode != Mode::never;
    }
    int offers = 0;

private:
    Mode m_mode;
    std::thread m_thread;
};

std::string TagLines(const std::string& covered)
{
    CTagChecksum sum;
    sum.Add(covered);
    return "// Orvane:Block:Checked:jo:" + EncodeTagChecksum(sum.Value()) + ":\n" + covered + "// Orvane:End:\n";
}

// The cut falls inside an exclude match whose token matches only after the
// cut: the part before it still searches the exclude tree, though its token
// finds nothing there.
TEST(TreePrefilter, AnExcludeMatchAcrossTheCutExcludesAfterIt)
{
    const auto criteria = test::MakeCriteria({{"string", "std::string", alertWarning, tokflagCaseSensitive}});
    std::string text = std::string(4096, 'x') + "\nstring\n";
    const std::size_t split = CTreePrefilter::SplitPoint(text);
    ASSERT_GT(split, 5u);
    text.replace(split - 5, 11, "std::string");
    ASSERT_EQ(CTreePrefilter::SplitPoint(text), split);
    const std::atomic<std::uint32_t> cancel{0};
    CFileScanner alone(cancel);
    const auto expected = CResults::Create(criteria);
    alone.ScanContents(text, *criteria->FileTypes()[0], *criteria, *expected);
    ASSERT_EQ(expected->Count(), 1u); // the last line's

    CTestHelp help(CTestHelp::Mode::atOnce);
    CFileScanner shared(cancel);
    shared.SetCutting({0, 2048});
    shared.SetHelp(&help);
    const auto results = CResults::Create(criteria);
    shared.ScanContents(text, *criteria->FileTypes()[0], *criteria, *results);
    EXPECT_GT(help.offers, 0);
    EXPECT_EQ(test::Describe(*results), test::Describe(*expected));
}

// A file's search, merge and results cut into windows and shared with
// another thread give what one thread gives in one piece, wherever the text
// is cut: ranges side by side, tagged code and tag messages among the
// matches, tokens that only obstruct.
TEST(TreePrefilter, ScansSharedWithAnotherThreadGiveTheSameResults)
{
    const auto criteria = test::MakeCriteria(ScanTokens());
    CRandomPatterns random(EnvOr("ORVANE_DIFF_SEED", 11));
    const std::atomic<std::uint32_t> cancel{0};
    int sharedMerges = 0;
    int helpedRounds = 0;
    int taggedMatches = 0;
    for (const auto mode :
         {CTestHelp::Mode::none, CTestHelp::Mode::atOnce, CTestHelp::Mode::never, CTestHelp::Mode::thread})
    {
        for (int i = 0; i < 100; ++i)
        {
            std::string text;
            for (int line = random.Pick(10, 50); line > 0; --line)
            {
                std::string code = random.Text();
                // Matches of two tokens side by side, so that one ends where
                // the other starts wherever the text is cut.
                for (int pairs = random.Pick(0, 1) * random.Pick(1, 30); pairs > 0; --pairs)
                    code += "year2038";
                code += random.Pick(0, 3) ? " 1999 // year 2038\n" : " -- 1900 100\n";
                text += random.Pick(0, 6) ? code : random.Pick(0, 1) ? TagLines(code) : "// Orvane:End:\n";
            }
            std::replace(text.begin(), text.end(), '\0', ' '); // a NUL would end the text early
            CFileScanner alone(cancel);
            const auto expected = CResults::Create(criteria);
            alone.ScanContents(text, *criteria->FileTypes()[0], *criteria, *expected);

            CTestHelp help(mode);
            CFileScanner shared(cancel);
            shared.SetCutting({0, static_cast<std::size_t>(random.Pick(1, 8))});
            if (mode != CTestHelp::Mode::none)
                shared.SetHelp(&help);
            const auto results = CResults::Create(criteria);
            shared.ScanContents(text, *criteria->FileTypes()[0], *criteria, *results);
            ASSERT_EQ(test::Describe(*results), test::Describe(*expected))
                << "text \"" << text << "\", " << help.offers << " jobs offered";
            EXPECT_EQ(shared.MatchCount(), alone.MatchCount());
            if (mode != CTestHelp::Mode::none)
            {
                ++helpedRounds;
                sharedMerges += help.offers == 2 ? 1 : 0;
            }
            for (const auto& line : test::Describe(*expected))
                taggedMatches += line.starts_with("65536 ") ? 1 : 0;
        }
    }
    // Most texts must be cut for the merge, and some matches must lie in
    // tagged code, or the comparison proves little.
    EXPECT_GT(sharedMerges, helpedRounds / 2);
    EXPECT_GT(taggedMatches, 0);
}

TEST(TreePrefilter, RepositoryFilesGiveTheSameResults)
{
    const std::filesystem::path source = test::SourceDir();
    const auto criteria = test::MakeCriteria(ScanTokens());
    std::size_t files = 0;
    std::size_t results = 0;
    for (const char* folder : {"scan", "expressions", "documents", "bench", "docs"})
    {
        for (const auto& entry : std::filesystem::directory_iterator(source / folder))
        {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            const auto pair = ScanBoth(criteria, text);
            ASSERT_EQ(pair.prefiltered, pair.reference) << entry.path();
            ++files;
            results += pair.reference.size();
        }
    }
    EXPECT_GT(files, 20u);
    EXPECT_GT(results, 100u); // the tokens must actually find things in real code
}

} // namespace
} // namespace orv
