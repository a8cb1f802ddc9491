// Fuzzes the TokenSet JSON import: any text imports or fails with InputError,
// and what an import gives exports to JSON that imports to the same TokenSet
// (stored bytes) and exports again to the same text.
#include "cli/Command.h"
#include "cli/TokenSetJson.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

using namespace orv;
using namespace orv::cli;

namespace
{

void Import(const std::string& text, CTokenDoc& doc)
{
    std::istringstream in(text);
    DocFromJson(ParseTokenSetJson(in), doc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CTokenDoc doc;
    try
    {
        Import(std::string(reinterpret_cast<const char*>(data), size), doc);
    }
    catch (const InputError&)
    {
        return 0;
    }
    const auto dump = [](const CTokenDoc& from) { return DocToJson(from).dump(2); };
    const std::string exported = dump(doc);
    CTokenDoc again;
    Import(exported, again);
    if (dump(again) != exported || again.StoredBytes() != doc.StoredBytes())
        std::abort();
    return 0;
}
