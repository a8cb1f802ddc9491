// Help for dialogs: F1 shows the dialog's help topic; Shift+F1 and the "?"
// button explain a control with its What's This text, which the help pages
// hold under the control's id.
#pragma once

#include <string>
#include <vector>

class QAbstractButton;
class QWidget;

namespace orv::ui
{

// Dialog topics, relative to the help folder.
inline constexpr const char* kHelpGettingStarted = "index.htm#getting-started";
inline constexpr const char* kHelpScanSetProperties = "scanset/main.htm#scanset-properties";
inline constexpr const char* kHelpScanSettings = "scanset/main.htm#scan-settings";
inline constexpr const char* kHelpItemProperties = "scanset/main.htm#item-properties";
inline constexpr const char* kHelpInsertItem = "scanset/main.htm#scan-items";
inline constexpr const char* kHelpScanWizard = "scanset/main.htm#wizard";
inline constexpr const char* kHelpTokenProperties = "tokenset/main.htm#token-properties";
inline constexpr const char* kHelpTokenSetProperties = "tokenset/main.htm#tokenset-properties";
inline constexpr const char* kHelpResultInformation = "results/main.htm#result-information";
inline constexpr const char* kHelpOptions = "options.htm";

// Installs F1 and Shift+F1 on the dialog, adds "?" to its button box (when it
// has one) and gives its named controls their What's This texts. Call once
// its controls exist.
void InstallDialogHelp(QWidget& dialog, const char* topic);

// "page#id" of every dialog topic and control text that the help pages lack.
[[nodiscard]] std::vector<std::string> MissingHelpTexts();

// Makes the button the "?" that starts the What's This mode.
void MakeWhatsThisButton(QAbstractButton& button);

} // namespace orv::ui
