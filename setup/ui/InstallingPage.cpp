// The installing page: the installation runs on the window's thread, handling window events
// between files and steps, so Cancel and the installer's questions work as it goes.
#include "setup/ui/InstallingPage.h"

#include "setup/Installer.h"
#include "setup/InstallerSteps.h"
#include "setup/Messages.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <filesystem>

namespace orv::setup::ui
{
namespace
{

// The bar runs from 0 to 1000, so its value is the per-mille of the total bytes that are already
// counted as copied.
constexpr int kProgressSteps = 1000;

} // namespace

CInstallingPage::CInstallingPage(CSetupWizard& wizard)
    : CSetupPage(wizard, "Installing", "Setup is installing <appname>.  Please wait")
{
    m_action = new QLabel;
    m_action->setObjectName(QStringLiteral("action"));
    m_action->setWordWrap(true);
    m_file = new QLabel;
    m_file->setObjectName(QStringLiteral("file"));
    m_folder = new QLabel;
    m_folder->setObjectName(QStringLiteral("target"));
    m_folder->setWordWrap(true);
    m_progress = new QProgressBar;
    m_progress->setRange(0, kProgressSteps);
    auto* layout = new QFormLayout(this);
    layout->addRow(m_action);
    layout->addRow(QStringLiteral("File:"), m_file);
    layout->addRow(QStringLiteral("Folder:"), m_folder);
    layout->addRow(m_progress);
}

void CInstallingPage::initializePage()
{
    // Resets the byte counts so each visit to the page starts from zero.
    m_sizes.clear();
    m_total = m_copied = m_current = 0;
    // Maps each target path to its size, for the files of selected components marked for Linux.
    // Status() finds the size of the file named in a status line by this key, so the key must be
    // built the same way the installer writes the path.
    for (const CComponent* c : Installer().SelectedComponents())
        for (const CFileRecord& f : c->files)
            if (f.platforms & install::kLinuxPlatform)
            {
                // lexically_normal collapses "." and ".." parts and doubled separators before the
                // file name is appended.
                const std::filesystem::path target =
                    std::filesystem::path(Installer().Variables().Expand(f.folder)).lexically_normal() / f.name;
                m_sizes[target.string()] = f.size;
                m_total += f.size;
            }
    // Shown first, then installed.
    QTimer::singleShot(0, this, &CInstallingPage::Run);
}

void CInstallingPage::Run()
{
    CInstaller& installer = Installer();
    // Both callbacks are installed only while Install runs. The cancel check handles window
    // events, so the page repaints and Cancel reaches the wizard; it then reports whether Exit
    // Setup was confirmed.
    installer.SetStatus([this](const std::string& line) { Status(line); });
    installer.SetCancelCheck([this] {
        QApplication::processEvents();
        return Wizard().ExitRequested();
    });
    // While this flag is set, the wizard's reject() only records the exit request instead of
    // closing, so the installer can roll back first.
    Wizard().SetInstalling(true);
    const bool ok = installer.Install(Wizard().Debug());
    Wizard().SetInstalling(false);
    // Replaced with no-ops afterwards because both lambdas capture this page.
    installer.SetStatus([](const std::string&) {});
    installer.SetCancelCheck({});
    // A failure after Exit Setup closes the wizard. Any other failure still goes on to the
    // Finished page, with installed set to false.
    if (!ok && Wizard().ExitRequested())
    {
        Wizard().CloseRolledBack();
        return;
    }
    Wizard().SetInstalled(ok);
    m_progress->setValue(kProgressSteps);
    m_done = true;
    // isComplete() now returns true, which lets next() move on to the Finished page.
    emit completeChanged();
    Wizard().next();
}

void CInstallingPage::Status(const std::string& line)
{
    const std::string copying = MessageText(msgCopyingFile);
    // A line is a copy line only if it starts with the copying message followed by a space; rfind
    // at position 0 tests for that prefix.
    if (line.rfind(copying + " ", 0) == 0)
    {
        const std::filesystem::path target = line.substr(copying.size() + 1);
        m_action->setText(QString::fromStdString(copying));
        m_file->setText(QString::fromStdString(target.filename().string()));
        m_folder->setText(QString::fromStdString(target.parent_path().string()));
        // A file's bytes count as copied when the next file starts. Example: files of 1000 and
        // 3000 bytes, total 4000. At the second copy line, copied is 1000 and the bar shows 250.
        // The last file is only counted when Run fills the bar.
        m_copied += m_current;
        auto size = m_sizes.find(target.string());
        // A path missing from the map counts as 0 bytes.
        m_current = size != m_sizes.end() ? size->second : 0;
        // Guards the division when no file sizes were found.
        if (m_total > 0)
            m_progress->setValue(static_cast<int>(m_copied * kProgressSteps / m_total));
    }
    else
    {
        QString text = QString::fromStdString(line);
        // CRLF becomes LF so the label breaks each line once.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        m_action->setText(text.trimmed());
        m_file->clear();
        m_folder->clear();
    }
    // Handles window events after every line, so the labels paint while the installer works.
    QApplication::processEvents();
}

} // namespace orv::setup::ui
