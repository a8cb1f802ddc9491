// Fuzzes hive text parsing: any bytes give operations or a CRegistryException,
// and a parsed hive written out reads back to the same text.
#include "platform/Hive.h"

#include <cstdint>
#include <string_view>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<RegOperation> operations;
    try
    {
        operations = ParseRegText(text, "fuzz");
    }
    catch (const CRegistryException&)
    {
        return 0;
    }
    for (RegRoot fileRoot : {RegRoot::LocalMachine, RegRoot::CurrentUser})
    {
        std::vector<RegOperation> mine;
        for (const auto& op : operations)
            if ((op.root == RegRoot::ClassesRoot ? RegRoot::LocalMachine : op.root) == fileRoot)
                mine.push_back(op);
        CHiveKey tree;
        ApplyRegOperations(tree, mine);
        const std::string written = FormatHiveText(tree, fileRoot);
        try
        {
            const auto reread = ParseHiveText(written, fileRoot, "rewritten");
            if (FormatHiveText(*reread, fileRoot) != written)
                __builtin_trap(); // the written form must be stable
        }
        catch (const CRegistryException&)
        {
            __builtin_trap(); // what we write we must be able to read
        }
    }
    return 0;
}
