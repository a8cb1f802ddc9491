// Class lookup and creation: in-process factories, then InprocServer32 modules
// loaded with dlopen and kept loaded until CoFreeUnusedLibraries.
#include "platform/ComRuntime.h"

#include "platform/ErrorInfo.h"
#include "platform/Hive.h"
#include "platform/Registry.h"

#include <dlfcn.h>
#include <map>
#include <mutex>
#include <vector>

namespace orv
{
namespace
{

// One CoRegisterClassObject call. The cookie identifies it for CoRevokeClassObject.
struct ClassObjectRegistration
{
    uint32_t cookie;
    CLSID clsid;
    ComPtr<IClassFactory> factory;
};

// All runtime state lives under one mutex. modules maps a module path to its dlopen handle,
// holding at most one handle per path.
struct RuntimeState
{
    std::mutex mutex;
    uint32_t nextCookie = 1;
    std::vector<ClassObjectRegistration> classObjects;
    std::map<std::filesystem::path, void*> modules;
};

RuntimeState& State()
{
    static RuntimeState state;
    return state;
}

// The module runtime's own source GUID for error information.
constexpr GUID kRuntimeSource = MakeGuid("{6F1C2B0E-3D57-4A8E-9C41-7B2E5D90A1C3}");

HRESULT LoadModule(const std::filesystem::path& path, void*& handle)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // A path already in the map returns the cached handle, so each path is dlopened once until
    // CoFreeUnusedLibraries closes it.
    if (auto it = state.modules.find(path); it != state.modules.end())
    {
        handle = it->second;
        return S_OK;
    }
    // RTLD_NOW resolves all of the module's symbols now, so unresolved ones fail here rather than
    // at a later call. RTLD_LOCAL keeps the module's symbols out of lookups for modules loaded
    // later.
    handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        const char* why = ::dlerror();
        return ReportError(CO_E_DLLNOTFOUND, path.string() + ": " + (why ? why : "cannot load the module"),
                           kRuntimeSource);
    }
    state.modules.emplace(path, handle);
    return S_OK;
}

template <class Fn> HRESULT FindEntry(void* handle, const std::filesystem::path& path, const char* name, Fn& entry)
{
    // entry is set even when the symbol is missing, in which case it is null.
    entry = reinterpret_cast<Fn>(::dlsym(handle, name));
    if (!entry)
        return ReportError(CO_E_ERRORINDLL, path.string() + ": the module has no entry point " + name, kRuntimeSource);
    return S_OK;
}

// Absolute and free of symbolic links, so dlopen never searches and a module
// sees the same path for itself.
HRESULT ResolveModulePath(const std::filesystem::path& path, std::filesystem::path& resolved)
{
    std::error_code ec;
    resolved = std::filesystem::canonical(path, ec);
    if (ec)
        return ReportError(CO_E_DLLNOTFOUND, path.string() + ": " + ec.message(), kRuntimeSource);
    return S_OK;
}

// Resolves, loads and calls a parameterless entry point. The module stays in the map afterwards
// and returns the entry's own HRESULT.
HRESULT CallModuleEntry(const std::filesystem::path& path, const char* name)
{
    std::filesystem::path resolved;
    void* handle = nullptr;
    DllRegisterServerFn entry = nullptr;
    HRESULT hr = ResolveModulePath(path, resolved);
    if (SUCCEEDED(hr))
        hr = LoadModule(resolved, handle);
    if (SUCCEEDED(hr))
        hr = FindEntry(handle, resolved, name, entry);
    return SUCCEEDED(hr) ? entry() : hr;
}

std::string ClsidKey(const CLSID& clsid)
{
    return "CLSID\\" + FormatGuid(clsid);
}

} // namespace

HRESULT CoRegisterClassObject(const CLSID& clsid, IClassFactory* factory, uint32_t& cookie)
{
    if (!factory)
        return E_POINTER;
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Cookies start at 1 and rise by one for each registration.
    cookie = state.nextCookie++;
    // The ComPtr takes its own reference, and the caller keeps theirs.
    state.classObjects.push_back({cookie, clsid, ComPtr<IClassFactory>(factory)});
    return S_OK;
}

HRESULT CoRevokeClassObject(uint32_t cookie)
{
    // Declared before the lock, so it is destroyed after the lock is released. The factory's
    // Release therefore runs outside the mutex.
    ComPtr<IClassFactory> released; // released outside the lock
    auto& state = State();
    std::lock_guard lock(state.mutex);
    for (auto it = state.classObjects.begin(); it != state.classObjects.end(); ++it)
        if (it->cookie == cookie)
        {
            released = std::move(it->factory);
            state.classObjects.erase(it);
            return S_OK;
        }
    // The cookie is unknown or was already revoked.
    return E_INVALIDARG;
}

HRESULT CoGetClassObject(const CLSID& clsid, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    ComPtr<IClassFactory> local;
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        // The loop keeps the last match, so the newest registration of a CLSID wins. Registered
        // factories are tried before the registry.
        for (const auto& entry : state.classObjects)
            if (entry.clsid == clsid)
                local = entry.factory;
    }
    // QueryInterface runs outside the lock, on the local reference.
    if (local)
        return local->QueryInterface(iid, object);

    CRegKey server;
    std::string path;
    // A missing key, a missing default value or an empty path all mean the class is not
    // registered.
    if (server.Open(HKEY_CLASSES_ROOT, ClsidKey(clsid) + "\\InprocServer32") != ERROR_SUCCESS ||
        server.QueryString("", path) != ERROR_SUCCESS || path.empty())
        return REGDB_E_CLASSNOTREG;
    void* handle = nullptr;
    DllGetClassObjectFn entry = nullptr;
    // The registry value is passed to dlopen and used as the map key exactly as written.
    HRESULT hr = LoadModule(path, handle);
    if (SUCCEEDED(hr))
        hr = FindEntry(handle, path, "DllGetClassObject", entry);
    if (FAILED(hr))
        return hr;
    // The module's DllGetClassObject is called without the runtime mutex held.
    return entry(clsid, iid, object);
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    ComPtr<IClassFactory> factory;
    // Asks the class object for IClassFactory, whether it came from a registration or from a
    // module's DllGetClassObject.
    if (const HRESULT hr = CoGetClassObject(clsid, IClassFactory::kIid, factory.ReleaseAndGetVoidAddress()); FAILED(hr))
        return hr;
    return factory->CreateInstance(nullptr, iid, object);
}

void CoFreeUnusedLibraries()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    for (auto it = state.modules.begin(); it != state.modules.end();)
    {
        // Every loaded module is asked. One without DllCanUnloadNow, or answering anything but
        // S_OK, stays loaded. erase returns the next iterator, which keeps the loop valid.
        auto canUnload = reinterpret_cast<DllCanUnloadNowFn>(::dlsym(it->second, "DllCanUnloadNow"));
        if (canUnload && canUnload() == S_OK)
        {
            ::dlclose(it->second);
            it = state.modules.erase(it);
        }
        else
            ++it;
    }
}

HRESULT RegisterModule(const std::filesystem::path& path)
{
    return CallModuleEntry(path, "DllRegisterServer");
}

HRESULT UnregisterModule(const std::filesystem::path& path)
{
    return CallModuleEntry(path, "DllUnregisterServer");
}

// Finds the loaded object that contains address. When dladdr gives no file name or canonical
// fails, it returns the executable's path from /proc/self/exe, or an empty path if that link
// cannot be read.
std::filesystem::path ModulePathOf(const void* address)
{
    Dl_info info{};
    std::error_code ec;
    if (::dladdr(address, &info) && info.dli_fname && *info.dli_fname)
    {
        auto path = std::filesystem::canonical(info.dli_fname, ec);
        if (!ec)
            return path;
    }
    return std::filesystem::read_symlink("/proc/self/exe", ec);
}

HRESULT RegisterServerClass(const ClassRegistration& r)
{
    const std::string clsidKey = ClsidKey(r.clsid);
    const std::string clsidText = FormatGuid(r.clsid);
    // Every key and value is collected first, then imported in one ImportRegOperations call.
    std::vector<RegOperation> ops{ClassesString(clsidKey, "", r.description)};
    if (!r.modulePath.empty())
    {
        ops.push_back(ClassesString(clsidKey + "\\InprocServer32", "", r.modulePath.string()));
        ops.push_back(ClassesString(clsidKey + "\\InprocServer32", "ThreadingModel", r.threadingModel));
    }
    if (r.localServer)
        ops.push_back(ClassesString(clsidKey + "\\LocalServer32", "", ModulePathOf(nullptr).string()));
    if (r.programmable)
        ops.push_back(ClassesKey(clsidKey + "\\Programmable"));
    if (!r.progId.empty())
    {
        // For example, progId "A.B.1" writes CLSID\{guid}\ProgID = A.B.1, A.B.1 = description and
        // A.B.1\CLSID = {guid}.
        ops.push_back(ClassesString(clsidKey + "\\ProgID", "", r.progId));
        ops.push_back(ClassesString(r.progId, "", r.description));
        ops.push_back(ClassesString(r.progId + "\\CLSID", "", clsidText));
    }
    if (!r.versionIndependentProgId.empty())
    {
        const std::string& vip = r.versionIndependentProgId;
        ops.push_back(ClassesString(clsidKey + "\\VersionIndependentProgID", "", vip));
        ops.push_back(ClassesString(vip, "", r.description));
        ops.push_back(ClassesString(vip + "\\CLSID", "", clsidText));
        // With both ids present, vip\CurVer points to the versioned ProgID, which is the link
        // CLSIDFromProgID follows.
        if (!r.progId.empty())
            ops.push_back(ClassesString(vip + "\\CurVer", "", r.progId));
    }
    try
    {
        ImportRegOperations(std::move(ops), clsidText);
    }
    catch (const CRegistryException& e)
    {
        // Registry failures become SELFREG_E_CLASS, with the exception text as the error
        // information.
        return ReportError(SELFREG_E_CLASS, e.what(), kRuntimeSource);
    }
    return S_OK;
}

HRESULT UnregisterServerClass(const ClassRegistration& r)
{
    std::vector<RegOperation> ops{ClassesDeleteKey(ClsidKey(r.clsid))};
    for (const std::string* progId : {&r.progId, &r.versionIndependentProgId})
    {
        CLSID registered;
        CRegKey key;
        std::string text;
        // A ProgID key is deleted only when its CLSID value still parses to this class, so a
        // ProgID now owned by another class survives.
        if (!progId->empty() && key.Open(HKEY_CLASSES_ROOT, *progId + "\\CLSID") == ERROR_SUCCESS &&
            key.QueryString("", text) == ERROR_SUCCESS && SUCCEEDED(CLSIDFromString(text, registered)) &&
            registered == r.clsid)
            ops.push_back(ClassesDeleteKey(*progId));
    }
    try
    {
        ImportRegOperations(std::move(ops), FormatGuid(r.clsid));
    }
    catch (const CRegistryException& e)
    {
        return ReportError(SELFREG_E_CLASS, e.what(), kRuntimeSource);
    }
    return S_OK;
}

HRESULT CLSIDFromString(std::string_view text, CLSID& clsid)
{
    const auto parsed = ParseGuid(text);
    // Any text that ParseGuid rejects yields CO_E_CLASSSTRING.
    if (!parsed)
        return CO_E_CLASSSTRING;
    clsid = *parsed;
    return S_OK;
}

HRESULT CLSIDFromProgID(std::string_view progId, CLSID& clsid)
{
    // Text that is already a GUID needs no registry lookup.
    if (SUCCEEDED(CLSIDFromString(progId, clsid)))
        return S_OK;
    std::string current(progId);
    // CurVer chains are short; the bound stops a hand-made cycle.
    for (int hops = 0; hops < 8 && !current.empty() && current.find('\\') == std::string::npos; ++hops)
    {
        CRegKey key;
        std::string next;
        // A CurVer value that is empty or names the current ProgID is ignored, and the CLSID
        // subkey is read instead. For example, "A.B" with CurVer "A.B.1" moves to A.B.1, whose
        // CLSID value is then parsed.
        if (key.Open(HKEY_CLASSES_ROOT, current + "\\CurVer") == ERROR_SUCCESS &&
            key.QueryString("", next) == ERROR_SUCCESS && !next.empty() && next != current)
        {
            current = next;
            continue;
        }
        std::string text;
        // The same key object is reopened at the current name's CLSID subkey. A malformed value
        // there yields CO_E_CLASSSTRING from CLSIDFromString.
        if (key.Open(HKEY_CLASSES_ROOT, current + "\\CLSID") == ERROR_SUCCESS &&
            key.QueryString("", text) == ERROR_SUCCESS)
            return CLSIDFromString(text, clsid);
        // Neither subkey was found, so the lookup stops.
        break;
    }
    // Also reached after eight CurVer hops, for an empty name, or for a name containing a
    // backslash.
    return CO_E_CLASSSTRING;
}

} // namespace orv
