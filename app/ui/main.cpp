// orvane: the desktop program.
#include "app/ui/GuiApp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/QtPrompt.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The report web view, loaded later, shares the program's graphics contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    // The prompt is declared before the scope, so it is destroyed after the scope that installs
    // it.
    orv::ui::CQtPrompt prompt;
    orv::CPromptScope promptScope(prompt);

    std::vector<std::string> arguments;
    // Starts at 1 so that argv[0], the program's own path, is not passed on.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);

    orv::ui::CGuiApp app;
    // Only StartOutcome::run enters the event loop. endedOk and failed return at once with 0 and
    // 1.
    switch (app.Start(arguments))
    {
    case orv::StartOutcome::endedOk:
        return 0;
    case orv::StartOutcome::failed:
        return 1;
    case orv::StartOutcome::run:
        break;
    }
    const int code = QApplication::exec();
    // Runs after the event loop has ended but while qtApp still exists.
    app.Shutdown();
    return code;
}
