// The scripted prompt used by tests.
#include "platform/ScriptedPrompt.h"

#include <cstdlib>
#include <iostream>

namespace orv
{

// Makes this the current prompt and keeps the one it replaced for the destructor to restore, so
// instances must be destroyed in reverse order of creation.
CScriptedPrompt::CScriptedPrompt(std::initializer_list<int> answers)
    : m_answers(answers), m_previous(SetCurrentPrompt(this))
{
}

CScriptedPrompt::~CScriptedPrompt()
{
    SetCurrentPrompt(m_previous);
}

int CScriptedPrompt::Prompt(const std::string& text, unsigned style)
{
    m_questions.push_back({text, style});
    // Once the answers run out, onUnexpected is told and the style's default button is returned;
    // with no handler set, the process aborts.
    if (m_answers.empty())
    {
        if (onUnexpected)
        {
            onUnexpected(text);
            return PromptDefaultButton(style);
        }
        std::cerr << "unexpected prompt (no scripted answer left): " << text << std::endl;
        std::abort();
    }
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

} // namespace orv
