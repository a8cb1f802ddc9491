// The uninstall window, driven by the uninstaller's status lines.
#include "setup/ui/UninstallWindow.h"

#include "setup/Messages.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace orv::setup::ui
{
namespace
{

// Fixes the row order and the progress maximum: five steps, so the bar ends at 5.
constexpr EMessage kSteps[] = {msgStepUnregister, msgStepRegistry, msgStepFiles, msgStepShortcuts, msgStepFolders};

} // namespace

CUninstallWindow::CUninstallWindow(QWidget* parent) : QDialog(parent)
{
    auto* grid = new QGridLayout;
    for (EMessage id : kSteps)
    {
        // The message text is kept as the step's title, which Status compares with each incoming
        // line.
        Step step{MessageText(id), new QLabel(QString::fromUtf8(MessageText(id))), new QLabel};
        step.name->setEnabled(false);
        // The state labels are named state0 to state4 by their row.
        step.state->setObjectName(QStringLiteral("state%1").arg(m_steps.size()));
        grid->addWidget(step.name, static_cast<int>(m_steps.size()), 0);
        grid->addWidget(step.state, static_cast<int>(m_steps.size()), 1);
        m_steps.push_back(step);
    }
    grid->setColumnStretch(0, 1);
    m_progress = new QProgressBar;
    m_progress->setRange(0, static_cast<int>(m_steps.size()));
    m_progress->setValue(0);
    m_problems = new QPlainTextEdit;
    m_problems->setObjectName(QStringLiteral("problems"));
    m_problems->setReadOnly(true);
    // Stays hidden until a line arrives that is neither a step nor the first line.
    m_problems->hide();
    m_heading = new QLabel;
    QFont large = m_heading->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.2);
    m_heading->setFont(large);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(grid);
    layout->addWidget(m_progress);
    layout->addWidget(m_problems);
    resize(460, 260);
}

void CUninstallWindow::Status(const std::string& line)
{
    // A step's completion line is its title, then a space, then the done text.
    const std::string done = std::string(" ") + MessageText(msgStepDone);
    bool step = false;
    for (Step& s : m_steps)
        if (line == s.title)
        {
            s.name->setEnabled(true);
            QFont bold = s.name->font();
            bold.setBold(true);
            s.name->setFont(bold);
            step = true;
        }
        else if (line == s.title + done)
        {
            QFont plain = s.name->font();
            plain.setBold(false);
            s.name->setFont(plain);
            s.state->setText(QString::fromUtf8(MessageText(msgStepDone)));
            // Each completion line moves the bar on by one; five completions fill it.
            m_progress->setValue(m_progress->value() + 1);
            step = true;
        }
    // The window stays hidden until the first line that matches no step. That line becomes the
    // title and heading, and the window appears.
    if (!step && !isVisible())
    {
        // The first line is the window's title: removal starts now.
        setWindowTitle(QString::fromStdString(line));
        m_heading->setText(windowTitle());
        // Centred on the primary screen when one is reported; otherwise it is shown where it is.
        if (QScreen* screen = QApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        show();
    }
    else if (!step)
    {
        // Any later unmatched line is added to the problems box, which then becomes visible.
        m_problems->show();
        m_problems->appendPlainText(QString::fromStdString(line));
    }
    // Handles window events after each line so the window repaints during removal.
    QApplication::processEvents();
}

} // namespace orv::setup::ui
