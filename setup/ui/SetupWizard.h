// The setup wizard: the installer's pages in order with Back, Next and Cancel, the list of
// pages beside them as the position indicator, and "Exit Setup" on every Cancel.
#pragma once

#include <QWizard>

#include <string>

class QLabel;

namespace orv::setup
{
class CInstaller;
}

namespace orv::setup::ui
{

class CSetupWizard : public QWizard
{
    Q_OBJECT
public:
    enum EPage
    {
        pageWelcome,
        pageLicence,
        pageName,
        pageDestination,
        pageOptions,
        pageReady,
        pageInstalling,
        pageFinished,
        pageCount
    };

    CSetupWizard(CInstaller& installer, bool debug, QWidget* parent = nullptr);

    [[nodiscard]] CInstaller& Installer() const { return m_installer; }
    [[nodiscard]] bool Debug() const { return m_debug; }
    [[nodiscard]] QString Expand(const std::string& text) const;

    // The "Exit Setup" question; true when the user chose to exit.
    [[nodiscard]] bool ConfirmExit();
    // The Installing page tells when the installation runs and how it ended.
    void SetInstalling(bool running) { m_installing = running; }
    [[nodiscard]] bool ExitRequested() const { return m_exitRequested; }
    // Closes the wizard after the installation was rolled back on Exit Setup.
    void CloseRolledBack() { done(QDialog::Rejected); }
    void SetInstalled(bool ok) { m_installed = ok; }
    [[nodiscard]] bool Installed() const { return m_installed; }
    // 0 when the product was installed, 1 otherwise.
    [[nodiscard]] int ExitCode() const { return m_installed ? 0 : 1; }

    [[nodiscard]] int nextId() const override;

public slots:
    void reject() override;

private:
    void ShowPosition(int id);

    CInstaller& m_installer;
    bool m_debug;
    bool m_installing = false;
    bool m_exitRequested = false;
    bool m_installed = false;
    QLabel* m_steps[pageCount] = {};
};

} // namespace orv::setup::ui
