// The uninstaller's window: the five removal steps one after another, each marked OK when
// done, with a progress bar and the items that could not be removed.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QProgressBar;

namespace orv::setup::ui
{

class CUninstallWindow : public QDialog
{
public:
    explicit CUninstallWindow(QWidget* parent = nullptr);
    // The uninstaller's status lines: its title shows the window, a step's title marks it
    // current, the title with " OK" marks it done; any other line joins the problems.
    void Status(const std::string& line);

private:
    struct Step
    {
        std::string title;
        QLabel* name;
        QLabel* state;
    };
    QLabel* m_heading;
    std::vector<Step> m_steps;
    QProgressBar* m_progress;
    QPlainTextEdit* m_problems;
};

} // namespace orv::setup::ui
