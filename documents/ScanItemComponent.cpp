// Registration and creation of the file and folder item components.
#include "documents/ScanItemComponent.h"

#include "documents/FileItem.h"
#include "documents/FolderItem.h"
#include "platform/ClassFactory.h"
#include "platform/ComRuntime.h"
#include "platform/ComponentCategories.h"

#include <mutex>

namespace orv
{
namespace
{

CModuleLock g_itemModule;

struct SItemClass
{
    const CLSID& clsid;
    const char* description;
    CreateInstanceFn create;
    ComPtr<IStreamComponent> (*createForStream)();
};

template <class T> ComPtr<IStreamComponent> CreateForStream()
{
    return ComPtr<IStreamComponent>(MakeComObject<T>());
}

const SItemClass kItemClasses[] = {
    {CLSID_FileItem, "Orvane File Item", &CreateComInstance<CFileItem>, &CreateForStream<CFileItem>},
    {CLSID_FolderItem, "Orvane Folder Item", &CreateComInstance<CFolderItem>, &CreateForStream<CFolderItem>},
};

} // namespace

void RegisterScanItemClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const auto& item : kItemClasses)
        {
            RegisterStreamComponent(item.clsid, item.createForStream);
            // The factories stay registered for the whole run, so the cookie is not
            // kept.
            uint32_t cookie = 0;
            auto factory = MakeComObject<CClassFactory>(item.create, g_itemModule);
            (void)CoRegisterClassObject(item.clsid, factory.Get(), cookie);
        }
    });
}

HRESULT RegisterScanItemCategory()
{
    RegisterScanItemClasses();
    HRESULT hr = RegisterCategory(CATID_ScanItems, "Orvane Scan Items");
    for (const auto& item : kItemClasses)
    {
        if (SUCCEEDED(hr))
            hr = RegisterServerClass({item.clsid, item.description, {}, {}, {}});
        if (SUCCEEDED(hr))
            hr = RegisterClassImplCategories(item.clsid, {CATID_ScanItems});
    }
    return hr;
}

ComPtr<IScanItemComponent> CreateItemComponent(const std::string& path, bool folder)
{
    RegisterScanItemClasses();
    ComPtr<IScanItemComponent> component;
    if (FAILED(CoCreateInstance(folder ? CLSID_FolderItem : CLSID_FileItem, component)))
        return {};
    if (auto pathInterface = component.As<IScanItemPath>())
        pathInterface->PutPath(path);
    return component;
}

std::string ComponentPath(IScanItemComponent& component)
{
    std::string path;
    if (auto pathInterface = ComPtr<IScanItemComponent>(&component).As<IScanItemPath>())
        if (FAILED(pathInterface->GetPath(path)))
            path.clear();
    return path;
}

} // namespace orv
