// CAdvListView: a report-style list (full-row selection, movable column
// headers) whose column widths and order are kept under a named value of the
// Format key, in the form of platform/ColumnLayout.h.
#pragma once

#include <QTreeView>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orv::ui
{

class CAdvListView : public QTreeView
{
    Q_OBJECT
public:
    // The layout is read from the settings once the model is set, and
    // written back to them when the list's window closes.
    CAdvListView(std::string layoutName, QWidget* parent = nullptr);
    ~CAdvListView() override;

    // Call after setModel and the default widths.
    void RestoreLayout();
    // Keeps the layout in the settings, which are written at exit.
    void StoreLayout() const;

    // Selects the row after (before) the current one alone and scrolls to it;
    // past either end, or with no rows, only beeps and returns false.
    bool SelectNextRow(bool forward);

    [[nodiscard]] std::vector<uint8_t> SaveLayout() const;
    // False (nothing applied) for a value ColumnLayoutFromBytes refuses.
    bool ApplyLayout(std::span<const uint8_t> bytes);

private:
    std::string m_layoutName;
};

} // namespace orv::ui
