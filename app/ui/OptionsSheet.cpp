// The Options sheet: its pages, the range check they share, and taking the
// copies over into the application.
#include "app/ui/OptionsSheet.h"

#include "app/ui/DialogHelp.h"
#include "app/ui/OptionsDirectoriesPage.h"
#include "app/ui/OptionsFileTypesPage.h"
#include "app/ui/OptionsFormatPage.h"
#include "app/ui/OptionsGeneralPage.h"
#include "app/ui/OptionsReportPage.h"
#include "platform/Prompt.h"
#include "platform/StringTable.h"

#include <QSpinBox>

namespace orv::ui
{
namespace
{

constexpr QSize kSheetSize(560, 480);
const char* const kRangeMessage = "Please enter an integer between %i and %i.";

} // namespace

// The colour scheme is copied only when the application has one, so options.scheme can stay empty;
// the result of CreateCopy is not checked. The fonts are not read from the application but taken
// from the caller.
SOptionsCopy CopyOptions(const CApplication& app, const std::array<QFont, appFontCount>& fonts)
{
    SOptionsCopy options;
    options.settings = app.Settings();
    options.tokenFilePath = app.TokenFilePath();
    options.fileTypes = app.FileTypes().Types();
    options.typesToExclude = app.FileTypes().TypesToExclude();
    if (app.ColorScheme())
        (void)app.ColorScheme()->CreateCopy(options.scheme.ReleaseAndGetAddressOf());
    options.fonts = fonts;
    return options;
}

// File types are assigned and saved before the excluded types are set. Colours are merged only
// when both the application and the copy have a scheme. Every open document is told of
// hintFontsChanged with no sending view.
void ApplyOptions(CApplication& app, const SOptionsCopy& options)
{
    app.Settings() = options.settings;
    app.SetTokenFilePath(options.tokenFilePath);
    app.FileTypes().Types() = options.fileTypes;
    app.FileTypes().Save();
    app.FileTypes().SetTypesToExclude(options.typesToExclude);
    if (app.ColorScheme() && options.scheme)
        (void)app.ColorScheme()->MergeColorsFrom(options.scheme.Get());
    for (CDocument* document : app.Documents())
        document->UpdateAllViews(nullptr, hintFontsChanged);
}

// Both bounds are inclusive. For example, with low 1, high 16 and a value of 20, the message reads
// "between 1 and 16", the field gets the focus with its text selected, and the result is false.
bool CheckSpinRange(QSpinBox& spin, int low, int high)
{
    if (spin.value() >= low && spin.value() <= high)
        return true;
    Prompt(FormatText(kRangeMessage, low, high), MB_OK | MB_ICONEXCLAMATION);
    spin.setFocus();
    spin.selectAll();
    return false;
}

// Each page edits fields of options by reference, so options must outlive the sheet. The file
// types page receives the default tab size converted to uint32_t.
COptionsSheet::COptionsSheet(SOptionsCopy& options, QWidget* parent)
    : CPropertySheet(tr("Options"), parent), m_general(new COptionsGeneralPage(options.settings)),
      m_fileTypes(new COptionsFileTypesPage(options.fileTypes, options.typesToExclude,
                                            static_cast<uint32_t>(options.settings.defaultTabSize))),
      m_report(new COptionsReportPage(options.settings)),
      m_directories(new COptionsDirectoriesPage(options.tokenFilePath)),
      m_format(new COptionsFormatPage(options.scheme, options.fonts))
{
    SetHelpTopic(kHelpOptions);
    AddPage(m_general, tr("General"));
    AddPage(m_fileTypes, tr("File Types"));
    AddPage(m_report, tr("Reports"));
    AddPage(m_directories, tr("Folders"));
    AddPage(m_format, tr("Fonts and Colors"));
    resize(kSheetSize);
}

bool COptionsSheet::Apply()
{
    // The pages are listed in the same order as their tabs.
    const std::pair<QWidget*, IOptionsPage*> pages[] = {
        {m_general, m_general},         {m_fileTypes, m_fileTypes}, {m_report, m_report},
        {m_directories, m_directories}, {m_format, m_format},
    };
    // First pass: every page is checked, and each is shown before its check so that a refusal
    // appears on the page that refused. The first failure stops Apply, and no page takes its
    // values.
    for (const auto& [widget, page] : pages)
    {
        ShowPage(widget);
        if (!page->CheckValues())
            return false;
    }
    // Second pass: this is reached only when all pages passed, and then every page takes its
    // values.
    for (const auto& [widget, page] : pages)
        page->TakeValues();
    return true;
}

} // namespace orv::ui
