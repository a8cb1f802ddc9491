// Fuzzes TokenSet loading: any bytes load or fail with a CException, and a
// loaded TokenSet stores, reloads and stores again to the same bytes.
#include "documents/TokenDoc.h"
#include "platform/Exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CTokenDoc doc;
    try
    {
        doc.LoadBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    }
    catch (const CException&)
    {
        return 0;
    }
    for (const auto& token : doc.Tokens())
    {
        (void)token->ScanTypesAsString();
        (void)token->FlagsAsString();
        (void)token->AlertLevelAsString();
        (void)token->ExpandedExpression();
    }
    const std::string stored = doc.StoredBytes();
    CTokenDoc again;
    again.LoadBytes(stored);
    if (again.StoredBytes() != stored)
        std::abort();
    return 0;
}
