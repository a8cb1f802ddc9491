// Fuzzes ScanSet loading: any bytes load or fail with a CException, and what a
// loaded ScanSet stores loads again and, stored once more, gives the same bytes.
#include "documents/ProjectDoc.h"
#include "platform/Exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

using namespace orv;

namespace
{

// One file per fuzzing process, so loading sets the ScanSet's folder as it
// does for real documents and relative references are followed.
const std::filesystem::path& FuzzFile()
{
    static const std::filesystem::path path = [] {
        const auto folder = std::filesystem::temp_directory_path() / ("orvane-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "proj");
        return folder / "proj" / "fuzz.ovs";
    }();
    return path;
}

void WriteFuzzFile(std::string_view bytes)
{
    std::ofstream out(FuzzFile(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Loading follows relative forms that exist, so the first store may differ
// from the input; from then on the stored bytes must be stable.
std::string StoreAfterReload(const std::string& stored)
{
    WriteFuzzFile(stored);
    CProjectDoc doc;
    doc.Load(FuzzFile());
    return doc.StoredBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzFile(std::string_view(reinterpret_cast<const char*>(data), size));
    CProjectDoc doc;
    try
    {
        doc.Load(FuzzFile());
    }
    catch (const CException&)
    {
        return 0;
    }
    for (const auto& reference : doc.TokenSets())
        (void)reference->DisplayName();
    for (const auto& item : doc.Items())
        (void)item->DisplayName();

    const std::string once = StoreAfterReload(doc.StoredBytes());
    if (StoreAfterReload(once) != once)
        std::abort();
    return 0;
}
