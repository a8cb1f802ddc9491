// Fuzzes the setup archive reader: the bytes become setup.cfg beside a program without a
// trailer, and the archive is opened, its support files and configuration read and every
// entry extracted into a scratch folder.
#include "setup/Archive.h"
#include "setup/Messages.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

const fs::path& Scratch()
{
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "fuzz-archive-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

void Extract(const orv::setup::CSetupArchive& archive, const fs::path& out)
{
    archive.ExtractSupportFiles(out);
    orv::setup::CSetupConfig config = archive.ReadConfiguration();
    orv::setup::ForEachComponent(config.components, [&](const orv::setup::CComponent& c) {
        for (const auto& file : c.files)
        {
            try
            {
                archive.ExtractFile(file, out / "entry");
            }
            catch (const orv::CException&)
            {
            }
        }
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path& dir = Scratch();
    {
        std::ofstream cfg(dir / "setup.cfg", std::ios::binary | std::ios::trunc);
        cfg.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fs::path out = dir / "out";
    fs::create_directories(out);
    try
    {
        Extract(orv::setup::CSetupArchive::Open(dir / "setup"), out);
    }
    catch (const orv::CException&)
    {
    }
    // Nothing may be written beside the scratch folders.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "setup.cfg" && e.path().filename() != "out")
            std::abort();
    fs::remove_all(out);
    return 0;
}
