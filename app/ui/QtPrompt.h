// The desktop program's platform services: prompts as message boxes titled
// "Orvane", and the user-interface thread dispatch over Qt's event loop.
#pragma once

#include "platform/Prompt.h"
#include "platform/UiDispatch.h"

namespace orv::ui
{

class CQtPrompt final : public IPrompt
{
public:
    int Prompt(const std::string& text, unsigned style) override;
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
