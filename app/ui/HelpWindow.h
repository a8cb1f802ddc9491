// CHelpWindow: the program's help - its HTML pages in a browser window with
// Back, Forward and Contents.
#pragma once

#include <QMainWindow>

#include <filesystem>
#include <string>

class QTextBrowser;

namespace orv::ui
{

class CHelpWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Shows a topic ("page.htm" or "page.htm#anchor") in the help window,
    // made on first use. A modal dialog blocks every other window, so the
    // help asked for from one opens in a window of that dialog's own.
    // Null, after a message, when the help pages cannot be found.
    static CHelpWindow* ShowTopic(const std::string& topic, QWidget* dialog = nullptr);
    // The main help window, null when none is open.
    [[nodiscard]] static CHelpWindow* Instance();
    static void CloseInstance();

    // The topic shown, relative to the help folder, with its anchor.
    [[nodiscard]] std::string CurrentTopic() const;
    [[nodiscard]] QTextBrowser* Browser() const { return m_browser; }

private:
    CHelpWindow(std::filesystem::path folder, QWidget* parent);
    void Open(const std::string& topic);

    std::filesystem::path m_folder;
    QTextBrowser* m_browser;
};

} // namespace orv::ui
