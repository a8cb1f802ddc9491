// Terminal and policy answers for orvane-cli's questions.
#include "cli/CliPrompt.h"
#include "platform/Text.h"

#include "cli/Command.h"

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
    if (policy == answerYes || policy == answerNo)
    {
        const auto& preferred = policy == answerYes ? kYesButtons : kNoButtons;
        for (int id : preferred)
            if (std::find(buttons.begin(), buttons.end(), id) != buttons.end())
                return id;
    }
    return PromptDefaultButton(style);
}

int g_setupDepth = 0;

// The question as its lines show it: CR LF and lone CRs become line feeds.
std::string WithLineFeeds(const std::string& text)
{
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\r')
            lines += text[i];
        else if (i + 1 == text.size() || text[i + 1] != '\n')
            lines += '\n';
    return lines;
}

} // namespace

void AddAnswerOption(CLI::App& app, AnswerPolicy& policy)
{
    static const std::map<std::string, AnswerPolicy> names{
        {"yes", answerYes}, {"no", answerNo}, {"default", answerDefault}};
    app.add_option_function<std::string>(
           "--answer", [&policy](const std::string& name) { policy = names.at(name); },
           "How questions are answered when stdin or stderr is not a terminal: yes, no or default (the "
           "question's default button); each question and answer is logged to stderr. Without it, a "
           "question of a scan's set-up (such as a missing TokenSet) ends the run with exit status 2")
        ->transform(CLI::IsMember({"yes", "no", "default"}, CLI::ignore_case).description(""))
        ->type_name("yes|no|default");
}

CSetupQuestions::CSetupQuestions()
{
    ++g_setupDepth;
}

CSetupQuestions::~CSetupQuestions()
{
    --g_setupDepth;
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
    m_err << "orvane-cli: question: " << WithLineFeeds(text);
    if (m_policy == answerUnset && g_setupDepth > 0 && PromptButtons(style).size() > 1)
    {
        m_err << std::endl;
        throw InputError("no terminal to answer the question above and no --answer given: the scan does not "
                         "start (--answer yes continues anyway)");
    }
    const int answer = PolicyAnswer(m_policy, style);
    m_err << " -> " << PromptButtonName(answer) << std::endl;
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
