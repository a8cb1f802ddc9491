// What the program includes of the report web view component: the class that
// it creates to find out whether the component is there (and holds while a
// report window lives), the window class, and the window's Qt interface.
#pragma once

#include "platform/Guid.h"
#include "platform/Unknown.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>

class QPageLayout;
class QPrinter;

namespace orv
{

inline constexpr CLSID CLSID_ReportWebView = MakeGuid("{5C0E7A21-8F3B-4D6A-9E41-2B7D3C9A6F10}");

// No members: making one loads the library, holding one keeps it loaded.
struct IReportWebView : IUnknown
{
    static constexpr IID kIid = MakeGuid("{5C0E7A22-8F3B-4D6A-9E41-2B7D3C9A6F10}");
};

inline constexpr const char* kReportWebViewClass = "OrvReportWebView";

// The window made by kReportWebViewClass, reached with qobject_cast.
class IReportWebViewWindow
{
public:
    virtual ~IReportWebViewWindow() = default;

    // Called when a page has loaded: whether it loaded, and its title (empty
    // when the page has none or it cannot be read).
    using LoadedFn = std::function<void(bool ok, const QString& title)>;
    virtual void SetLoadedHandler(LoadedFn loaded) = 0;
    virtual void Navigate(const std::filesystem::path& file) = 0;
    // The page's standard copy command.
    virtual void CopySelection() = 0;
    // The text of the page as a reader sees it; empty before it has loaded.
    virtual void PageText(std::function<void(const QString&)> text) = 0;
    // Each calls done(success) once the printer or the file has the page.
    virtual void Print(QPrinter& printer, std::function<void(bool)> done) = 0;
    virtual void PrintToPdf(const QString& file, const QPageLayout& layout, std::function<void(bool)> done) = 0;
};

} // namespace orv

#define OrvReportWebViewWindow_iid "org.orvane.ReportWebViewWindow/1"
Q_DECLARE_INTERFACE(orv::IReportWebViewWindow, OrvReportWebViewWindow_iid)
