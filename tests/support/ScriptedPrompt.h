// A prompt for tests: records every question and answers from a queue. A
// question with no answer left is a test failure that nothing can swallow.
#pragma once

#include "platform/Prompt.h"

#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace orv
{

class CScriptedPrompt : public IPrompt
{
public:
    struct Question
    {
        std::string text;
        unsigned style;
    };

    // Installs itself as the current prompt for its lifetime.
    explicit CScriptedPrompt(std::initializer_list<int> answers = {})
        : m_answers(answers), m_previous(SetCurrentPrompt(this))
    {
    }
    ~CScriptedPrompt() override { SetCurrentPrompt(m_previous); }
    CScriptedPrompt(const CScriptedPrompt&) = delete;
    CScriptedPrompt& operator=(const CScriptedPrompt&) = delete;

    void Answer(int id) { m_answers.push_back(id); }
    int Prompt(const std::string& text, unsigned style) override
    {
        m_questions.push_back({text, style});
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

    [[nodiscard]] const std::vector<Question>& Questions() const { return m_questions; }
    [[nodiscard]] size_t UnusedAnswers() const { return m_answers.size(); }

    // Called for a question with an empty queue; the default prints the text
    // to stderr and aborts the test program.
    std::function<void(const std::string& text)> onUnexpected;

private:
    std::deque<int> m_answers;
    std::vector<Question> m_questions;
    IPrompt* m_previous;
};

} // namespace orv
