// Helpers of the scan item and ScanSet tests: component GUIDs in stream bytes,
// scripted component UIs and small source trees.
#pragma once

#include "documents/ComponentUi.h"
#include "platform/Guid.h"
#include "tests/documents/StreamBytes.h"

#include <optional>
#include <string>
#include <vector>

namespace orv::test
{

inline StreamBytes& Guid(StreamBytes& bytes, const GUID& guid)
{
    bytes.Dword(guid.Data1).Word(guid.Data2).Word(guid.Data3);
    for (uint8_t b : guid.Data4)
        bytes.Byte(b);
    return bytes;
}

// The documented bytes of a file item component: version 1, length, path.
inline StreamBytes& FileItemBody(StreamBytes& bytes, const std::string& path)
{
    StreamBytes body;
    body.Str(path);
    return bytes.Word(1).Dword(uint32_t(body.str().size())).Raw(body.str());
}

// A component UI that answers from fixed choices and records what it was shown.
class CScriptedComponentUi final : public IComponentUi
{
public:
    std::optional<size_t> choice;
    std::optional<SItemProperties> edit; // the properties "entered"; nullopt cancels
    std::vector<std::string> shownClasses;
    std::vector<SItemProperties> shownProperties;
    std::vector<bool> shownReadOnly;

    std::optional<size_t> ChooseClass(const std::string&, const std::string&,
                                      const std::vector<SClassChoice>& classes) override
    {
        for (const auto& c : classes)
            shownClasses.push_back(c.name);
        return choice;
    }
    bool EditItemProperties(SItemProperties& properties, bool readOnly) override
    {
        shownProperties.push_back(properties);
        shownReadOnly.push_back(readOnly);
        if (!edit || readOnly)
            return false;
        properties = *edit;
        return true;
    }
};

} // namespace orv::test
