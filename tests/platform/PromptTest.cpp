// Prompts: button layouts of the styles, the default answerer and the
// scripted prompt used by every question-flow test.
#include "platform/Prompt.h"
#include "tests/support/ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace orv
{
namespace
{

// Each case pairs a style with the button IDs expected in display order and the ID expected as
// default. The default flag counts from one, so MB_DEFBUTTON2 on OK/Cancel picks the second
// button, IDCANCEL, and MB_DEFBUTTON3 on Abort/Retry/Ignore picks IDIGNORE.
TEST(Prompt, StylesGiveButtonsAndDefaults)
{
    const struct
    {
        unsigned style;
        std::vector<int> buttons;
        int defaultButton;
    } cases[] = {
        {MB_OK | MB_ICONINFORMATION, {IDOK}, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE},
        {MB_YESNOCANCEL | MB_ICONQUESTION, {IDYES, IDNO, IDCANCEL}, IDYES},
        {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDNO}, // clamped to the last button
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY},
        {0xE, {IDOK}, IDOK},
    };
    for (const auto& c : cases)
    {
        // Streaming the style after each check prints which case failed.
        EXPECT_EQ(PromptButtons(c.style), c.buttons) << c.style;
        EXPECT_EQ(PromptDefaultButton(c.style), c.defaultButton) << c.style;
    }
    EXPECT_STREQ(PromptButtonName(IDNO), "No");
    // An ID that has no button name gives an empty string rather than a failure.
    EXPECT_STREQ(PromptButtonName(99), "");
}

TEST(Prompt, WithoutAnInstalledPromptTheDefaultButtonAnswers)
{
    // No prompt is installed here, so the style's default button answers: MB_DEFBUTTON2 on Yes/No
    // gives IDNO.
    EXPECT_EQ(Prompt("Save changes?", MB_YESNO | MB_DEFBUTTON2), IDNO);
}

TEST(ScriptedPrompt, RecordsQuestionsAndAnswersInOrder)
{
    // Answers are handed out in the order given, one per Prompt call; UnusedAnswers reaching 0
    // shows that both were consumed.
    CScriptedPrompt prompt{IDYES, IDCANCEL};
    EXPECT_EQ(Prompt("first", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(Prompt("second", MB_OKCANCEL), IDCANCEL);
    ASSERT_EQ(prompt.Questions().size(), 2u);
    EXPECT_EQ(prompt.Questions()[1].text, "second");
    EXPECT_EQ(prompt.Questions()[0].style, unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(prompt.UnusedAnswers(), 0u);
}

TEST(ScriptedPrompt, NestedPromptsRestoreTheOuterOne)
{
    CScriptedPrompt outer{IDOK};
    {
        // The inner scripted prompt answers while it lives. Once it leaves scope the outer one
        // answers again, and it has recorded only the question it saw itself.
        CScriptedPrompt inner{IDNO};
        EXPECT_EQ(Prompt("inner", MB_YESNO), IDNO);
    }
    EXPECT_EQ(Prompt("outer", MB_OK), IDOK);
    EXPECT_EQ(outer.Questions().size(), 1u);
}

TEST(ScriptedPromptDeathTest, AQuestionWithoutAnAnswerAbortsLoudly)
{
    // With no answers scripted and no onUnexpected handler set, the process is expected to abort
    // with a message quoting the question; the regex escapes the parentheses and the question
    // mark.
    EXPECT_DEATH(
        {
            CScriptedPrompt prompt;
            (void)Prompt("Overwrite the file?", MB_YESNO);
        },
        "unexpected prompt \\(no scripted answer left\\): Overwrite the file\\?");
}

TEST(ScriptedPrompt, AnUnexpectedQuestionCanBeReportedInstead)
{
    CScriptedPrompt prompt;
    std::string seen;
    // With a handler set, an unscripted question is passed to it and the style's default button
    // answers instead, here IDCANCEL from MB_DEFBUTTON2.
    prompt.onUnexpected = [&](const std::string& text) { seen = text; };
    EXPECT_EQ(Prompt("Really?", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_EQ(seen, "Really?");
}

} // namespace
} // namespace orv
