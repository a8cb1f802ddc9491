// The component contract behind every scan item: the item, path, container and
// folder-option interfaces, the classes the program creates itself and their category.
#pragma once

#include "platform/ComPtr.h"
#include "platform/Guid.h"
#include "platform/Unknown.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv
{

class IComponentUi;

inline constexpr CLSID CLSID_FileItem = MakeGuid("{A91CCC94-0C21-11D2-8DAE-DE7A49000000}");
inline constexpr CLSID CLSID_FolderItem = MakeGuid("{C6137397-09C4-11D2-8DAA-98CA14000000}");
inline constexpr CATID CATID_ScanItems = MakeGuid("{75270A47-1594-11D2-8DBD-4697FA000000}");

// What every item component offers: its name, its kind and its properties dialog.
struct IScanItemComponent : IUnknown
{
    static constexpr IID kIid = MakeGuid("{C6137383-09C4-11D2-8DAA-98CA14000000}");

    virtual HRESULT GetDisplayName(std::string& name) = 0;
    virtual HRESULT GetIsFile(bool& isFile) = 0;
    // Shows the component's properties through the UI service; `confirmed` says
    // whether the user accepted a change (never true when read-only).
    virtual HRESULT EditProperties(IComponentUi& ui, bool readOnly, bool& confirmed) = 0;
};

struct IScanItemPath : IUnknown
{
    static constexpr IID kIid = MakeGuid("{C6137387-09C4-11D2-8DAA-98CA14000000}");

    virtual HRESULT GetPath(std::string& path) = 0;
    virtual HRESULT PutPath(const std::string& path) = 0;
};

// Offered by components that contain other items (folders).
struct IScanItemContainer : IUnknown
{
    static constexpr IID kIid = MakeGuid("{C6137384-09C4-11D2-8DAA-98CA14000000}");

    // Fills `children` with one counted reference per child, each offering
    // IScanItemComponent, in the order they are to be scanned.
    virtual HRESULT GetSubItems(std::vector<ComPtr<IScanItemComponent>>& children) = 0;
};

// The folder item's option: whether sub-folders are listed as children.
struct IFolderItemOptions : IUnknown
{
    static constexpr IID kIid = MakeGuid("{4E612477-6100-11D2-8E8A-0E1EC4000000}");

    virtual HRESULT GetRecursive(bool& recursive) = 0;
    virtual HRESULT PutRecursive(bool recursive) = 0;
};

// Makes the file and folder item classes creatable in this process and
// loadable from object streams (idempotent); every entry point below calls it.
void RegisterScanItemClasses();

// Writes the category and the two classes into HKEY_CLASSES_ROOT so the
// class chooser lists them; the program's registration step calls it.
[[nodiscard]] HRESULT RegisterScanItemCategory();

// Creates a file item (is a file) or a folder item for the path.
[[nodiscard]] ComPtr<IScanItemComponent> CreateItemComponent(const std::string& path, bool folder);

// The component's path through IScanItemPath; empty when it has none.
[[nodiscard]] std::string ComponentPath(IScanItemComponent& component);

} // namespace orv
