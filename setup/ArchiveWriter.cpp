// Building the archive bytes in the layout the reader expects.
#include "setup/ArchiveWriter.h"

#include "platform/Exceptions.h"
#include "setup/ArchiveFormat.h"
#include "setup/ConfigCodec.h"

#include <zlib.h>

namespace orv::setup
{
namespace
{

// Little-endian, the mirror of LoadU32: 0x11223344 is written as 44 33 22 11.
void PutU32(std::string& out, uint32_t w)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((w >> (8 * i)) & 0xFF);
}

void PutCountedName(std::string& out, const std::string& name)
{
    // The length includes the NUL, as the reader requires. "abc" becomes 04 00 00 00 'a' 'b' 'c'
    // 00. Names of 4096 characters or more will be rejected by the reader's limit.
    PutU32(out, static_cast<uint32_t>(name.size() + 1));
    out += name;
    out += '\0';
}

// Overwrites four bytes already present, so at + 3 must lie inside out. It is used to fill
// placeholder words once a position is known.
void SetU32(std::string& out, size_t at, uint32_t w)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>((w >> (8 * i)) & 0xFF);
}

std::string SupportStream(const std::vector<CSupportFile>& support)
{
    std::string raw;
    for (const auto& file : support)
    {
        PutU32(raw, kSupportTag);
        PutCountedName(raw, file.name);
        if (!file.reference.empty())
        {
            PutU32(raw, kSupportReference);
            PutCountedName(raw, file.reference);
        }
        else
        {
            PutU32(raw, static_cast<uint32_t>(file.content.size()));
            raw += file.content;
        }
    }
    PutU32(raw, kSupportEndTag);
    // The whole record sequence, end tag included, becomes one zlib stream, matching the single
    // reader that ExtractSupportFiles opens.
    return Deflate(raw);
}

std::string Entry(const CEntrySource& source)
{
    std::string out;
    PutU32(out, kEntryMagic);
    switch (source.storage)
    {
    case storageDeflated:
        // Each deflated entry is its own zlib stream. Its uncompressed length is not stored here,
        // because the reader takes it from the file record's size.
        out += static_cast<char>(kStorageInline | kEntryDeflated);
        out += Deflate(source.data);
        break;
    case storageRaw:
        out += static_cast<char>(kStorageInline);
        out += source.data;
        break;
    case storageBeside:
        out += static_cast<char>(kStorageBeside);
        PutCountedName(out, source.besideName);
        break;
    }
    return out;
}

uint32_t Offset(uint64_t at)
{
    // Positions stay at or below 0xFFFFFFF0 because offsets are stored as 32-bit words. A written
    // offset therefore never equals kNoArchive.
    if (at > 0xFFFFFFF0ull)
        throw CException("the setup archive would be larger than 4 GiB");
    return static_cast<uint32_t>(at);
}

} // namespace

std::string Deflate(const std::string& bytes)
{
    // compressBound gives the largest possible output, and the string is then trimmed to the size
    // compress2 reports.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw CException("zlib could not compress the data");
    out.resize(size);
    return out;
}

std::string BuildArchive(uint32_t base, const std::vector<CSupportFile>& support, const CSetupConfig& config,
                         const std::vector<CEntrySource>& entries)
{
    std::string out;
    // The two offset words and the entry table start as zeros and are patched once each stream's
    // position is known.
    PutU32(out, kArchiveMagic);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, static_cast<uint32_t>(entries.size()));
    size_t table = out.size();
    out.append(entries.size() * 4, '\0');

    // Offsets are absolute: base plus the position within the archive. With base 1000 and 2
    // entries, the table ends at 24, so the support offset is 1024.
    SetU32(out, 4, Offset(uint64_t{base} + out.size()));
    out += SupportStream(support);
    SetU32(out, 8, Offset(uint64_t{base} + out.size()));
    out += Deflate(WriteConfiguration(config));
    for (size_t i = 0; i < entries.size(); ++i)
    {
        SetU32(out, table + 4 * i, Offset(uint64_t{base} + out.size()));
        out += Entry(entries[i]);
    }
    return out;
}

std::string BuildSetupProgram(const std::string& program, const std::vector<CSupportFile>& support,
                              const CSetupConfig& config, const std::vector<CEntrySource>& entries)
{
    // The archive starts right after the program, so its offset equals the program size.
    uint32_t base = Offset(program.size());
    std::string out = program + BuildArchive(base, support, config, entries);
    PutU32(out, base);
    PutU32(out, kTrailerMarker);
    // Pads to a multiple of 8: a length of 1005 gets 3 zero bytes and 1008 gets none. The reader's
    // backward scan steps over the padding.
    out.append((8 - out.size() % 8) % 8, '\0');
    return out;
}

} // namespace orv::setup
