// The Duktape side of CScriptHost: objects reach scripts as Proxies whose
// property reads become late-bound calls, and errors become OnScriptError.
#include "reports/ScriptHost.h"

#include "platform/Prompt.h"
#include "reports/ReportStrings.h"

#include <duktape.h>

#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <set>
#include <vector>

// Called by the interpreter every few thousand instructions (see CMakeLists.txt).
extern "C" int orv_duk_exec_timeout_check(void* udata)
{
    return udata && static_cast<orv::CScriptHost*>(udata)->TimeIsUp() ? 1 : 0;
}

namespace orv
{
namespace
{

// Hidden symbols: scripts cannot see them and Proxy traps do not intercept them.
constexpr const char* kDispatchKey = "\xFF"
                                     "orvDispatch";
constexpr const char* kDispidKey = "\xFF"
                                   "orvDispid";
constexpr const char* kNameKey = "\xFF"
                                 "orvName";
constexpr const char* kScriptFileName = "script";

// Report scripts walk collections with `new Enumerator(c)`; it works over
// any object with Count and a 1-based Item(i), and over arrays.
constexpr const char* kPrelude = R"JS(
function Enumerator(c) {
    this._c = c;
    this._array = c instanceof Array;
    this._i = this._array ? 0 : 1;
}
Enumerator.prototype._last = function () {
    if (this._c === null || this._c === undefined) return 0;
    return this._array ? this._c.length - 1 : this._c.Count;
};
Enumerator.prototype.atEnd = function () { return this._i > this._last(); };
Enumerator.prototype.item = function () {
    if (this.atEnd()) return undefined;
    return this._array ? this._c[this._i] : this._c.Item(this._i);
};
Enumerator.prototype.moveNext = function () { if (!this.atEnd()) this._i++; };
Enumerator.prototype.moveFirst = function () { this._i = this._array ? 0 : 1; };
)JS";

CScriptHost& HostOf(duk_context* ctx)
{
    duk_memory_functions functions;
    duk_get_memory_functions(ctx, &functions);
    return *static_cast<CScriptHost*>(functions.udata);
}

IDispatch* DispatchAt(duk_context* ctx, duk_idx_t index)
{
    if (!duk_is_object(ctx, index))
        return nullptr;
    duk_get_prop_string(ctx, index, kDispatchKey);
    void* pointer = duk_get_pointer(ctx, -1);
    duk_pop(ctx);
    return static_cast<IDispatch*>(pointer);
}

duk_ret_t ReleaseDispatch(duk_context* ctx)
{
    if (IDispatch* dispatch = DispatchAt(ctx, 0))
    {
        duk_push_pointer(ctx, nullptr);
        duk_put_prop_string(ctx, 0, kDispatchKey);
        dispatch->Release();
    }
    return 0;
}

// Gives the object at the top of the stack a counted reference to dispatch.
void AttachDispatch(duk_context* ctx, IDispatch* dispatch)
{
    dispatch->AddRef();
    duk_push_pointer(ctx, dispatch);
    duk_put_prop_string(ctx, -2, kDispatchKey);
    duk_push_c_function(ctx, &ReleaseDispatch, 2);
    duk_set_finalizer(ctx, -2);
}

void PushDispatch(duk_context* ctx, IDispatch* dispatch);

void PushVariant(duk_context* ctx, const Variant& value)
{
    switch (value.Type())
    {
    case vtEmpty:
        duk_push_undefined(ctx);
        break;
    case vtNull:
        duk_push_null(ctx);
        break;
    case vtBool:
        duk_push_boolean(ctx, *value.Get<bool>());
        break;
    case vtInt32:
        duk_push_int(ctx, *value.Get<int32_t>());
        break;
    case vtDouble:
        duk_push_number(ctx, *value.Get<double>());
        break;
    case vtString:
        duk_push_lstring(ctx, value.Get<std::string>()->data(), value.Get<std::string>()->size());
        break;
    case vtDispatch:
    case vtUnknown:
    {
        ComPtr<IDispatch> dispatch;
        (void)value.ToDispatch(dispatch);
        PushDispatch(ctx, dispatch.Get());
        break;
    }
    }
}

Variant ToVariant(duk_context* ctx, duk_idx_t index)
{
    switch (duk_get_type(ctx, index))
    {
    case DUK_TYPE_UNDEFINED:
    case DUK_TYPE_NONE:
        return {};
    case DUK_TYPE_NULL:
        return Variant::Null();
    case DUK_TYPE_BOOLEAN:
        return Variant(bool(duk_get_boolean(ctx, index)));
    case DUK_TYPE_NUMBER:
    {
        const double number = duk_get_number(ctx, index);
        if (std::trunc(number) == number && number >= INT32_MIN && number <= INT32_MAX)
            return Variant(int32_t(number));
        return Variant(number);
    }
    case DUK_TYPE_STRING:
    {
        duk_size_t length = 0;
        const char* text = duk_get_lstring(ctx, index, &length);
        return Variant(std::string(text, length));
    }
    default:
        if (IDispatch* dispatch = DispatchAt(ctx, index))
            return Variant(ComPtr<IDispatch>(dispatch));
        duk_size_t length = 0;
        const char* text = duk_safe_to_lstring(ctx, index, &length);
        return Variant(std::string(text, length));
    }
}

// Pushes an Error for a failed call, with the description JScript scripts
// read as e.description and the HRESULT as e.number.
void PushCallError(duk_context* ctx, std::string_view member, HRESULT hr, const ExcepInfo& excep)
{
    std::string description = hr == DISP_E_EXCEPTION && !excep.description.empty()
                                  ? excep.description
                                  : std::string(member) + ": " + HResultName(hr == DISP_E_EXCEPTION ? excep.scode : hr);
    duk_push_error_object(ctx, DUK_ERR_ERROR, "%s", description.c_str());
    duk_push_lstring(ctx, description.data(), description.size());
    duk_put_prop_string(ctx, -2, "description");
    duk_push_int(ctx, hr == DISP_E_EXCEPTION ? excep.scode : hr);
    duk_put_prop_string(ctx, -2, "number");
}

// Calls the member with the arguments at stack indexes [first, top) and
// pushes its result or an error; returns false for an error.
bool InvokeAndPush(duk_context* ctx, IDispatch* dispatch, DISPID id, uint16_t flags, duk_idx_t first,
                   std::string_view name)
{
    std::vector<Variant> args;
    for (duk_idx_t i = first; i < duk_get_top(ctx); ++i)
        args.push_back(ToVariant(ctx, i));
    Variant result;
    ExcepInfo excep;
    CScriptHost& host = HostOf(ctx);
    host.PauseClock();
    const HRESULT hr = dispatch->Invoke(id, flags, args, &result, &excep);
    host.ResumeClock();
    if (FAILED(hr))
    {
        PushCallError(ctx, name, hr, excep);
        return false;
    }
    PushVariant(ctx, result);
    return true;
}

std::string HiddenName(duk_context* ctx, duk_idx_t index)
{
    duk_get_prop_string(ctx, index, kNameKey);
    std::string name = duk_is_string(ctx, -1) ? duk_get_string(ctx, -1) : "";
    duk_pop(ctx);
    return name;
}

// A method (or parameterised property) of an object, bound to it.
duk_ret_t CallMethod(duk_context* ctx)
{
    bool ok = false;
    {
        duk_push_current_function(ctx);
        const duk_idx_t self = duk_get_top_index(ctx);
        IDispatch* dispatch = DispatchAt(ctx, self);
        duk_get_prop_string(ctx, self, kDispidKey);
        const DISPID id = duk_get_int(ctx, -1);
        const std::string name = HiddenName(ctx, self);
        duk_pop_2(ctx);
        ok = dispatch && InvokeAndPush(ctx, dispatch, id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, 0, name);
        if (!dispatch)
            duk_push_error_object(ctx, DUK_ERR_REFERENCE_ERROR, "object released");
    }
    return ok ? 1 : duk_throw(ctx);
}

// Calling an object itself calls its default member, as in c(1) for c.Item(1).
duk_ret_t CallDefault(duk_context* ctx)
{
    bool ok = false;
    {
        duk_push_current_function(ctx);
        IDispatch* dispatch = DispatchAt(ctx, -1);
        duk_pop(ctx);
        ok = dispatch &&
             InvokeAndPush(ctx, dispatch, DISPID_VALUE, DISPATCH_METHOD | DISPATCH_PROPERTYGET, 0, "(default)");
        if (!dispatch)
            duk_push_error_object(ctx, DUK_ERR_REFERENCE_ERROR, "object released");
    }
    return ok ? 1 : duk_throw(ctx);
}

// String conversion of an object without a toString of its own: its default
// value when it has one.
duk_ret_t DefaultToString(duk_context* ctx)
{
    duk_push_this(ctx);
    IDispatch* dispatch = DispatchAt(ctx, -1);
    duk_pop(ctx);
    if (!dispatch || !InvokeAndPush(ctx, dispatch, DISPID_VALUE, DISPATCH_PROPERTYGET, duk_get_top(ctx), ""))
        duk_push_string(ctx, "[object]");
    return 1;
}

// Pushes what reading `name` of dispatch gives: a property's value, or a
// function for a method or a property that needs arguments. False: an error is pushed.
bool PushMember(duk_context* ctx, IDispatch* dispatch, const char* name)
{
    DISPID id = DISPID_UNKNOWN;
    if (!dispatch || FAILED(dispatch->GetIDsOfNames(name, id)))
    {
        if (std::string_view(name) == "toString" || std::string_view(name) == "valueOf")
            duk_push_c_function(ctx, &DefaultToString, 0);
        else
            duk_push_undefined(ctx);
        return true;
    }
    const duk_idx_t top = duk_get_top(ctx);
    if (InvokeAndPush(ctx, dispatch, id, DISPATCH_PROPERTYGET, top, name))
        return true;
    duk_get_prop_string(ctx, -1, "number");
    const HRESULT hr = duk_get_int(ctx, -1);
    duk_pop(ctx);
    if (hr != DISP_E_MEMBERNOTFOUND && hr != DISP_E_BADPARAMCOUNT && hr != DISP_E_PARAMNOTOPTIONAL)
        return false;
    duk_pop(ctx);
    duk_push_c_function(ctx, &CallMethod, DUK_VARARGS);
    AttachDispatch(ctx, dispatch);
    duk_push_int(ctx, id);
    duk_put_prop_string(ctx, -2, kDispidKey);
    duk_push_string(ctx, name);
    duk_put_prop_string(ctx, -2, kNameKey);
    return true;
}

// Proxy trap get(target, key, receiver).
duk_ret_t ProxyGet(duk_context* ctx)
{
    if (!duk_is_string(ctx, 1))
    {
        duk_push_undefined(ctx);
        return 1;
    }
    const char* name = duk_get_string(ctx, 1);
    if (static_cast<unsigned char>(name[0]) == 0xFF)
    {
        duk_get_prop(ctx, 0);
        return 1;
    }
    return PushMember(ctx, DispatchAt(ctx, 0), name) ? 1 : duk_throw(ctx);
}

// Getter of a global name that stands for a member of the application.
duk_ret_t GlobalMemberGet(duk_context* ctx)
{
    bool ok = false;
    {
        duk_push_current_function(ctx);
        const duk_idx_t self = duk_get_top_index(ctx);
        IDispatch* dispatch = DispatchAt(ctx, self);
        const std::string name = HiddenName(ctx, self);
        duk_pop(ctx);
        ok = PushMember(ctx, dispatch, name.c_str());
    }
    return ok ? 1 : duk_throw(ctx);
}

void PushDispatch(duk_context* ctx, IDispatch* dispatch)
{
    if (!dispatch)
    {
        duk_push_null(ctx);
        return;
    }
    duk_push_c_function(ctx, &CallDefault, DUK_VARARGS); // target: callable, holds the reference
    AttachDispatch(ctx, dispatch);
    duk_push_object(ctx); // handler
    duk_push_c_function(ctx, &ProxyGet, 3);
    duk_put_prop_string(ctx, -2, "get");
    duk_push_proxy(ctx, 0);
}

void DefineGlobalMembers(duk_context* ctx, IDispatch* application, const TypeLibDesc& lib)
{
    std::set<std::string> defined;
    for (const InterfaceDesc& desc : lib.interfaces)
    {
        ComPtr<IUnknown> answer;
        if (FAILED(application->QueryInterface(desc.iid, answer.ReleaseAndGetVoidAddress())))
            continue;
        for (const MemberDesc& member : desc.members)
        {
            if (!defined.insert(member.name).second)
                continue;
            duk_push_global_object(ctx);
            duk_push_string(ctx, member.name);
            duk_push_c_function(ctx, &GlobalMemberGet, 0);
            AttachDispatch(ctx, application);
            duk_push_string(ctx, member.name);
            duk_put_prop_string(ctx, -2, kNameKey);
            duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_SET_CONFIGURABLE);
            duk_pop(ctx);
        }
    }
}

void DefineEnumConstants(duk_context* ctx, const TypeLibDesc& lib)
{
    duk_push_global_object(ctx);
    for (const EnumDesc& desc : lib.enums)
        for (const EnumValueDesc& value : desc.values)
        {
            duk_push_string(ctx, value.name);
            duk_push_int(ctx, value.value);
            duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_CLEAR_WRITABLE | DUK_DEFPROP_SET_CONFIGURABLE);
        }
    duk_pop(ctx);
}

// Duktape appends " (line N)" or " (line N, end of input)" to syntax errors,
// and in this build the token's byte offset as well: " (line N, byte B)". The
// line is reported on its own.
std::string WithoutLineSuffix(std::string text)
{
    const size_t at = text.rfind(" (line ");
    if (at != std::string::npos && text.back() == ')')
        text.erase(at);
    return text;
}

// The 1-based character position within its line of the syntax error that
// message describes (0 when it names no offset into source).
int SyntaxErrorPosition(std::string_view message, std::string_view source)
{
    const size_t at = message.rfind(", byte ");
    if (at == std::string_view::npos || message.find(" (line ") > at)
        return 0;
    const size_t offset = std::strtoul(message.data() + at + 7, nullptr, 10);
    if (offset > source.size())
        return 0;
    const size_t lineStart = offset == 0 ? std::string_view::npos : source.rfind('\n', offset - 1);
    int position = 1;
    for (size_t i = lineStart == std::string_view::npos ? 0 : lineStart + 1; i < offset; ++i)
        position += (static_cast<unsigned char>(source[i]) & 0xC0) != 0x80; // UTF-8 lead bytes only
    return position;
}

// Line of the innermost script frame in the error's stack trace ("at F
// (script:N)"); errors raised by native calls carry the C++ line otherwise.
int ScriptLineOf(duk_context* ctx, duk_idx_t error)
{
    duk_get_prop_string(ctx, error, "stack");
    const std::string stack = duk_is_string(ctx, -1) ? duk_get_string(ctx, -1) : "";
    duk_pop(ctx);
    const std::string marker = std::string("(") + kScriptFileName + ":";
    if (const size_t at = stack.find(marker); at != std::string::npos)
        return std::atoi(stack.c_str() + at + marker.size());
    duk_get_prop_string(ctx, error, "lineNumber");
    const int line = duk_get_int(ctx, -1);
    duk_pop(ctx);
    return line;
}

void FatalHandler(void* udata, const char* message)
{
    if (udata)
        static_cast<CScriptHost*>(udata)->Abandon();
    Prompt(FormatMessageId(idsOnScriptError, message ? message : "fatal error", 0, 0), MB_OK | MB_ICONSTOP);
    std::abort();
}

} // namespace

CScriptHost::CScriptHost(std::chrono::milliseconds timeLimit) : m_timeLimit(timeLimit)
{
    RegisterReportStrings();
    m_ctx = duk_create_heap(nullptr, nullptr, nullptr, this, &FatalHandler);
    if (!m_ctx)
        throw CScriptError(LoadString(idsScriptEngineFailed), false);
    if (duk_peval_string(m_ctx, kPrelude) != 0)
        FailFromError(-1);
    duk_pop(m_ctx);
}

CScriptHost::~CScriptHost()
{
    Close();
}

void CScriptHost::Close()
{
    if (m_ctx)
        duk_destroy_heap(std::exchange(m_ctx, nullptr));
}

void CScriptHost::Load(std::string_view script, const ComPtr<IDispatch>& application, const TypeLibDesc* typeLib)
{
    if (application)
    {
        PushDispatch(m_ctx, application.Get());
        duk_put_global_string(m_ctx, "Application");
        if (typeLib)
            DefineGlobalMembers(m_ctx, application.Get(), *typeLib);
    }
    if (typeLib)
        DefineEnumConstants(m_ctx, *typeLib);
    duk_push_string(m_ctx, kScriptFileName);
    struct Source
    {
        std::string_view text;
        bool compiled = false;
    } source{script};
    if (RunGuarded(
            [](duk_context* ctx, void* context) {
                auto& loading = *static_cast<Source*>(context);
                if (const int status = duk_pcompile_lstring_filename(ctx, 0, loading.text.data(), loading.text.size()))
                    return status;
                loading.compiled = true;
                return duk_pcall(ctx, 0);
            },
            &source) != 0)
        FailFromError(-1, source.compiled ? std::string_view() : script);
    duk_pop(m_ctx);
}

void CScriptHost::Invoke(std::string_view function, const std::optional<Variant>& argument)
{
    duk_push_global_object(m_ctx);
    duk_get_prop_lstring(m_ctx, -1, function.data(), function.size());
    if (!duk_is_function(m_ctx, -1))
    {
        duk_pop_2(m_ctx);
        throw CScriptError(FormatMessageId(idsScriptFunctionMissing, function), false);
    }
    if (argument)
        PushVariant(m_ctx, *argument);
    int arguments = argument ? 1 : 0;
    if (RunGuarded([](duk_context* ctx, void* context) { return duk_pcall(ctx, *static_cast<int*>(context)); },
                   &arguments) != 0)
        FailFromError(-1);
    duk_pop_2(m_ctx);
}

int CScriptHost::RunGuarded(int (*body)(duk_context*, void*), void* context)
{
    volatile int status = 0;
    StartClock();
    if (setjmp(m_abandonJump) == 0)
    {
        m_canAbandon = true;
        status = body(m_ctx, context);
    }
    else
        status = -1;
    m_canAbandon = false;
    StopClock();
    return status;
}

void CScriptHost::Abandon()
{
    if (!m_canAbandon)
        return;
    // The heap is left mid-call; it cannot be used or safely destroyed again.
    m_ctx = nullptr;
    m_canAbandon = false;
    std::longjmp(m_abandonJump, 1);
}

void CScriptHost::FailFromError(int errorIndex, std::string_view compiledSource)
{
    std::string description;
    int line = 0;
    int position = 0;
    if (m_ctx)
    {
        const duk_idx_t error = duk_normalize_index(m_ctx, errorIndex);
        if (duk_is_object(m_ctx, error))
            line = ScriptLineOf(m_ctx, error);
        if (duk_is_error(m_ctx, error))
        {
            duk_get_prop_string(m_ctx, error, "description");
            if (duk_is_string(m_ctx, -1))
                description = duk_get_string(m_ctx, -1);
            duk_pop(m_ctx);
        }
        if (description.empty())
        {
            const std::string message = duk_safe_to_string(m_ctx, error);
            position = SyntaxErrorPosition(message, compiledSource);
            description = WithoutLineSuffix(message);
        }
        duk_set_top(m_ctx, 0);
    }
    if (m_timedOut || !m_ctx)
        description = FormatMessageId(idsScriptTimedOut, int(m_timeLimit.count() / 1000));
    // Duktape knows no column at run time: only syntax errors have a position.
    Prompt(FormatMessageId(idsOnScriptError, description, line, position), MB_OK);
    throw CScriptError(description + " (line " + std::to_string(line) + ")", true);
}

void CScriptHost::StartClock()
{
    m_running = true;
    m_runningSince = std::chrono::steady_clock::now();
}

void CScriptHost::StopClock()
{
    if (m_pauseDepth == 0)
        m_used += std::chrono::steady_clock::now() - m_runningSince;
    m_running = false;
}

void CScriptHost::PauseClock()
{
    if (m_pauseDepth++ == 0 && m_running)
        m_used += std::chrono::steady_clock::now() - m_runningSince;
}

void CScriptHost::ResumeClock()
{
    if (--m_pauseDepth == 0)
        m_runningSince = std::chrono::steady_clock::now();
}

bool CScriptHost::TimeIsUp()
{
    if (!m_running || m_pauseDepth > 0 || m_timeLimit.count() <= 0)
        return false;
    const auto used = m_used + (std::chrono::steady_clock::now() - m_runningSince);
    if (used > m_timeLimit)
        m_timedOut = true;
    // A script that keeps catching the timeout error is stopped for good once
    // the limit has passed twice over.
    if (used > 2 * m_timeLimit && m_canAbandon)
        duk_fatal(m_ctx, "script stopped");
    return m_timedOut;
}

} // namespace orv
