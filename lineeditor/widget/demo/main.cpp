// vnkled-demo: opens a file in two editor windows side by side on one document,
// made through the window class registry and driven by messages as a host would.
#include "lineeditor/LineEdDocument.h"
#include "lineeditor/widget/LineEditorMessages.h"
#include "platform/qt/WindowClass.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>

#include <string>

int main(int argc, char** argv)
{
    using namespace orv;
    QApplication app(argc, argv);
    InitLineEditorView();
    auto document = MakeComObject<CLineEdDocument>();
    if (argc > 1)
    {
        if (FAILED(document->Load(argv[1], nullptr)))
        {
            QMessageBox::critical(nullptr, "vnkled-demo", QString("Cannot open %1").arg(argv[1]));
            return 1;
        }
    }

    QMainWindow window;
    auto* splitter = new QSplitter(&window);
    for (int id = 1; id <= 2; ++id)
    {
        QWidget* editor = CreateWindowOfClass(kLineEditorClassName, {splitter, 0, id});
        SendMessage(editor, LEM_SETDOCUMENT, 0,
                    reinterpret_cast<LPARAM>(static_cast<ILineEdDocument*>(document.Get())));
        splitter->addWidget(editor);
    }
    window.setCentralWidget(splitter);
    // The focused window's caret and insert mode, as a host would read them.
    QTimer status;
    QObject::connect(&status, &QTimer::timeout, [&] {
        QWidget* focused = QApplication::focusWidget();
        LINEEDRANGE selection;
        if (!focused || !SendMessage(focused, LEM_GETSELECTION, 1, reinterpret_cast<LPARAM>(&selection)))
            return;
        const bool inserting = SendMessage(focused, LEM_GETINSERTMODE) == insmodeInsert;
        window.statusBar()->showMessage(QString("Ln %1, Col %2   %3   Ctrl+W shows tabs")
                                            .arg(selection.End.iLine + 1)
                                            .arg(selection.End.iPos + 1)
                                            .arg(inserting ? "INS" : "OVR"));
    });
    status.start(100);
    window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("vnkled-demo"));
    window.resize(1200, 800);
    window.show();
    splitter->widget(0)->setFocus();
    return app.exec();
}
