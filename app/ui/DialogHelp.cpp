// Dialog help and the table of controls explained by the help pages.
#include "app/ui/DialogHelp.h"

#include "app/HelpFiles.h"
#include "app/ui/HelpWindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QShortcut>
#include <QWhatsThis>

#include <span>
#include <string_view>

namespace orv::ui
{
namespace
{

// A control of a dialog (by object name) and the id of its text in the page.
struct SControlHelp
{
    // An object name looked up with findChildren, so every child widget carrying that name gets
    // the text.
    const char* control;
    // The id of the element in the help page whose text becomes the What's This text.
    const char* id;
};

// Links a dialog topic (page and anchor) to its controls; ControlsOf and MissingHelpTexts both
// walk these.
struct SDialogHelp
{
    const char* topic;
    std::span<const SControlHelp> controls;
};

// The names action0 to action4 and dontShow are the ones the Getting Started dialog gives its
// radio buttons and check box.
constexpr SControlHelp kGettingStarted[] = {
    {"action0", "getting-started-wizard"},         {"action1", "getting-started-blank-scanset"},
    {"action2", "getting-started-blank-tokenset"}, {"action3", "getting-started-open"},
    {"action4", "getting-started-overview"},       {"dontShow", "getting-started-dont-show"},
};
constexpr SControlHelp kScanSetProperties[] = {
    {"author", "author"},
    {"comment", "comment"},
    {"tokenSets", "tokensets"},
    {"browse", "tokensets-browse"},
};
constexpr SControlHelp kScanSettings[] = {
    {"scanType", "scan-type"},      {"option1", "remove-obstructed"}, {"option2", "hide-unknown"},
    {"option4", "pre-scan-only"},   {"option8", "show-tagged"},       {"tokenSets", "tokensets"},
    {"browse", "tokensets-browse"},
};
constexpr SControlHelp kItemProperties[] = {
    {"path", "item-path"},
    {"browse", "item-browse"},
    {"recursive", "item-recursive"},
};
constexpr SControlHelp kInsertItem[] = {{"classes", "item-kinds"}};
// Several controls share one id, such as the two wizard-start-now buttons, so a single page
// element explains each of them.
constexpr SControlHelp kScanWizard[] = {
    {"kindFile", "wizard-item-kind"}, {"kindFolder", "wizard-item-kind"}, {"path", "wizard-path"},
    {"browseItem", "wizard-path"},    {"recurse", "wizard-recurse"},      {"tokenSets", "wizard-tokensets"},
    {"browse", "tokensets-browse"},   {"startYes", "wizard-start-now"},   {"startNo", "wizard-start-now"},
};
constexpr SControlHelp kTokenProperties[] = {
    {"name", "token-name"},
    {"expression", "token-expression"},
    {"excludeExpression", "token-exclude"},
    {"alertLevel", "token-alert-level"},
    {"scanType1", "token-scan-types"},
    {"scanType2", "token-scan-types"},
    {"scanType4", "token-scan-types"},
    {"flag1", "token-case-sensitive"},
    {"flag2", "token-whole-word"},
    {"flag4", "token-prevent-obstruction"},
    {"comment", "token-comment"},
};
constexpr SControlHelp kTokenSetProperties[] = {
    {"author", "tokenset-author"},
    {"comment", "tokenset-comment"},
    {"allFileTypes", "tokenset-all-file-types"},
    {"selectedFileTypes", "tokenset-selected-file-types"},
    {"fileTypes", "tokenset-selected-file-types"},
};
constexpr SControlHelp kResultInformation[] = {
    {"file", "result-file"},         {"alertLevel", "result-alert-level"},
    {"start", "result-start"},       {"end", "result-end"},
    {"text", "result-text"},         {"description", "result-description"},
    {"tokenSet", "result-tokenset"},
};

constexpr SControlHelp kOptions[] = {
    {"showGettingStarted", "show-getting-started"},
    {"recursiveResults", "recursive-results"},
    {"showFinishedMessage", "show-finished-message"},
    {"rescanOnSave", "rescan-on-save"},
    {"autoSaveTokenFiles", "auto-save-tokensets"},
    {"defaultTabSize", "default-tab-size"},
    {"fileTypes", "file-type-list"},
    {"ignoreFileTypes", "ignore-file-types"},
    {"tokenFilePath", "token-file-path-field"},
};

// A topic missing from this table gets no control texts, and MissingHelpTexts checks only the
// topics listed here.
constexpr SDialogHelp kDialogs[] = {
    {kHelpGettingStarted, kGettingStarted},
    {kHelpScanSetProperties, kScanSetProperties},
    {kHelpScanSettings, kScanSettings},
    {kHelpItemProperties, kItemProperties},
    {kHelpScanWizard, kScanWizard},
    {kHelpTokenProperties, kTokenProperties},
    {kHelpTokenSetProperties, kTokenSetProperties},
    {kHelpResultInformation, kResultInformation},
    {kHelpInsertItem, kInsertItem},
    {kHelpOptions, kOptions},
};

// Matches the full topic string, anchor included, so "scanset/main.htm#wizard" and
// "scanset/main.htm#scan-items" find different tables. An unknown topic gives an empty span.
std::span<const SControlHelp> ControlsOf(std::string_view topic)
{
    for (const SDialogHelp& dialog : kDialogs)
        if (topic == dialog.topic)
            return dialog.controls;
    return {};
}

// The page of the topic; empty when it cannot be read.
std::string ReadHelpPage(std::string_view topic)
{
    const std::filesystem::path folder = FindHelpFolder(QApplication::applicationDirPath().toStdString());
    QFile page(QString::fromStdString((folder / SplitHelpTopic(topic).page).string()));
    // Checking the folder before opening keeps a missing help folder from opening the bare page
    // name relative to the working directory.
    if (folder.empty() || !page.open(QIODevice::ReadOnly))
        return {};
    return page.readAll().toStdString();
}

void SetWhatsThisTexts(QWidget& dialog, std::string_view topic)
{
    const std::span<const SControlHelp> controls = ControlsOf(topic);
    // A dialog without a table returns before any page is read.
    if (controls.empty())
        return;
    const std::string html = ReadHelpPage(topic);
    // A control name absent from the dialog matches nothing and is skipped.
    for (const SControlHelp& entry : controls)
        for (QWidget* control : dialog.findChildren<QWidget*>(entry.control))
            control->setWhatsThis(QString::fromStdString(HelpElementText(html, entry.id)));
}

// Shift+F1: the focused control's text when it has one, otherwise the
// What's This mode, in which a click on a control shows its text.
void ExplainControl(QWidget& dialog)
{
    QWidget* focus = dialog.focusWidget();
    // Only a focused control with nonempty text gets the popup at its centre. Otherwise What's
    // This mode starts, and the next click picks the control.
    if (focus && !focus->whatsThis().isEmpty())
        QWhatsThis::showText(focus->mapToGlobal(focus->rect().center()), focus->whatsThis(), focus);
    else
        QWhatsThis::enterWhatsThisMode();
}

} // namespace

std::vector<std::string> MissingHelpTexts()
{
    std::vector<std::string> missing;
    for (const SDialogHelp& dialog : kDialogs)
    {
        const SHelpTopic topic = SplitHelpTopic(dialog.topic);
        const std::string html = ReadHelpPage(dialog.topic);
        // The topic's own anchor is checked along with its control ids; an empty id, such as an
        // empty anchor, is skipped.
        std::vector<std::string> ids{topic.anchor};
        for (const SControlHelp& control : dialog.controls)
            ids.emplace_back(control.id);
        // Ids are not deduplicated, so a missing id used by two controls, like wizard-path, is
        // reported twice.
        for (const std::string& id : ids)
            if (!id.empty() && HelpElementText(html, id).empty())
                missing.push_back(topic.page + "#" + id);
    }
    return missing;
}

void MakeWhatsThisButton(QAbstractButton& button)
{
    button.setText("?");
    button.setObjectName("whatsThis");
    button.setToolTip("What's This?");
    // The width is half again the hint's height; for example, a hint 24 pixels high gives a
    // 36-pixel button.
    button.setFixedWidth(button.sizeHint().height() * 3 / 2);
    QObject::connect(&button, &QAbstractButton::clicked, [] { QWhatsThis::enterWhatsThisMode(); });
}

void InstallDialogHelp(QWidget& dialog, const char* topic)
{
    // The topic is copied into a std::string so the F1 lambda does not depend on the caller's
    // pointer outliving this call.
    const std::string page = topic;
    // Both shortcuts are children of the dialog and use it as the connection context, so they and
    // their lambdas go away with it.
    auto* help = new QShortcut(QKeySequence::HelpContents, &dialog);
    QObject::connect(help, &QShortcut::activated, &dialog, [&dialog, page] { CHelpWindow::ShowTopic(page, &dialog); });
    auto* explain = new QShortcut(QKeySequence::WhatsThis, &dialog);
    QObject::connect(explain, &QShortcut::activated, &dialog, [&dialog] { ExplainControl(dialog); });
    // Only the first button box found gets the "?" button. It is added in the help role with an
    // empty label, which MakeWhatsThisButton then fills.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        MakeWhatsThisButton(*buttons->addButton(QString(), QDialogButtonBox::HelpRole));
    // Runs last, once the controls named by the tables exist. The "?" button's own name,
    // whatsThis, appears in no table.
    SetWhatsThisTexts(dialog, topic);
}

} // namespace orv::ui
