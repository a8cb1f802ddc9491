// Object creation by class identifier: factories registered in this process
// first, then modules named under HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32
// (loaded with dlopen); module self-registration; ProgIDs.
#pragma once

#include "platform/ClassFactory.h"
#include "platform/ComPtr.h"
#include "platform/Guid.h"
#include "platform/HResult.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orv
{

// The entry points a module exports with C linkage (see ORV_MODULE_EXPORT).
using DllGetClassObjectFn = HRESULT (*)(const CLSID& clsid, const IID& iid, void** object);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

// Marks a module's exported entry point: C linkage, visible from the .so.
#define ORV_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

// Makes a factory reachable by CLSID inside this process until revoked.
[[nodiscard]] HRESULT CoRegisterClassObject(const CLSID& clsid, IClassFactory* factory, uint32_t& cookie);
HRESULT CoRevokeClassObject(uint32_t cookie);

// In-process registrations first, then the hive. REGDB_E_CLASSNOTREG when the
// class is unknown, CO_E_DLLNOTFOUND / CO_E_ERRORINDLL for a bad module.
[[nodiscard]] HRESULT CoGetClassObject(const CLSID& clsid, const IID& iid, void** object);
[[nodiscard]] HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** object);

template <class T> [[nodiscard]] HRESULT CoCreateInstance(const CLSID& clsid, ComPtr<T>& out)
{
    return CoCreateInstance(clsid, nullptr, T::kIid, out.ReleaseAndGetVoidAddress());
}

// Unloads loaded modules whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

// Loads the module and calls its DllRegisterServer / DllUnregisterServer.
[[nodiscard]] HRESULT RegisterModule(const std::filesystem::path& path);
[[nodiscard]] HRESULT UnregisterModule(const std::filesystem::path& path);

// The path of the loaded module (executable or .so) that contains address;
// a module's DllRegisterServer passes one of its own functions; null names
// the program itself.
[[nodiscard]] std::filesystem::path ModulePathOf(const void* address);

// What a server writes for one class (see RegisterServerClass).
struct ClassRegistration
{
    CLSID clsid;
    std::string description;              // the CLSID key's default value
    std::string progId;                   // versioned, e.g. "Orvane.Token.1" (may be empty)
    std::string versionIndependentProgId; // e.g. "Orvane.Token", with CurVer (may be empty)
    std::filesystem::path modulePath;     // InprocServer32 (empty: served by the program itself)
    bool localServer = false;             // LocalServer32: this program serves it
    std::string threadingModel = "Apartment";
    bool programmable = true;
};

// HKCR\CLSID\{clsid} (description, InprocServer32 + ThreadingModel, ProgID,
// VersionIndependentProgID, Programmable) and HKCR\<ProgID>\CLSID, CurVer.
[[nodiscard]] HRESULT RegisterServerClass(const ClassRegistration& registration);
// Removes the CLSID key tree and the ProgID keys that point at this class.
[[nodiscard]] HRESULT UnregisterServerClass(const ClassRegistration& registration);

// Resolves a ProgID (following CurVer of a version-independent one) or a
// "{GUID}" text; CO_E_CLASSSTRING when neither.
[[nodiscard]] HRESULT CLSIDFromProgID(std::string_view progId, CLSID& clsid);
[[nodiscard]] HRESULT CLSIDFromString(std::string_view text, CLSID& clsid);

} // namespace orv
