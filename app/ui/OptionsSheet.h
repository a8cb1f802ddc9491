// The Options sheet: five pages on copies of the application's settings,
// taken over only when the sheet ends with OK.
#pragma once

#include "app/Application.h"
#include "app/ui/GuiApp.h"
#include "app/ui/PropertySheet.h"

#include <QFont>

#include <array>
#include <string>
#include <vector>

class QSpinBox;

namespace orv::ui
{

class COptionsGeneralPage;
class COptionsFileTypesPage;
class COptionsReportPage;
class COptionsDirectoriesPage;
class COptionsFormatPage;

// What the pages edit.
struct SOptionsCopy
{
    CSettings settings;
    std::string tokenFilePath;
    std::vector<CFileType> fileTypes;
    std::string typesToExclude;
    ComPtr<ILineEdColorScheme> scheme; // a copy of the application's scheme
    std::array<QFont, appFontCount> fonts;
};

[[nodiscard]] SOptionsCopy CopyOptions(const CApplication& app, const std::array<QFont, appFontCount>& fonts);
// Settings, TokenSet path, file types (saved to the hive), ignored extensions
// and colours go to the application, and every document hears hint 1001; the
// caller takes the fonts.
void ApplyOptions(CApplication& app, const SOptionsCopy& options);

// A page checks its values (showing why it refuses) and then takes them.
class IOptionsPage
{
public:
    [[nodiscard]] virtual bool CheckValues() = 0;
    virtual void TakeValues() = 0;

protected:
    ~IOptionsPage() = default;
};

// The range check of a spin field: the standard message and the field
// selected when the value is outside [low, high].
[[nodiscard]] bool CheckSpinRange(QSpinBox& spin, int low, int high);

class COptionsSheet : public CPropertySheet
{
    Q_OBJECT

public:
    COptionsSheet(SOptionsCopy& options, QWidget* parent = nullptr);

    [[nodiscard]] COptionsGeneralPage& GeneralPage() const { return *m_general; }
    [[nodiscard]] COptionsFileTypesPage& FileTypesPage() const { return *m_fileTypes; }
    [[nodiscard]] COptionsReportPage& ReportPage() const { return *m_report; }
    [[nodiscard]] COptionsDirectoriesPage& DirectoriesPage() const { return *m_directories; }
    [[nodiscard]] COptionsFormatPage& FormatPage() const { return *m_format; }

protected:
    bool Apply() override;

private:
    COptionsGeneralPage* m_general;
    COptionsFileTypesPage* m_fileTypes;
    COptionsReportPage* m_report;
    COptionsDirectoriesPage* m_directories;
    COptionsFormatPage* m_format;
};

} // namespace orv::ui
