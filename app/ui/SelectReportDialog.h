// CSelectReportDialog: "Select Report" - the reports offered for an object,
// one a line with a small icon; OK or a double click takes the selected one.
#pragma once

#include "reports/ReportCatalogue.h"

#include <QDialog>

#include <optional>
#include <vector>

class QListWidget;
class QPushButton;

namespace orv::ui
{

class CSelectReportDialog : public QDialog
{
public:
    CSelectReportDialog(const std::vector<ReportEntry>& offered, std::optional<size_t> preselect,
                        QWidget* parent = nullptr);

    // Shows the dialog modally: the index into offered, nullopt for Cancel.
    static std::optional<size_t> Choose(QWidget* parent, const std::vector<ReportEntry>& offered,
                                        std::optional<size_t> preselect);

    // The selected entry's index; nullopt when none is selected.
    [[nodiscard]] std::optional<size_t> Selected() const;
    [[nodiscard]] QListWidget* List() const { return m_list; }

private:
    QListWidget* m_list;
    QPushButton* m_ok;
};

} // namespace orv::ui
