// CReportView: the report window's view - the window of the web view
// component, made by its window class while the view holds an instance of the
// component (which keeps the library loaded).
#pragma once

#include "app/ui/CommandTarget.h"
#include "platform/ComPtr.h"
#include "platform/Unknown.h"

#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>

class QPageLayout;
class QPrinter;

namespace orv
{
class IReportWebViewWindow;
}

namespace orv::ui
{

class CReportView final : public QWidget, public ICommandTarget
{
public:
    // Null when the component's class or window cannot be made.
    [[nodiscard]] static CReportView* Create(QWidget* parent);
    ~CReportView() override;

    void Navigate(const std::filesystem::path& file);
    // Whether the last page has loaded, and its title (empty when it has none).
    [[nodiscard]] bool IsLoaded() const { return m_loaded; }
    [[nodiscard]] const QString& PageTitle() const { return m_pageTitle; }
    // Told whenever a page has loaded.
    std::function<void()> loaded;

    [[nodiscard]] IReportWebViewWindow& Window() { return *m_window; }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, SCommandState& state) override;

private:
    CReportView(QWidget* parent, ComPtr<IUnknown> component, QWidget* browser, IReportWebViewWindow* window);

    ComPtr<IUnknown> m_component;
    QWidget* m_browser;
    IReportWebViewWindow* m_window;
    bool m_loaded = false;
    QString m_pageTitle;
};

} // namespace orv::ui
