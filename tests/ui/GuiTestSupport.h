// The desktop program started as main() starts it, on the test's fresh hive,
// with every question answered by a scripted prompt.
#pragma once

#include "app/ui/GuiApp.h"
#include "app/ui/MainFrame.h"
#include "filetypes/FileTypeRegistry.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace orv::ui::test
{

inline std::filesystem::path ProgramPath()
{
    return orv::test::BinaryDir() / "app" / "orvane";
}

inline std::filesystem::path SamplePath()
{
    return orv::test::SourceDir() / "data" / "sample" / "sample.ovs";
}

inline void ImportDefaultFileTypes()
{
    ImportFileTypesReg(orv::test::SourceDir() / "data" / "filetypes.reg");
}

// One run of the program: Start, then Quit closes the main window and shuts down.
class CGuiRun
{
public:
    // withStartDialog: start-up shows the real Getting Started dialog.
    explicit CGuiRun(CScriptedPrompt& prompt, bool withStartDialog = false)
        : m_prompt(prompt), m_app(std::make_unique<CGuiApp>())
    {
        // A test never waits on a file dialog: choosing a file is cancelled unless a test says otherwise.
        m_app->fileChooser = [](CGuiApp::FileChoice, DocKind, const std::string&) {
            return std::optional<std::filesystem::path>();
        };
        // Scans take the ScanSet's current settings; start-up opens a blank ScanSet.
        m_app->scanSettings = [](CProjectDoc&) { return true; };
        if (!withStartDialog)
            m_app->gettingStarted = [](CGuiApp&) {
                return SGettingStartedChoice{GettingStartedAction::blankScanSet, false};
            };
    }
    ~CGuiRun() { Quit(); }

    StartOutcome Start(std::vector<std::string> arguments = {})
    {
        const StartOutcome outcome = m_app->Start(arguments, ProgramPath());
        QApplication::processEvents();
        return outcome;
    }
    CGuiApp& App() { return *m_app; }
    CMainFrame& Frame() { return m_app->MainFrame(); }

    // Closes every window, writes the settings back and ends the run.
    void Quit()
    {
        if (!m_app)
            return;
        if (m_app->App().IsInitialised())
        {
            Frame().close();
            m_app->Shutdown();
        }
        m_app.reset();
        QApplication::processEvents();
    }

    // Runs events until the condition holds (a scan ends) or 20 s pass.
    static bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 20000); }

private:
    CScriptedPrompt& m_prompt;
    std::unique_ptr<CGuiApp> m_app;
};

} // namespace orv::ui::test
