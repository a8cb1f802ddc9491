// zlib inflation of an archive stream read straight from the file with pread.
#include "setup/InflateReader.h"

#include <algorithm>

#include <zlib.h>

namespace orv::setup
{

struct CInflateReader::Stream
{
    z_stream z{};
};

namespace
{
// Compressed input is fetched from the file in pieces of this size.
constexpr size_t kInputChunk = 64 * 1024;
}

CInflateReader::CInflateReader(const CFileHandle& file, uint64_t offset, EMessage corrupt, uint64_t outputLimit)
    : m_file(file), m_offset(offset), m_corrupt(corrupt), m_remaining(outputLimit),
      m_stream(std::make_unique<Stream>()), m_input(kInputChunk)
{
    if (inflateInit(&m_stream->z) != Z_OK)
        throw CSetupError(m_corrupt);
}

CInflateReader::~CInflateReader()
{
    inflateEnd(&m_stream->z);
}

size_t CInflateReader::ReadSome(void* data, size_t size)
{
    z_stream& z = m_stream->z;
    if (m_finished || size == 0)
        return 0;
    // Ask for one byte more than allowed so that an overlong stream is caught, never delivered.
    uint64_t allowed = m_remaining == std::numeric_limits<uint64_t>::max() ? m_remaining : m_remaining + 1;
    // The 1 GiB cap keeps size within zlib's unsigned int avail_out. Example: with 10 bytes left
    // allowed is 11, and a stream that inflates to 11 bytes produces 11, which exceeds m_remaining
    // and throws below.
    size = static_cast<size_t>(std::min<uint64_t>({uint64_t{size}, allowed, uint64_t{1} << 30}));
    z.next_out = static_cast<Bytef*>(data);
    z.avail_out = static_cast<uInt>(size);
    // Loops until at least one byte is produced or the stream ends; Z_BUF_ERROR only means no
    // progress with the present buffers, so more input is fetched on the next pass.
    while (z.avail_out == size && !m_finished)
    {
        if (z.avail_in == 0)
        {
            size_t got = m_file.ReadAt(m_offset, m_input.data(), m_input.size());
            // The file ends before the stream does.
            if (got == 0)
                throw CSetupError(msgUnexpectedEnd);
            m_offset += got;
            z.next_in = m_input.data();
            z.avail_in = static_cast<uInt>(got);
        }
        int rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_STREAM_END)
            m_finished = true;
        else if (rc != Z_OK && rc != Z_BUF_ERROR)
            throw CSetupError(m_corrupt);
    }
    size_t produced = size - z.avail_out;
    if (produced > m_remaining)
        throw CSetupError(m_corrupt);
    m_remaining -= produced;
    return produced;
}

void CInflateReader::Read(void* data, size_t size)
{
    auto* out = static_cast<char*>(data);
    while (size > 0)
    {
        size_t got = ReadSome(out, size);
        if (got == 0)
            throw CSetupError(msgUnexpectedEnd);
        out += got;
        size -= got;
    }
}

uint32_t CInflateReader::ReadU32()
{
    unsigned char b[4];
    Read(b, 4);
    // Little-endian: the bytes 01 00 00 00 give 1.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

void CInflateReader::ExpectEnd()
{
    unsigned char extra;
    // Once the stream has ended ReadSome returns 0 and this passes; with m_remaining at 0 a
    // further byte makes ReadSome itself throw the corrupt error.
    if (ReadSome(&extra, 1) != 0)
        throw CSetupError(m_corrupt);
}

} // namespace orv::setup
