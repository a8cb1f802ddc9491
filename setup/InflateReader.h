// Reads one zlib stream stored at an offset of a file, never producing more than a set limit.
#pragma once

#include "setup/FileHandle.h"
#include "setup/Messages.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace orv::setup
{

class CInflateReader
{
public:
    // corrupt: the error for a damaged stream or one longer than outputLimit.
    CInflateReader(const CFileHandle& file, uint64_t offset, EMessage corrupt,
                   uint64_t outputLimit = std::numeric_limits<uint64_t>::max());
    ~CInflateReader();
    CInflateReader(const CInflateReader&) = delete;
    CInflateReader& operator=(const CInflateReader&) = delete;

    // Up to size inflated bytes; 0 only at the end of the stream.
    [[nodiscard]] size_t ReadSome(void* data, size_t size);
    // Exactly size bytes, or "Unexpected end of stream".
    void Read(void* data, size_t size);
    [[nodiscard]] uint32_t ReadU32();
    // Fails with the corrupt error when the stream holds more data.
    void ExpectEnd();

private:
    struct Stream;
    const CFileHandle& m_file;
    uint64_t m_offset;
    EMessage m_corrupt;
    uint64_t m_remaining;
    bool m_finished = false;
    std::unique_ptr<Stream> m_stream;
    std::vector<unsigned char> m_input;
};

} // namespace orv::setup
