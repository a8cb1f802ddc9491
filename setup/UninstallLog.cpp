// Uninstall log bytes: "OUL1", u32 variable count, name/value pairs, then kind-tagged records.
// Strings are a u32 length (counting a terminating NUL) followed by the bytes and the NUL.
#include "setup/UninstallLog.h"

#include "setup/Messages.h"

#include <fcntl.h>
#include <unistd.h>

namespace orv::setup
{
namespace
{

constexpr char kLogMagic[4] = {'O', 'U', 'L', '1'};
// The longest string the reader accepts is 1,048,576 bytes, including the terminating NUL.
constexpr uint32_t kStringLimit = 1 << 20;

void PutU32(std::string& out, uint32_t w)
{
    // Little-endian: 5 becomes the bytes 05 00 00 00.
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((w >> (8 * i)) & 0xFF);
}

void PutString(std::string& out, const std::string& s)
{
    // Example: "ab" is written as 03 00 00 00 'a' 'b' 00.
    PutU32(out, static_cast<uint32_t>(s.size() + 1));
    out += s;
    out += '\0';
}

class CLogReader
{
public:
    explicit CLogReader(std::string bytes) : m_bytes(std::move(bytes)) {}
    [[nodiscard]] bool AtEnd() const { return m_at == m_bytes.size(); }
    uint32_t U32()
    {
        Need(4);
        const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.data() + m_at);
        m_at += 4;
        // The top byte is widened to uint32_t before the 24-bit shift so that shift is done
        // unsigned.
        return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    std::string String()
    {
        uint32_t n = U32();
        // A length of 0 is never valid, since every string carries at least its NUL.
        if (n == 0 || n > kStringLimit)
            throw CSetupError(msgInvalidLog);
        Need(n);
        std::string s = m_bytes.substr(m_at, n - 1);
        // The last byte must be the NUL and no NUL may come earlier, so the string read matches
        // what PutString wrote.
        if (m_bytes[m_at + n - 1] != '\0' || s.find('\0') != std::string::npos)
            throw CSetupError(msgInvalidLog);
        m_at += n;
        return s;
    }
    void Magic()
    {
        Need(4);
        // The comparison starts at offset 0, so Magic must be the first read.
        if (m_bytes.compare(0, 4, kLogMagic, 4) != 0)
            throw CSetupError(msgInvalidLog);
        m_at = 4;
    }

private:
    void Need(size_t n) const
    {
        // m_at never passes the size, so the subtraction cannot wrap.
        if (m_bytes.size() - m_at < n)
            throw CSetupError(msgInvalidLog);
    }
    std::string m_bytes;
    size_t m_at = 0;
};

} // namespace

// O_EXCL makes creation fail when a log already exists; mode 0644 keeps it writable only by its
// owner, which the uninstaller's ownership check requires.
CUninstallLogWriter::CUninstallLogWriter(const std::filesystem::path& path, const CVariables& variables)
    : CUninstallLogWriter(CFileHandle(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)), path,
                          variables)
{
}

CUninstallLogWriter::CUninstallLogWriter(CFileHandle file, const std::filesystem::path& path,
                                         const CVariables& variables)
    : m_path(path), m_file(std::move(file))
{
    if (!m_file.IsOpen())
        throw CFileException(path.string(), "cannot create the uninstall log");
    std::string out(kLogMagic, 4);
    PutU32(out, static_cast<uint32_t>(variables.All().size()));
    for (const auto& [name, value] : variables.All())
    {
        PutString(out, name);
        PutString(out, value);
    }
    m_file.WriteAll(out.data(), out.size(), m_path.string());
}

void CUninstallLogWriter::Append(const CLogRecord& record)
{
    std::string out;
    PutU32(out, record.kind);
    PutString(out, record.path);
    // Shortcut and folder records are kind and path only; registry records add name and flags;
    // file records add name, flags and sharing. ReadUninstallLog must read the same fields in the
    // same order.
    if (record.kind == logRegistry || record.kind == logFile)
    {
        PutString(out, record.name);
        PutU32(out, record.flags);
    }
    if (record.kind == logFile)
        PutU32(out, record.sharing);
    m_file.WriteAll(out.data(), out.size(), m_path.string());
    ::fdatasync(m_file.Fd());
}

CUninstallLog ReadUninstallLog(const std::filesystem::path& path)
{
    std::string bytes;
    try
    {
        bytes = ReadWholeFile(path);
    }
    catch (const CFileException&)
    {
        // A missing or unreadable file is reported with the same message as malformed bytes.
        throw CSetupError(msgInvalidLog);
    }
    CLogReader in(std::move(bytes));
    in.Magic();
    CUninstallLog log;
    for (uint32_t n = in.U32(); n > 0; --n)
    {
        // The name is read in its own statement because the order in which function arguments are
        // evaluated is unspecified.
        std::string name = in.String();
        log.variables.Set(name, in.String());
    }
    // Records run to the exact end of the bytes; a record cut short throws through Need.
    while (!in.AtEnd())
    {
        CLogRecord r;
        uint32_t kind = in.U32();
        // Kinds above logFolder (3) are rejected before the cast, so the enum holds only known
        // values.
        if (kind > logFolder)
            throw CSetupError(msgInvalidLog);
        r.kind = static_cast<ELogKind>(kind);
        r.path = in.String();
        if (r.kind == logRegistry || r.kind == logFile)
        {
            r.name = in.String();
            r.flags = in.U32();
        }
        if (r.kind == logFile)
            r.sharing = in.U32();
        log.records.push_back(std::move(r));
    }
    return log;
}

} // namespace orv::setup
