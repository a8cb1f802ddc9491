// The "Reports" page of the Options sheet: code extract lines, the stylesheet
// and the report window's reuse.
#pragma once

#include "app/Settings.h"
#include "app/ui/OptionsSheet.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace orv::ui
{

// Puts path at the head of the known stylesheets: equal entries (exact
// comparison) go, the list keeps at most ten. An empty path changes nothing.
void RememberStyleSheet(std::vector<std::string>& styleSheets, const std::string& path);

class COptionsReportPage : public QWidget, public IOptionsPage
{
    Q_OBJECT

public:
    // Asks for a stylesheet file; nullopt when cancelled.
    using FileChooser = std::function<std::optional<QString>(QWidget* parent)>;

    explicit COptionsReportPage(CSettings& settings);

    bool CheckValues() override;
    void TakeValues() override;

    void Browse();
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    [[nodiscard]] QSpinBox& LinesBefore() const { return *m_before; }
    [[nodiscard]] QSpinBox& LinesAfter() const { return *m_after; }
    [[nodiscard]] QComboBox& StyleSheet() const { return *m_styleSheet; }
    [[nodiscard]] QCheckBox& RecycleWindow() const { return *m_recycle; }

private:
    CSettings& m_settings;
    QSpinBox* m_before;
    QSpinBox* m_after;
    QComboBox* m_styleSheet;
    QCheckBox* m_recycle;
    FileChooser m_chooser;
};

} // namespace orv::ui
