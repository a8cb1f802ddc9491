// orvane-cli's answer to the program's questions: asks on the terminal when
// stdin and stderr are terminals, otherwise answers by the --answer policy and
// logs "orvane-cli: question: <text> -> <answer>" to stderr. A choice that a
// scan's set-up asks, with nobody to ask and no --answer given, ends the run:
// its default answer may scan with less than was asked for.
#pragma once

#include "platform/Prompt.h"

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>

namespace orv::cli
{

enum AnswerPolicy
{
    answerUnset,   // no --answer: the default button, but set-up choices end the run
    answerDefault, // the question's default button
    answerYes,     // the affirmative button: Yes, else OK, else Retry
    answerNo,      // the negative button: No, else Cancel, else Abort
};

// Declares the global --answer option, stored into policy.
void AddAnswerOption(CLI::App& app, AnswerPolicy& policy);

// While one lives, questions are part of a scan's set-up.
class CSetupQuestions
{
public:
    CSetupQuestions();
    ~CSetupQuestions();
    CSetupQuestions(const CSetupQuestions&) = delete;
    CSetupQuestions& operator=(const CSetupQuestions&) = delete;
};

class CCliPrompt : public IPrompt
{
public:
    // interactive: ask on in/err instead of applying the policy.
    CCliPrompt(AnswerPolicy policy, bool interactive, std::istream& in, std::ostream& err);
    // For main: the standard streams, interactive when stdin and stderr are terminals.
    explicit CCliPrompt(AnswerPolicy policy);

    int Prompt(const std::string& text, unsigned style) override;

private:
    int Ask(const std::string& text, unsigned style);

    AnswerPolicy m_policy;
    bool m_interactive;
    std::istream& m_in;
    std::ostream& m_err;
};

} // namespace orv::cli
