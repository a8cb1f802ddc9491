// The UI service through which item components and the class chooser talk to
// the user; the GUI implements it with dialogs, headless code uses CHeadlessComponentUi.
#pragma once

#include "platform/Guid.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv
{

// What an item's properties dialog shows and edits.
struct SItemProperties
{
    std::string kind; // "File" or "Folder"
    std::string path;
    std::optional<bool> recursive; // folders only: include sub-folders
};

struct SClassChoice
{
    CLSID clsid;
    std::string name; // the class's registered description, or its CLSID text
};

class IComponentUi
{
public:
    virtual ~IComponentUi() = default;

    // Lets the user pick one of the classes; nullopt when the user cancels.
    [[nodiscard]] virtual std::optional<size_t> ChooseClass(const std::string& title, const std::string& label,
                                                            const std::vector<SClassChoice>& classes) = 0;

    // Shows the properties (read-only: nothing may change); true when the user
    // confirmed a change, which is then in `properties`.
    [[nodiscard]] virtual bool EditItemProperties(SItemProperties& properties, bool readOnly) = 0;
};

// Without a user: the chooser takes the first class (none when there are
// none), and properties dialogs are dismissed without change.
class CHeadlessComponentUi final : public IComponentUi
{
public:
    std::optional<size_t> ChooseClass(const std::string&, const std::string&,
                                      const std::vector<SClassChoice>& classes) override
    {
        return classes.empty() ? std::nullopt : std::optional<size_t>(0);
    }
    bool EditItemProperties(SItemProperties&, bool) override { return false; }
};

// The class chooser's record: callers fill it field by field in this order, size first.
struct SChooseComClass
{
    static constexpr uint32_t kSize = 52;
    uint32_t size = kSize;
    IComponentUi* owner = nullptr;
    CATID category{};
    const char* title = nullptr;
    const char* label = nullptr;
    CLSID chosen{};
};

// Lists the classes registered in the record's category and lets the owner
// pick one; non-zero when a class was chosen (then in `chosen`). A record of
// the wrong size or without an owner chooses nothing.
[[nodiscard]] int ChooseComClass(SChooseComClass& record);

} // namespace orv
