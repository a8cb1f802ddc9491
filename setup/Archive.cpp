// Locating the archive, reading its header and streams, and extracting file entries.
#include "setup/Archive.h"

#include "setup/ArchiveFormat.h"
#include "setup/ConfigCodec.h"
#include "setup/FileTime.h"
#include "setup/InflateReader.h"
#include "setup/Messages.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::setup
{
namespace
{

// kCopyChunk sizes the buffer used for copying support files and file entries, kConfigLimit is the
// cap handed to the reader of the configuration stream, and kNameLimit bounds a counted name's
// length, the trailing NUL included.
constexpr size_t kCopyChunk = 64 * 1024;
constexpr uint64_t kConfigLimit = 64ull * 1024 * 1024;
constexpr uint32_t kNameLimit = 4096;

uint32_t LoadU32(const unsigned char* p)
{
    // Little-endian: bytes 01 02 03 04 give 0x04030201. p[3] is widened before the shift because a
    // promoted int shifted by 24 could reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Scans the block backwards for the marker; the archive offset is the word before it.
std::optional<uint32_t> FindTrailer(const CFileHandle& file)
{
    // The block is the whole file when the file is shorter than kTrailerSearch, so size - block
    // never goes below zero.
    uint64_t size = file.Size();
    size_t block = static_cast<size_t>(std::min<uint64_t>(size, kTrailerSearch));
    std::vector<unsigned char> tail(block);
    // A short read counts as no trailer, so Open falls back to setup.cfg.
    if (file.ReadAt(size - block, tail.data(), block) != block)
        return std::nullopt;
    // The scan starts with the last four bytes (pos 8188 for a full 8192-byte block) and stops at
    // pos 4, so the offset word at pos - 4 is always inside the block. Scanning backwards steps
    // over the zero padding the writer puts after the marker. A block under 8 bytes never enters
    // the loop. The match nearest the end wins.
    for (size_t pos = block >= 4 ? block - 4 : 0; pos >= 4; --pos)
    {
        if (LoadU32(&tail[pos]) != kTrailerMarker)
            continue;
        uint32_t offset = LoadU32(&tail[pos - 4]);
        // A trailer that names kNoArchive is treated like a missing one.
        if (offset == kNoArchive)
            return std::nullopt;
        return offset;
    }
    return std::nullopt;
}

// A length-prefixed string of the support stream or a kind-2 entry; the length counts the NUL.
std::string ReadCountedName(const std::function<void(void*, size_t)>& read, EMessage corrupt)
{
    unsigned char b[4];
    // read must fill the buffer or throw, because the bytes are used without a length check.
    read(b, 4);
    uint32_t length = LoadU32(b);
    // The length counts the NUL, so a stored "abc" has length 4 and a length of 0 cannot be valid.
    if (length == 0 || length > kNameLimit)
        throw CSetupError(corrupt);
    std::string name(length, '\0');
    read(name.data(), length);
    if (name.back() != '\0')
        throw CSetupError(corrupt);
    // Cuts at the first NUL, so stored bytes "ab\0c\0" yield "ab".
    name.resize(std::strlen(name.c_str()));
    return name;
}

void SetFileTime(const CFileHandle& out, const timespec& time)
{
    // The access and modification times are both set to the same value.
    timespec times[2] = {time, time};
    ::futimens(out.Fd(), times);
}

// Deletes a partly written output unless the work finishes.
class COutputGuard
{
public:
    explicit COutputGuard(std::filesystem::path path) : m_path(std::move(path)) {}
    // Removes by path only when Done was not reached, which is the case whenever an exception
    // unwinds past the guard. Copying is deleted so that a path is unlinked at most once.
    ~COutputGuard()
    {
        if (!m_done)
            ::unlink(m_path.c_str());
    }
    COutputGuard(const COutputGuard&) = delete;
    COutputGuard& operator=(const COutputGuard&) = delete;
    void Done() { m_done = true; }

private:
    std::filesystem::path m_path;
    bool m_done = false;
};

} // namespace

bool IsPlainFileName(const std::string& name)
{
    // Both separators are rejected, so "../x" and "a\\b" fail. Names read from the archive are
    // joined to a folder only after passing this check.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

CSetupArchive CSetupArchive::Open(const std::filesystem::path& program)
{
    CSetupArchive archive;
    // If the program cannot be opened or holds no trailer, the archive is read from setup.cfg in
    // the same folder, starting at offset 0. m_source follows the file actually used, because
    // beside entries are looked up in its folder.
    archive.m_file = CFileHandle::OpenRead(program);
    archive.m_source = program;
    std::optional<uint32_t> offset;
    if (archive.m_file.IsOpen())
        offset = FindTrailer(archive.m_file);
    if (offset)
        archive.m_offset = *offset;
    else
    {
        archive.m_source = program.parent_path() / "setup.cfg";
        archive.m_file = CFileHandle::OpenRead(archive.m_source);
        if (!archive.m_file.IsOpen())
            throw CFileException(archive.m_source.string(), std::strerror(errno));
        archive.m_offset = 0;
    }
    // Every other member reads the offsets and the table that ReadHeader fills, so this must
    // finish before the archive is returned.
    archive.ReadHeader();
    return archive;
}

void CSetupArchive::ReadHeader()
{
    unsigned char head[kArchiveHeaderSize];
    if (m_file.ReadAt(m_offset, head, sizeof head) != sizeof head || LoadU32(head) != kArchiveMagic)
        throw CSetupError(msgConfigCorrupt);
    // The header is four words: magic, support stream offset, configuration offset and entry
    // count. The count is followed by that many entry offsets, all absolute within the file.
    m_supportOffset = LoadU32(head + 4);
    m_configOffset = LoadU32(head + 8);
    uint32_t count = LoadU32(head + 12);
    // The sum is done in 64 bits and checked against the file size before allocating, so a huge
    // count fails here instead of wrapping or allocating gigabytes. Example: offset 1000 and 3
    // entries give 1000 + 16 + 12 = 1028.
    uint64_t tableEnd = uint64_t{m_offset} + kArchiveHeaderSize + uint64_t{count} * 4;
    if (tableEnd > m_file.Size())
        throw CSetupError(msgConfigCorrupt);
    std::vector<unsigned char> table(size_t{count} * 4);
    if (m_file.ReadAt(m_offset + kArchiveHeaderSize, table.data(), table.size()) != table.size())
        throw CSetupError(msgConfigCorrupt);
    m_entries.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        m_entries[i] = LoadU32(&table[size_t{i} * 4]);
}

void CSetupArchive::ExtractSupportFiles(const std::filesystem::path& folder) const
{
    // The support files form one inflated stream of records: a tag, a counted name, a size word,
    // then either size bytes or a counted reference path. The stream ends with kSupportEndTag.
    CInflateReader in(m_file, m_supportOffset, msgConfigCorrupt);
    auto read = [&](void* data, size_t size) { in.Read(data, size); };
    std::vector<char> buffer(kCopyChunk);
    for (;;)
    {
        uint32_t tag = in.ReadU32();
        if (tag == kSupportEndTag)
            return;
        if (tag != kSupportTag)
            throw CSetupError(msgConfigCorrupt);
        std::string name = ReadCountedName(read, msgConfigCorrupt);
        if (!IsPlainFileName(name))
            throw CSetupError(msgConfigCorrupt);
        std::filesystem::path target = folder / name;
        CFileHandle out = CFileHandle::Create(target, 0700);
        // From here on, any throw deletes target.
        COutputGuard guard(target);
        uint32_t size = in.ReadU32();
        // kSupportReference in the size word means the content is copied from the named file
        // instead of from the stream.
        if (size == kSupportReference)
        {
            std::string source = ReadCountedName(read, msgConfigCorrupt);
            std::string bytes = ReadWholeFile(source);
            out.WriteAll(bytes.data(), bytes.size(), target.string());
        }
        else
        {
            // Copies in pieces of at most 64 KiB: size 150000 goes as 65536, 65536 and 18928.
            for (uint32_t left = size; left > 0;)
            {
                size_t piece = std::min<size_t>(left, buffer.size());
                in.Read(buffer.data(), piece);
                out.WriteAll(buffer.data(), piece, target.string());
                left -= static_cast<uint32_t>(piece);
            }
        }
        guard.Done();
    }
}

CSetupConfig CSetupArchive::ReadConfiguration() const
{
    // The configuration stream is read through the capped reader.
    CInflateReader in(m_file, m_configOffset, msgConfigCorrupt, kConfigLimit);
    CSetupConfig config = setup::ReadConfiguration(in);
    // The header's file count must equal the number of table entries. Because the file records
    // receive indices 0..count-1 depth-first, every entry index produced here then lies inside the
    // table.
    if (config.header.fileCount != m_entries.size())
        throw CSetupError(msgConfigCorrupt);
    return config;
}

void CSetupArchive::ExtractFile(const CFileRecord& record, const std::filesystem::path& output) const
{
    CFileHandle out = CFileHandle::Create(output);
    // Removes output if the inner ExtractFile throws.
    COutputGuard guard(output);
    ExtractFile(record, out, output);
    guard.Done();
}

void CSetupArchive::ExtractFile(const CFileRecord& record, const CFileHandle& out,
                                const std::filesystem::path& output) const
{
    // The index is still checked here because a record can reach this method without passing
    // through ReadConfiguration.
    if (record.entry >= m_entries.size())
        throw CSetupError(msgSetupDataCorrupt);
    // at is 64-bit, so advancing past each piece cannot wrap.
    uint64_t at = m_entries[record.entry];
    // An entry begins with five bytes: the magic and a flags byte. The flag's low nibble is the
    // storage kind and its top bit marks zlib data.
    unsigned char head[5];
    if (m_file.ReadAt(at, head, sizeof head) != sizeof head || LoadU32(head) != kEntryMagic)
        throw CSetupError(msgSetupDataCorrupt);
    at += sizeof head;
    std::vector<char> buffer(kCopyChunk);
    switch (head[4] & kStorageMask)
    {
    case kStorageInline:
    {
        std::optional<CInflateReader> in;
        if (head[4] & kEntryDeflated)
            in.emplace(m_file, at, msgSetupDataCorrupt, record.size);
        for (uint32_t left = record.size; left > 0;)
        {
            size_t piece = std::min<size_t>(left, buffer.size());
            if (in)
                in->Read(buffer.data(), piece);
            else if (m_file.ReadAt(at, buffer.data(), piece) != piece)
                throw CSetupError(msgUnexpectedEnd);
            at += piece;
            out.WriteAll(buffer.data(), piece, output.string());
            left -= static_cast<uint32_t>(piece);
        }
        if (in)
            in->ExpectEnd();
        // The time is set after all data is written, because writes would move the modification
        // time again.
        SetFileTime(out, FileTimeToTimespec(record.time));
        return;
    }
    case kStorageBeside:
    {
        // Reads the counted name straight from the file, advancing at. A short read throws, as
        // ReadCountedName requires.
        auto read = [&](void* data, size_t size) {
            if (m_file.ReadAt(at, data, size) != size)
                throw CSetupError(msgSetupDataCorrupt);
            at += size;
        };
        std::string name = ReadCountedName(read, msgSetupDataCorrupt);
        if (!IsPlainFileName(name))
            throw CSetupError(msgSetupDataCorrupt);
        // The beside file must sit in the same folder as the archive's source file.
        std::filesystem::path source = m_source.parent_path() / name;
        CFileHandle in = CFileHandle::OpenRead(source);
        if (!in.IsOpen())
            throw CFileException(source.string(), std::strerror(errno));
        uint64_t pos = 0;
        // Copies until ReadAt returns 0, so the size is whatever the beside file holds.
        while (size_t got = in.ReadAt(pos, buffer.data(), buffer.size()))
        {
            out.WriteAll(buffer.data(), got, output.string());
            pos += got;
        }
        struct stat st
        {
        };
        // When fstat succeeds, the output takes the source's modification time and permission
        // bits, with 07777 keeping the setuid, setgid and sticky bits as well.
        if (::fstat(in.Fd(), &st) == 0)
        {
            SetFileTime(out, st.st_mtim);
            ::fchmod(out.Fd(), st.st_mode & 07777);
        }
        return;
    }
    default:
        return;
    }
}

} // namespace orv::setup
