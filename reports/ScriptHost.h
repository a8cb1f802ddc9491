// CScriptHost: one JavaScript engine (Duktape) that runs a report script
// against late-bound objects, with the application's members as global names.
#pragma once

#include "platform/ComPtr.h"
#include "platform/Dispatch.h"
#include "platform/Exceptions.h"
#include "platform/TypeLib.h"
#include "platform/Variant.h"

#include <chrono>
#include <csetjmp>
#include <optional>
#include <string>
#include <string_view>

struct duk_hthread;

namespace orv
{

// A run of script time longer than this is stopped; time spent inside calls
// to objects (a question waiting for its answer) does not count.
inline constexpr std::chrono::milliseconds kDefaultScriptTimeLimit{60000};

// Loading or running the script failed. Errors of the script itself have
// already been shown through OnScriptError when ShownToUser() is true.
class CScriptError : public CException
{
public:
    CScriptError(const std::string& what, bool shown) : CException(what), m_shown(shown) {}
    [[nodiscard]] bool ShownToUser() const { return m_shown; }

private:
    bool m_shown;
};

class CScriptHost
{
public:
    explicit CScriptHost(std::chrono::milliseconds timeLimit = kDefaultScriptTimeLimit);
    ~CScriptHost();
    CScriptHost(const CScriptHost&) = delete;
    CScriptHost& operator=(const CScriptHost&) = delete;

    // Runs the whole script text once. "Application" becomes a global name and
    // so does every member of each interface of typeLib that application
    // answers; every enumerator of typeLib becomes a constant. Throws CScriptError.
    void Load(std::string_view script, const ComPtr<IDispatch>& application, const TypeLibDesc* typeLib);

    // Calls the global function with one argument or none, discarding its
    // result. Throws CScriptError.
    void Invoke(std::string_view function, const std::optional<Variant>& argument);

    // Ends the engine; the host cannot be used afterwards.
    void Close();

    // Used by the engine's periodic interrupt: true once the time limit is spent.
    [[nodiscard]] bool TimeIsUp();
    // Leaves a script that will not stop: jumps out of the engine, which is
    // then given up (its memory is not reclaimed).
    void Abandon();
    // Calls into objects stop the clock (see kDefaultScriptTimeLimit).
    void PauseClock();
    void ResumeClock();

private:
    // Runs body on the engine with the clock running; a non-zero result
    // leaves the error on the stack (or an abandoned engine).
    int RunGuarded(int (*body)(duk_hthread*, void*), void* context);
    void StartClock();
    void StopClock();
    // Shows the error at errorIndex through OnScriptError and throws CScriptError.
    // compiledSource: the text whose compilation failed, which gives a syntax
    // error its position.
    [[noreturn]] void FailFromError(int errorIndex, std::string_view compiledSource = {});

    duk_hthread* m_ctx = nullptr;
    std::chrono::milliseconds m_timeLimit;
    std::chrono::steady_clock::duration m_used{};
    std::chrono::steady_clock::time_point m_runningSince{};
    int m_pauseDepth = 0;
    bool m_running = false;
    bool m_timedOut = false;
    bool m_canAbandon = false;
    std::jmp_buf m_abandonJump;
};

} // namespace orv
