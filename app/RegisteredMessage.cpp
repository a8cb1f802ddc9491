// Named message numbers and delivery of posted messages to the main window.
#include "app/RegisteredMessage.h"

#include "platform/UiDispatch.h"

#include <atomic>
#include <cctype>
#include <map>
#include <mutex>
#include <string>

namespace orv
{
namespace
{

struct MessageNames
{
    // Every lookup and insertion in numbers happens under this mutex.
    std::mutex mutex;
    std::map<std::string, unsigned> numbers; // keyed by the upper-case name
};

MessageNames& Names()
{
    // The function-local static is built on first use, so registering works whenever the first
    // name comes in, and its construction is thread-safe.
    static MessageNames names;
    return names;
}

std::atomic<IUiMessageTarget*> g_target{nullptr};

} // namespace

unsigned RegisterUiMessage(std::string_view name)
{
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto& names = Names();
    std::lock_guard lock(names.mutex);
    // try_emplace adds only a name not seen before, numbered by the map's size before insertion.
    // The first name gets kFirstRegisteredMessage and the second gets one more; a repeated name
    // gets back its stored number.
    const auto [it, added] = names.numbers.try_emplace(key, kFirstRegisteredMessage + unsigned(names.numbers.size()));
    return it->second;
}

IUiMessageTarget* SetUiMessageTarget(IUiMessageTarget* target)
{
    return g_target.exchange(target);
}

void PostUiMessage(unsigned message, uintptr_t wParam, intptr_t lParam)
{
    // The target is read when the queued call runs, not when it is posted, so the message reaches
    // whichever window is current at delivery.
    PostToUi([=] {
        if (IUiMessageTarget* target = g_target.load())
            target->OnUiMessage(message, wParam, lParam);
    });
}

} // namespace orv
