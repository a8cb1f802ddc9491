// ISourceFileHost: what a source file document needs of the program - the
// file change watcher, the file type table, two settings and the colour ids.
#pragma once

#include "app/AppColor.h"
#include "lineeditor/LineEdInterfaces.h"
#include "platform/ComPtr.h"

#include <cstdint>
#include <string_view>

namespace orv
{

class CFileChangeWatcher;
class CFileType;

class ISourceFileHost
{
public:
    [[nodiscard]] virtual CFileChangeWatcher& Watcher() = 0;
    // The program's file type for the path; null when none.
    [[nodiscard]] virtual const CFileType* FileTypeFor(std::string_view path) const = 0;
    [[nodiscard]] virtual int DefaultTabSize() const = 0;
    [[nodiscard]] virtual bool RescanOnSave() const = 0;
    // The scheme entry the application added for the colour.
    [[nodiscard]] virtual uint8_t ColorId(AppColor color) const = 0;
    // The scheme holding those entries; empty when there is none.
    [[nodiscard]] virtual const ComPtr<ILineEdColorScheme>& ColorScheme() const = 0;

protected:
    ~ISourceFileHost() = default;
};

} // namespace orv
