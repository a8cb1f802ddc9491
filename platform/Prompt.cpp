// The current prompt and the button layout of each message-box style.
#include "platform/Prompt.h"

#include <algorithm>
#include <atomic>

namespace orv
{
namespace
{

// The buttons of each MB_ type value, in display order.
const std::vector<int> kButtons[] = {
    {IDOK}, {IDOK, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO}, {IDRETRY, IDCANCEL},
};

constexpr const char* kButtonNames[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};

// Without a user interface every question takes its default button.
class CDefaultPrompt : public IPrompt
{
public:
    int Prompt(const std::string&, unsigned style) override { return PromptDefaultButton(style); }
};

CDefaultPrompt g_defaultPrompt;
std::atomic<IPrompt*> g_current{nullptr};

} // namespace

std::vector<int> PromptButtons(unsigned style)
{
    const unsigned type = style & MB_TYPEMASK;
    return type < std::size(kButtons) ? kButtons[type] : kButtons[MB_OK];
}

int PromptDefaultButton(unsigned style)
{
    const auto buttons = PromptButtons(style);
    const size_t index = std::min<size_t>((style & MB_DEFMASK) >> 8, buttons.size() - 1);
    return buttons[index];
}

const char* PromptButtonName(int id)
{
    return id > 0 && id < int(std::size(kButtonNames)) ? kButtonNames[id] : "";
}

IPrompt* SetCurrentPrompt(IPrompt* prompt)
{
    return g_current.exchange(prompt);
}

int Prompt(const std::string& text, unsigned style)
{
    IPrompt* current = g_current.load();
    return (current ? *current : static_cast<IPrompt&>(g_defaultPrompt)).Prompt(text, style);
}

} // namespace orv
