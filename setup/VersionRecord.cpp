// Finding and comparing embedded version records.
#include "setup/VersionRecord.h"

#include "setup/FileHandle.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace orv::setup
{
namespace
{

// Built at run time so that this reader's own code never holds a record's
// magic: the case shift is read through a volatile, since an optimiser folds
// a plain transform into the finished bytes.
std::string Magic()
{
    static volatile char caseShift = 'a' - 'A';
    std::string magic = "orvversnrec1";
    for (char& c : magic)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - caseShift);
    return magic;
}

constexpr size_t kChunk = 1 << 20;

} // namespace

std::optional<CVersionRecord> ReadVersionRecord(const std::filesystem::path& path)
{
    CFileHandle file = CFileHandle::OpenRead(path);
    if (!file.IsOpen())
        return std::nullopt;
    const std::string magic = Magic();
    std::vector<char> buffer(kChunk + sizeof(CVersionRecord));
    uint64_t offset = 0;
    for (;;)
    {
        size_t got = file.ReadAt(offset, buffer.data(), buffer.size());
        auto end = buffer.begin() + static_cast<std::ptrdiff_t>(got);
        auto hit = std::search(buffer.begin(), end, magic.begin(), magic.end());
        if (hit != end && end - hit >= static_cast<std::ptrdiff_t>(sizeof(CVersionRecord)))
        {
            CVersionRecord record;
            std::memcpy(&record, &*hit, sizeof record);
            return record;
        }
        if (got < buffer.size())
            return std::nullopt;
        offset += kChunk; // chunks overlap by one record, so none is split unseen
    }
}

EVersionOrder CompareVersions(const CVersionRecord& existing, const CVersionRecord& incoming)
{
    if (std::memcmp(&existing, &incoming, sizeof existing) == 0)
        return versionSame;
    uint64_t a = uint64_t{existing.fileVersionMS} << 32 | existing.fileVersionLS;
    uint64_t b = uint64_t{incoming.fileVersionMS} << 32 | incoming.fileVersionLS;
    if (a != b)
        return a < b ? versionOlder : versionNewer;
    return versionMismatched;
}

} // namespace orv::setup
