// Every test runs with ORVANE_REGISTRY_DIR set to a folder of its own, so no
// test sees another's hive nor the user's real settings.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace orv::test
{

TempDir::TempDir()
{
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the writable buffer that
    // std::string::data() gives.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps the destructor from throwing. A folder that cannot be removed
    // is left behind.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path TempDir::Write(std::string_view relative, std::string_view bytes) const
{
    auto file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    // trunc replaces any existing file. binary writes the bytes unchanged.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream bad, and that throws.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    return file;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

static std::filesystem::path FromEnv(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    // An empty value counts as unset, so the build-time fallback is used.
    return value && *value ? value : fallback;
}

std::filesystem::path SourceDir()
{
    return FromEnv("ORVANE_SOURCE_DIR", ORVANE_TEST_SOURCE_DIR);
}
std::filesystem::path BinaryDir()
{
    return FromEnv("ORVANE_BINARY_DIR", ORVANE_TEST_BINARY_DIR);
}

namespace
{

// Gives each test a registry folder of its own: it is made at test start, put into
// ORVANE_REGISTRY_DIR (overwriting any value already there) and deleted with its contents at test
// end.
class FreshHiveListener : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override
    {
        m_hive = std::make_unique<TempDir>();
        setenv("ORVANE_REGISTRY_DIR", m_hive->path().c_str(), 1);
    }
    void OnTestEnd(const testing::TestInfo&) override { m_hive.reset(); }

    std::unique_ptr<TempDir> m_hive;
};

// Runs during static initialisation, so the listener is in place before any test starts.
// googletest takes ownership of the listener it is given.
const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshHiveListener);
    return true;
}();

} // namespace
} // namespace orv::test
