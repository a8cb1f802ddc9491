// The support library's entry: the application object, message boxes, the wizard and the
// uninstall window behind setup's Qt-free front-end interface.
#include "setup/SetupUi.h"

#include "app/ui/QtPrompt.h"
#include "setup/Installer.h"
#include "setup/Messages.h"
#include "setup/Uninstaller.h"
#include "setup/ui/SetupWizard.h"
#include "setup/ui/UninstallWindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <memory>

namespace orv::setup::ui
{
namespace
{

constexpr int kPauseSlice = 100; // ms of sleep between rounds of window events

// The uninstaller's pauses handle window events, so its window keeps painting.
class CWindowSystem final : public CSetupSystem
{
public:
    void Pause(unsigned milliseconds) override
    {
        QDeadlineTimer deadline(milliseconds);
        while (!deadline.hasExpired())
        {
            QApplication::processEvents();
            QThread::msleep(std::min<qint64>(kPauseSlice, deadline.remainingTime()));
        }
        QApplication::processEvents();
    }
};

class CSetupUi final : public ISetupUi
{
public:
    CSetupUi(int* argc, char** argv)
    {
        if (!qApp)
            m_application = std::make_unique<QApplication>(*argc, argv);
    }
    IPrompt& Prompt() override { return m_prompt; }
    std::unique_ptr<CSetupSystem> CreateSystem() override { return std::make_unique<CWindowSystem>(); }

    int RunWizard(CInstaller& installer, bool debug) override
    {
        CSetupWizard wizard(installer, debug);
        m_prompt.SetTitle(wizard.windowTitle());
        wizard.show();
        wizard.exec();
        return wizard.ExitCode();
    }

    int RunUninstall(CSetupSystem& system, const std::filesystem::path& log, bool stubLaunch) override
    {
        std::string appName;
        try
        {
            appName = ReadUninstallLog(log).variables.Get("appname").value_or("");
        }
        catch (const CException&)
        {
            // The uninstaller reports the damaged log itself.
        }
        CVariables names;
        names.Set("appname", appName);
        m_prompt.SetTitle(QString::fromStdString(names.Expand(MessageText(msgRemoveTitle))));
        CUninstallWindow window;
        CUninstaller uninstaller(system, [&window](const std::string& line) { window.Status(line); });
        return uninstaller.Run(log, stubLaunch) ? 0 : 1;
    }

private:
    std::unique_ptr<QApplication> m_application;
    orv::ui::CQtPrompt m_prompt{QStringLiteral("Setup")};
};

} // namespace
} // namespace orv::setup::ui

extern "C" [[gnu::visibility("default")]] orv::setup::ISetupUi* OrvaneSetupUiCreate(int* argc, char** argv)
{
    return new orv::setup::ui::CSetupUi(argc, argv);
}
