// The script host: late-bound objects as script values, global members,
// constants, Enumerator, and errors shown through OnScriptError.
#include "reports/ScriptHost.h"

#include "tests/reports/ScriptTestObjects.h"
#include "tests/support/ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace orv
{
namespace
{

using test::CTestApp;

struct ScriptHostTest : ::testing::Test
{
    ComPtr<CTestApp> app = MakeComObject<CTestApp>();

    // Loads script into a new host and calls Main(app) (or Main() without).
    void Run(std::string_view script, std::chrono::milliseconds limit = kDefaultScriptTimeLimit)
    {
        // Load gives the application as the global object and the type library for constants, and
        // Invoke passes the same application as Main's argument, so Name and a.Name reach the same
        // object.
        CScriptHost host(limit);
        host.Load(script, ComPtr<IDispatch>(app), &test::TestTypeLib());
        host.Invoke("Main", Variant(ComPtr<IDispatch>(app)));
    }
};

TEST_F(ScriptHostTest, ObjectsReadLikeScriptObjects)
{
    // a.Items(3) calls the collection like Item; moveFirst restarts the Enumerator; testBig &
    // 0x1000 is 0xF000 & 0x1000 = 4096; a missing member reads as undefined rather than raising an
    // error.
    Run(R"(
function Main(a) {
    Record(Name + "|" + a.Name + "|" + Application.Name);
    Record(a.Items.Count + "|" + a.Items.Item(2) + "|" + a.Items(3));
    var e = new Enumerator(Items), seen = "";
    for (; !e.atEnd(); e.moveNext()) seen += e.item();
    e.moveFirst();
    Record(seen + "|" + e.item() + "|" + testOne + "|" + (testBig & 0x1000));
    Record(typeof a.NoSuchMember + "|" + (Items.Item(1) === "a"));
}
)");
    EXPECT_EQ(app->recorded,
              (std::vector<std::string>{"Tester|Tester|Tester", "3|b|c", "abc|a|1|4096", "undefined|true"}));
}

TEST_F(ScriptHostTest, CallFailuresReachTheScriptAsErrors)
{
    // The thrown error carries its text as the description; the expected number 80041388 is
    // 0x80040000 plus 5000 (0x1388). Item(9) on three items gives E_INVALIDARG as the error
    // number.
    Run(R"(
function Main(a) {
    try { var x = a.Fail; } catch (e) { Record(e.description + "|" + (e.number >>> 0).toString(16)); }
    try { a.Items.Item(9); } catch (e) { Record("bad index " + e.number); }
}
)");
    ASSERT_EQ(app->recorded.size(), 2u);
    EXPECT_EQ(app->recorded[0], "Report has not been started|80041388");
    EXPECT_EQ(app->recorded[1], "bad index " + std::to_string(int32_t(E_INVALIDARG)));
}

TEST_F(ScriptHostTest, ErrorsAreShownWithTheirLineAndStopTheRun)
{
    struct Case
    {
        const char* script;
        const char* expectedText;
    };
    // Syntax positions count characters from 1, and é counts as one: in "  var = 3;" the '=' is
    // character 7, and in the second script the quote opening 'abc is character 15. Runtime errors
    // report position 0.
    const Case cases[] = {
        // A syntax error's position is the offending token's character in its line.
        {"function Main(a) {\n  Record('x');\n  var = 3;\n}\n",
         "OnScriptError: SyntaxError: invalid variable declaration\r\nLine: 3\r\nPosition: 7"},
        {"function Main(a) {\n  Record('\xC3\xA9', 'abc);\n}\n",
         "OnScriptError: SyntaxError: unterminated string\r\nLine: 2\r\nPosition: 15"},
        {"function Main(a) {\n\n  Record(a.Fail);\n}\n",
         "OnScriptError: Report has not been started\r\nLine: 3\r\nPosition: 0"},
        {"function Main(a) {\n  undefinedFunction();\n}\n",
         "OnScriptError: ReferenceError: identifier 'undefinedFunction' undefined\r\nLine: 2\r\nPosition: 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        CScriptedPrompt prompt{IDOK};
        try
        {
            Run(c.script);
            ADD_FAILURE() << "no error";
        }
        catch (const CScriptError& error)
        {
            // The error has already been shown to the user, so callers must not show it again.
            EXPECT_TRUE(error.ShownToUser());
        }
        ASSERT_EQ(prompt.Questions().size(), 1u);
        EXPECT_EQ(prompt.Questions()[0].text, c.expectedText);
        // None of the cases reach Record: syntax errors stop the script before it runs, and a.Fail
        // throws before Record is called.
        EXPECT_TRUE(app->recorded.empty());
    }
}

TEST_F(ScriptHostTest, AScriptThatNeverEndsIsStopped)
{
    // The second script catches the timeout error and loops on.
    for (const char* script : {"function Main(a) { while (true) {} }",
                               "function Main(a) { for (;;) { try { while (true) {} } catch (e) {} } }"})
    {
        SCOPED_TRACE(script);
        CScriptedPrompt prompt{IDOK};
        // With a 300 ms limit the message says "0 seconds", since the limit is given in whole
        // seconds.
        EXPECT_THROW(Run(script, std::chrono::milliseconds(300)), CScriptError);
        ASSERT_EQ(prompt.Questions().size(), 1u);
        EXPECT_NE(prompt.Questions()[0].text.find("ran for more than 0 seconds and was stopped"), std::string::npos);
    }
}

TEST_F(ScriptHostTest, AMissingFunctionFailsWithoutAMessage)
{
    CScriptHost host;
    // The host has no global object and no type library here.
    host.Load("var x = 1;", nullptr, nullptr);
    try
    {
        host.Invoke("Nothing", std::nullopt);
        FAIL();
    }
    catch (const CScriptError& error)
    {
        // A missing function raises an error without showing it, unlike the errors raised while
        // the script runs.
        EXPECT_FALSE(error.ShownToUser());
        EXPECT_STREQ(error.what(), "The script has no function named Nothing");
    }
}

} // namespace
} // namespace orv
