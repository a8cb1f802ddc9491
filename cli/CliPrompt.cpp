// Terminal and policy answers for orvane-cli's questions.
#include "cli/CliPrompt.h"
#include "platform/Text.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <unistd.h>

namespace orv::cli
{
namespace
{

// The buttons a policy takes, in order of preference.
constexpr int kYesButtons[] = {IDYES, IDOK, IDRETRY};
constexpr int kNoButtons[] = {IDNO, IDCANCEL, IDABORT};

int PolicyAnswer(AnswerPolicy policy, unsigned style)
{
    const auto buttons = PromptButtons(style);
    if (policy != answerDefault)
    {
        const auto& preferred = policy == answerYes ? kYesButtons : kNoButtons;
        for (int id : preferred)
            if (std::find(buttons.begin(), buttons.end(), id) != buttons.end())
                return id;
    }
    return PromptDefaultButton(style);
}

// Messages often hold "path\n\ntext"; the log keeps each question on one line.
std::string OneLine(const std::string& text)
{
    std::string line;
    bool inBreak = false;
    for (char c : text)
    {
        const bool isBreak = c == '\n' || c == '\r';
        if (isBreak && !inBreak)
            line += ' ';
        else if (!isBreak)
            line += c;
        inBreak = isBreak;
    }
    return line;
}

} // namespace

void AddAnswerOption(CLI::App& app, AnswerPolicy& policy)
{
    static const std::map<std::string, AnswerPolicy> names{
        {"yes", answerYes}, {"no", answerNo}, {"default", answerDefault}};
    app.add_option_function<std::string>(
           "--answer", [&policy](const std::string& name) { policy = names.at(name); },
           "How questions are answered when stdin or stderr is not a terminal: yes, no or default (the "
           "question's default button); each question and answer is logged to stderr")
        ->transform(CLI::IsMember({"yes", "no", "default"}, CLI::ignore_case).description(""))
        ->type_name("yes|no|default")
        ->default_str("default");
}

CCliPrompt::CCliPrompt(AnswerPolicy policy, bool interactive, std::istream& in, std::ostream& err)
    : m_policy(policy), m_interactive(interactive), m_in(in), m_err(err)
{
}

CCliPrompt::CCliPrompt(AnswerPolicy policy)
    : CCliPrompt(policy, ::isatty(STDIN_FILENO) && ::isatty(STDERR_FILENO), std::cin, std::cerr)
{
}

int CCliPrompt::Prompt(const std::string& text, unsigned style)
{
    if (m_interactive)
        return Ask(text, style);
    const int answer = PolicyAnswer(m_policy, style);
    m_err << "orvane-cli: question: " << OneLine(text) << " -> " << PromptButtonName(answer) << std::endl;
    return answer;
}

int CCliPrompt::Ask(const std::string& text, unsigned style)
{
    const auto buttons = PromptButtons(style);
    const int fallback = PromptDefaultButton(style);
    std::string choices;
    for (int id : buttons)
        choices +=
            std::string(choices.empty() ? "" : "/") + "[" + PromptButtonName(id)[0] + "]" + (PromptButtonName(id) + 1);
    for (;;)
    {
        m_err << text << "\n" << choices << " (default " << PromptButtonName(fallback) << "): " << std::flush;
        std::string reply;
        if (!std::getline(m_in, reply))
        {
            m_err << '\n';
            return fallback; // end of input: nobody is left to ask
        }
        reply.erase(0, reply.find_first_not_of(" \t"));
        reply.erase(reply.find_last_not_of(" \t\r") + 1);
        if (reply.empty())
            return fallback;
        for (int id : buttons)
            if (StartsWithNoCase(PromptButtonName(id), reply))
                return id;
    }
}

} // namespace orv::cli
