// Message boxes and the Qt dispatcher.
#include "app/ui/QtPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

namespace orv::ui
{
namespace
{

// Shows prompts as QMessageBox dialogs, driven by a Windows-style style word. The tables map
// dialog result ids to standard buttons and icon flags to box icons, and the button that was
// pressed is mapped back to an id. The dispatcher makes itself the current UI dispatcher when
// constructed and restores the previous one when destroyed. It runs posted tasks through queued
// invocation on the application object, so they run on that object's thread.
struct SButton
{
    int id;
    QMessageBox::StandardButton button;
};

constexpr SButton kButtons[] = {
    {IDOK, QMessageBox::Ok},       {IDCANCEL, QMessageBox::Cancel}, {IDABORT, QMessageBox::Abort},
    {IDRETRY, QMessageBox::Retry}, {IDIGNORE, QMessageBox::Ignore}, {IDYES, QMessageBox::Yes},
    {IDNO, QMessageBox::No},
};

struct SIcon
{
    unsigned style;
    QMessageBox::Icon icon;
};

constexpr SIcon kIcons[] = {
    {MB_ICONSTOP, QMessageBox::Critical},
    {MB_ICONQUESTION, QMessageBox::Question},
    {MB_ICONWARNING, QMessageBox::Warning},
    {MB_ICONINFORMATION, QMessageBox::Information},
};

QMessageBox::StandardButton ButtonOf(int id)
{
    for (const SButton& entry : kButtons)
        if (entry.id == id)
            return entry.button;
    return QMessageBox::NoButton;
}

int IdOf(QMessageBox::StandardButton button)
{
    for (const SButton& entry : kButtons)
        if (entry.button == button)
            return entry.id;
    // A button that has no id, including NoButton, counts as Cancel.
    return IDCANCEL;
}

QMessageBox::Icon IconOf(unsigned style)
{
    for (const SIcon& entry : kIcons)
        if (entry.style == (style & MB_ICONMASK))
            return entry.icon;
    return QMessageBox::NoIcon;
}

} // namespace

int CQtPrompt::Prompt(const std::string& text, unsigned style)
{
    QString shown = QString::fromUtf8(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(IconOf(style), m_title, shown, QMessageBox::NoButton, QApplication::activeWindow());
    const std::vector<int> buttons = PromptButtons(style);
    for (int id : buttons)
        box.addButton(ButtonOf(id));
    box.setDefaultButton(ButtonOf(PromptDefaultButton(style)));
    // Escape gives Cancel or No where the box has one, as the platform's boxes do.
    for (int id : {IDCANCEL, IDNO, IDOK})
        if (std::find(buttons.begin(), buttons.end(), id) != buttons.end())
        {
            box.setEscapeButton(ButtonOf(id));
            break;
        }
    box.exec();
    // clickedButton is null when the box closes without a button being pressed; standardButton
    // then yields NoButton, which IdOf turns into IDCANCEL.
    return IdOf(box.standardButton(box.clickedButton()));
}

// The previous dispatcher is captured on construction so the destructor can put it back; instances
// therefore nest and must be destroyed in reverse order.
CQtUiDispatcher::CQtUiDispatcher() : m_previous(SetUiDispatcher(this)) {}

CQtUiDispatcher::~CQtUiDispatcher()
{
    SetUiDispatcher(m_previous);
}

void CQtUiDispatcher::Post(std::function<void()> task)
{
    // Queued invocation runs the task later, in the event loop of qApp's thread, even when it is
    // posted from that same thread.
    QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
}

bool CQtUiDispatcher::IsUiThread() const
{
    return QThread::currentThread() == qApp->thread();
}

} // namespace orv::ui
