// Hostile expressions and big texts: nothing recurses per chain node or per
// character, nesting is bounded, and nested wildcards do not explode.
#include "expressions/ExpandedText.h"
#include "expressions/GrepParser.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <string>

namespace orv
{
namespace
{

std::string Repeated(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// Runs `work` on a thread with a small stack: a scan worker may have little more.
void OnSmallStack(const std::function<void()>& work)
{
    constexpr std::size_t kStack = 256 * 1024;
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, kStack), 0);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Parses, matches at the start, describes and destroys; returns the match length or -1.
long Exercise(const std::string& expression, const std::string& text, std::size_t* descriptionSize = nullptr)
{
    auto tree = CGrepParser().Parse(expression, GrepWholeWord::off);
    CGrepTextCursor cursor(text, 0, GrepCase::insensitive);
    const long length = tree->Match(cursor) ? static_cast<long>(cursor.Offset()) : -1;
    std::string description;
    tree->Describe(description);
    if (descriptionSize != nullptr)
        *descriptionSize = description.size();
    tree.reset();
    return length;
}

TEST(GrepLimits, LongChainsStayOffTheStack)
{
    const int n = 100000;
    OnSmallStack([&] {
        std::size_t described = 0;
        EXPECT_EQ(Exercise(Repeated("?", n), std::string(n, 'x'), &described), n);
        EXPECT_EQ(described, n * std::string("<AnyCharacter>").size() + (n - 1) * std::string(" then ").size());
        EXPECT_EQ(Exercise(Repeated("{a}", n), std::string(n - 1, 'a') + "b"), -1);
        EXPECT_EQ(Exercise(Repeated("*a", n / 10), std::string(n, 'a')), n / 10 * 2);
        EXPECT_EQ(Exercise("[" + Repeated("b|", n) + "a]", "a"), 1);
    });
}

TEST(GrepLimits, DeepestNestingFitsASmallStack)
{
    const int limit = CGrepParser::kMaxNesting;
    OnSmallStack([&] {
        EXPECT_EQ(Exercise(Repeated("{", limit) + "a" + Repeated("}", limit), "ab"), 1);
        EXPECT_EQ(Exercise(Repeated("[", limit) + "a" + Repeated("]", limit), "ab"), 1);
        EXPECT_EQ(Exercise(Repeated("^-", limit) + "a", "a"), 1); // an even count of negations
        EXPECT_EQ(Exercise(Repeated("^*", limit - 1) + "{*a}", "xxa"), 3);
        EXPECT_EQ(Exercise(Repeated("^?{x", limit / 2) + Repeated("}", limit / 2), "xxxy"), 3);
        EXPECT_EQ(ExpandedExpressionText(Repeated("^+", limit + 1) + "a"), "Error: Expression nested too deeply");
    });
}

// Found by fuzzing: a run of wildcards over a run of line feeds tried the
// same extensions again and again (exponential in the number of wildcards).
TEST(GrepLimits, NestedWildcardsOverLineFeedRunsDoNotExplode)
{
    const auto tree = CGrepParser().Parse(Repeated("*", 40) + ")" + Repeated("*", 20) + "\n\xc2*", GrepWholeWord::off);
    const std::string text = Repeated("\n", 150) + Repeated("x\n\n", 30);
    CGrepTextCursor cursor(text, 0, GrepCase::insensitive);
    int matches = 0;
    for (; !cursor.AtDocumentEnd(); cursor.Next())
    {
        const auto position = cursor.Mark();
        matches += tree->Match(cursor) ? 1 : 0;
        cursor.Rewind(position);
    }
    EXPECT_EQ(matches, 0);
}

// Without the memory of failed extensions this scan would take quadratic time.
TEST(GrepLimits, WildcardScanOfALongTextRemembersFailures)
{
    const auto tree = CGrepParser().Parse("*x*y", GrepWholeWord::off);
    const std::string text = std::string(1 << 20, 'a') + "x";
    CGrepTextCursor cursor(text, 0, GrepCase::sensitive);
    int matches = 0;
    for (; !cursor.AtDocumentEnd(); cursor.Next())
    {
        const auto position = cursor.Mark();
        matches += tree->Match(cursor) ? 1 : 0;
        cursor.Rewind(position);
    }
    EXPECT_EQ(matches, 0);
}

} // namespace
} // namespace orv
