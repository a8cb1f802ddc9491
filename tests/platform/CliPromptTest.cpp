// orvane-cli's prompt: policy answers with their log line, terminal dialogue,
// and the --answer option.
#include "cli/CliPrompt.h"
#include "cli/Command.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orv::cli
{
namespace
{

// Each case sends the same message and checks two things: the button returned, and the log line.
// In that line the "\r\n" and lone "\r" breaks become "\n", and the line ends with " -> " plus the
// chosen button's name.
TEST(CliPrompt, PolicyAnswersAndLogsEachQuestion)
{
    const struct
    {
        // answerDefault takes the style's default button, so MB_YESNO | MB_DEFBUTTON2 gives No.
        // answerYes and answerNo map onto whatever buttons the style offers, e.g. Retry for
        // abort/retry/ignore and Cancel for OK/Cancel.
        AnswerPolicy policy;
        unsigned style;
        int answer;
        // Button name expected in the log after " -> ".
        const char* name;
    } cases[] = {
        {answerDefault, MB_YESNO | MB_DEFBUTTON2, IDNO, "No"},
        {answerUnset, MB_YESNO | MB_DEFBUTTON2, IDNO, "No"}, // outside a scan's set-up
        {answerYes, MB_YESNO | MB_DEFBUTTON2, IDYES, "Yes"},
        {answerYes, MB_OKCANCEL, IDOK, "OK"},
        {answerNo, MB_OKCANCEL, IDCANCEL, "Cancel"},
        {answerNo, MB_YESNOCANCEL, IDNO, "No"},
        {answerYes, MB_ABORTRETRYIGNORE, IDRETRY, "Retry"},
        {answerNo, MB_OK | MB_ICONSTOP, IDOK, "OK"}, // nothing to refuse
    };
    for (const auto& c : cases)
    {
        std::istringstream in;
        std::ostringstream err;
        // With the terminal flag false, the input stream stays empty and the policy alone decides
        // the answer.
        CCliPrompt prompt(c.policy, false, in, err);
        EXPECT_EQ(prompt.Prompt("/src/a.c\r\n\r\nThe file has changed.\rSave?", c.style), c.answer);
        EXPECT_EQ(err.str(),
                  std::string("orvane-cli: question: /src/a.c\n\nThe file has changed.\nSave? -> ") + c.name + "\n");
    }
}

// While set-up questions are in force, answerUnset on a style with a choice throws InputError. The
// bare question is logged first, with no answer. A plain MB_OK notice still returns.
TEST(CliPrompt, SetUpChoicesWithoutAnAnswerEndTheRun)
{
    const struct
    {
        AnswerPolicy policy;
        unsigned style;
        bool ends;
    } cases[] = {
        {answerUnset, MB_YESNO, true},    {answerUnset, MB_OKCANCEL, true},
        {answerUnset, MB_OK, false}, // a notice offers no choice
        {answerDefault, MB_YESNO, false}, {answerYes, MB_YESNO, false},
        {answerNo, MB_YESNO, false},
    };
    for (const auto& c : cases)
    {
        std::istringstream in;
        std::ostringstream err;
        CCliPrompt prompt(c.policy, false, in, err);
        // Kept alive across Prompt. In the first test there is no such object, and answerUnset
        // falls back to the default button.
        CSetupQuestions setUp;
        if (c.ends)
        {
            EXPECT_THROW(prompt.Prompt("Continue?", c.style), InputError);
            EXPECT_EQ(err.str(), "orvane-cli: question: Continue?\n");
        }
        else
            EXPECT_NO_THROW(prompt.Prompt("Continue?", c.style));
    }
}

// With the terminal flag true, typed input wins over the answerYes policy. The cases cover a
// letter, a name in capitals, padding spaces, and an empty line (default No, from MB_DEFBUTTON2).
// They also cover an unknown word followed by a valid one, and end of input, which also yields the
// default.
TEST(CliPrompt, TerminalDialogueAcceptsNamesLettersAndTheDefault)
{
    const struct
    {
        const char* typed;
        int answer;
    } cases[] = {
        {"y\n", IDYES}, {"NO\n", IDNO}, {" c \n", IDCANCEL}, {"\n", IDNO}, {"maybe\nyes\n", IDYES}, {"", IDNO},
    };
    for (const auto& c : cases)
    {
        std::istringstream in(c.typed);
        std::ostringstream err;
        CCliPrompt prompt(answerYes, true, in, err);
        EXPECT_EQ(prompt.Prompt("Save changes?", MB_YESNOCANCEL | MB_DEFBUTTON2), c.answer) << c.typed;
        // Only checks that the question, then the button menu naming the default, appears
        // somewhere in the error stream.
        EXPECT_NE(err.str().find("Save changes?\n[Y]es/[N]o/[C]ancel (default No): "), std::string::npos);
    }
}

// Policy words are matched without regard to case ("NO"). A word outside the policies makes
// parsing throw CLI::ValidationError.
TEST(CliPrompt, AnswerOptionAcceptsOnlyThePolicies)
{
    for (const auto& [text, expected] : {std::pair{"yes", answerYes}, {"NO", answerNo}, {"default", answerDefault}})
    {
        CLI::App app;
        AnswerPolicy policy = answerDefault;
        AddAnswerOption(app, policy);
        const char* argv[] = {"orvane-cli", "--answer", text};
        EXPECT_NO_THROW(app.parse(3, argv));
        EXPECT_EQ(policy, expected);
    }
    CLI::App app;
    AnswerPolicy policy = answerDefault;
    AddAnswerOption(app, policy);
    const char* argv[] = {"orvane-cli", "--answer", "sometimes"};
    EXPECT_THROW(app.parse(3, argv), CLI::ValidationError);
}

} // namespace
} // namespace orv::cli
