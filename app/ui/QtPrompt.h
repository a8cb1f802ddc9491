// The desktop program's platform services: prompts as message boxes titled
// "Orvane" (setup's windows give their own title), and the user-interface thread dispatch over Qt's event loop.
#pragma once

#include "platform/Prompt.h"
#include "platform/UiDispatch.h"

#include <QString>

namespace orv::ui
{

class CQtPrompt final : public IPrompt
{
public:
    explicit CQtPrompt(QString title = QStringLiteral("Orvane")) : m_title(std::move(title)) {}
    void SetTitle(QString title) { m_title = std::move(title); }
    int Prompt(const std::string& text, unsigned style) override;

private:
    QString m_title;
};

// Tasks posted from any thread run on the thread of the QApplication.
class CQtUiDispatcher final : public IUiDispatcher
{
public:
    CQtUiDispatcher();
    ~CQtUiDispatcher() override;
    CQtUiDispatcher(const CQtUiDispatcher&) = delete;
    CQtUiDispatcher& operator=(const CQtUiDispatcher&) = delete;

    void Post(std::function<void()> task) override;
    [[nodiscard]] bool IsUiThread() const override;

private:
    IUiDispatcher* m_previous;
};

} // namespace orv::ui
