// User prompts: every message box of the program goes through the current
// IPrompt (Qt dialog, terminal/policy in orvane-cli, scripted fake in tests).
#pragma once

#include <string>
#include <vector>

namespace orv
{

enum PromptStyle : unsigned
{
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,

    MB_ICONHAND = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_ICONERROR = MB_ICONHAND,
    MB_ICONSTOP = MB_ICONHAND,
    MB_ICONWARNING = MB_ICONEXCLAMATION,
    MB_ICONINFORMATION = MB_ICONASTERISK,
    MB_ICONMASK = 0xF0,

    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
};

enum PromptAnswer : int
{
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

class IPrompt
{
public:
    virtual ~IPrompt() = default;
    // Shows text with the buttons and icon of style; returns the button's id.
    virtual int Prompt(const std::string& text, unsigned style) = 0;
};

// Asks through the current prompt.
int Prompt(const std::string& text, unsigned style = MB_OK);

// Installs prompt as current (null restores the default, which answers every
// question with its default button) and returns the previous one.
IPrompt* SetCurrentPrompt(IPrompt* prompt);

// Installs a prompt for a scope.
class CPromptScope
{
public:
    explicit CPromptScope(IPrompt& prompt) : m_previous(SetCurrentPrompt(&prompt)) {}
    ~CPromptScope() { SetCurrentPrompt(m_previous); }
    CPromptScope(const CPromptScope&) = delete;
    CPromptScope& operator=(const CPromptScope&) = delete;

private:
    IPrompt* m_previous;
};

// The buttons of a style in display order, e.g. {IDYES, IDNO} for MB_YESNO.
[[nodiscard]] std::vector<int> PromptButtons(unsigned style);
// The default button's id (MB_DEFBUTTONn, clamped to the buttons present).
[[nodiscard]] int PromptDefaultButton(unsigned style);
// "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"; "" for others.
[[nodiscard]] const char* PromptButtonName(int id);

} // namespace orv
