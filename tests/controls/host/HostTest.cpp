// A host that reaches the controls library as the desktop program does: it
// registers the library in the hive, takes and locks the loader's class
// object, and makes the controls by window class name.
#include "controls/VnkCtlInterfaces.h"
#include "controls/windowclass/WindowClass.h"
#include "platform/ComRuntime.h"
#include "platform/Registry.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace orv
{
namespace
{

// Reads one named value under HKEY_CLASSES_ROOT. A key that won't open and a value that can't be
// read both give "<missing>", so absent entries compare as a plain string.
std::string ClassesValue(const std::string& key, const char* name = "")
{
    CRegKey k;
    std::string value;
    if (k.Open(HKEY_CLASSES_ROOT, key) != ERROR_SUCCESS || k.QueryString(name, value) != ERROR_SUCCESS)
        return "<missing>";
    return value;
}

// Unlike the shared test host, this host keeps only the notification records, not their wParam
// values.
class CHost : public QWidget, public IWindowMessageTarget
{
public:
    LRESULT SendMessage(uint32_t msg, WPARAM, LPARAM lParam) override
    {
        if (msg == WM_NOTIFY)
            notifications.push_back(*reinterpret_cast<const NMCOLORCOMBO*>(lParam));
        return 0;
    }
    std::vector<NMCOLORCOMBO> notifications;
};

// Registering must write each expected entry. The server path must equal the canonical path of the
// library file. Unregistering removes the class and type library keys, after which the class
// object can no longer be obtained.
TEST(ControlsHost, RegistersTheLoaderAndItsTypeLibrary)
{
    ASSERT_EQ(RegisterModule(VNKCTL_PATH), S_OK);
    const std::string clsid = "CLSID\\{681A6F96-2B96-11D2-8DE7-1ABC88000000}";
    const std::string typeLib = "TypeLib\\" + FormatGuid(LIBID_OrvaneStdObjects) + "\\1.0";
    const struct Expected
    {
        std::string key;
        const char* name;
        std::string value;
    } expected[] = {
        {clsid, "", "VnkCtl Loader Class"},
        {clsid + "\\InprocServer32", "", std::filesystem::canonical(VNKCTL_PATH).string()},
        {clsid + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {clsid + "\\TypeLib", "", FormatGuid(LIBID_OrvaneStdObjects)},
        {typeLib, "", "OrvaneStdObjects"},
        {typeLib, "HelpString", "Vennick Software Control Library"},
        {"Interface\\" + FormatGuid(IVnkCtlLoader::kIid), "", "IVnkCtlLoader"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(ClassesValue(e.key, e.name), e.value) << e.key << " " << e.name;

    ASSERT_EQ(UnregisterModule(VNKCTL_PATH), S_OK);
    EXPECT_EQ(ClassesValue(clsid), "<missing>");
    EXPECT_EQ(ClassesValue(typeLib), "<missing>");
    ComPtr<IClassFactory> factory;
    EXPECT_TRUE(FAILED(CoGetClassObject(CLSID_VnkCtlLoader, IClassFactory::kIid, factory.ReleaseAndGetVoidAddress())));
}

TEST(ControlsHost, LoadingRegistersTheWindowClassesUntilTheLibraryUnloads)
{
    ASSERT_EQ(RegisterModule(VNKCTL_PATH), S_OK);
    // This frees any library left loaded by an earlier test, so both window classes start out
    // unregistered.
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsWindowClassRegistered(kFontControlClass));
    EXPECT_FALSE(IsWindowClassRegistered(kColorComboClass));

    ComPtr<IClassFactory> factory;
    // Getting the class object loads the library, which registers both classes. They are then
    // looked up in other letter cases, so class lookup must ignore case.
    ASSERT_EQ(CoGetClassObject(CLSID_VnkCtlLoader, IClassFactory::kIid, factory.ReleaseAndGetVoidAddress()), S_OK);
    ASSERT_EQ(factory->LockServer(true), S_OK);
    EXPECT_TRUE(IsWindowClassRegistered("vnkfontcontrol"));
    EXPECT_TRUE(IsWindowClassRegistered("VNKCOLORCOMBO"));

    ComPtr<IDispatch> loader;
    ASSERT_EQ(factory->CreateInstance(nullptr, IVnkCtlLoader::kIid, loader.ReleaseAndGetVoidAddress()), S_OK);
    DISPID id = 0;
    // The loader object recognises no names.
    EXPECT_EQ(loader->GetIDsOfNames("Anything", id), DISP_E_UNKNOWNNAME);
    loader.Reset();

    auto host = std::make_unique<CHost>();
    // The combo is made under the host with id 301. A colour set through CCM_SETCOLOR returns 1
    // and sends the host a single WM_NOTIFY. Its idFrom is that id and its newColor is the value
    // set.
    QWidget* combo = CreateWindowOfClass(kColorComboClass, {host.get(), 0x0100, 301});
    QWidget* font = CreateWindowOfClass(kFontControlClass, {host.get(), 0, 302});
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(combo->parentWidget(), host.get());
    EXPECT_EQ(SendMessage(combo, CCM_SETCOLOR, 1, kSystemColorFlag | 8), 1);
    ASSERT_EQ(host->notifications.size(), 1u);
    EXPECT_EQ(host->notifications[0].hdr.idFrom, 301u);
    EXPECT_EQ(host->notifications[0].newColor, kSystemColorFlag | 8);
    SFontDescription description;
    description.lfHeight = -16;
    // Eight characters copy "Courier" together with its terminating null.
    std::copy_n(u"Courier", 8, description.lfFaceName);
    EXPECT_EQ(SendMessage(font, FCM_SETFONTDESCRIPTION, 0, reinterpret_cast<LPARAM>(&description)), 1);
    LOGFONT logFont;
    EXPECT_EQ(SendMessage(font, FCM_GETLOGFONT, 0, reinterpret_cast<LPARAM>(&logFont)), 1);
    // A description height of -16 reads back as 120000, the 12pt size.
    EXPECT_EQ(logFont.lfHeight, 120000);

    // The lock, then the live windows, keep the library loaded.
    ASSERT_EQ(factory->LockServer(false), S_OK);
    factory.Reset();
    // With the lock released and the factory gone, the host's live child windows still keep the
    // library loaded. Only destroying the host, which takes its controls with it, lets the library
    // unload and unregister both classes.
    CoFreeUnusedLibraries();
    EXPECT_TRUE(IsWindowClassRegistered(kColorComboClass));
    host.reset();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsWindowClassRegistered(kColorComboClass));
    EXPECT_FALSE(IsWindowClassRegistered(kFontControlClass));

    // Loaded again, it registers them again.
    ASSERT_EQ(CoGetClassObject(CLSID_VnkCtlLoader, IClassFactory::kIid, factory.ReleaseAndGetVoidAddress()), S_OK);
    EXPECT_TRUE(IsWindowClassRegistered(kColorComboClass));
    // Made with default arguments, a fresh combo reports colour 0.
    std::unique_ptr<QWidget> again(CreateWindowOfClass(kColorComboClass));
    EXPECT_EQ(SendMessage(again.get(), CCM_GETCOLOR), 0);
    again.reset();
    factory.Reset();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsWindowClassRegistered(kColorComboClass));
}

TEST(ControlsHost, ExportsItsEntryPoints)
{
    // RTLD_LOCAL keeps the library's symbols out of the global scope. With no objects or locks
    // outstanding in this test, DllCanUnloadNow is expected to answer S_OK.
    void* library = dlopen(VNKCTL_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    const auto plm = reinterpret_cast<uint32_t (*)()>(dlsym(library, "GetPLM_EDITORCONTROL"));
    ASSERT_NE(plm, nullptr);
    EXPECT_EQ(plm(), 0u);
    const auto canUnload = reinterpret_cast<DllCanUnloadNowFn>(dlsym(library, "DllCanUnloadNow"));
    EXPECT_EQ(canUnload(), S_OK);
    dlclose(library);
}

} // namespace
} // namespace orv
