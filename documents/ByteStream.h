// Byte sources and sinks under an object stream: memory buffers and files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace orv
{

class IByteSource
{
public:
    virtual ~IByteSource() = default;
    // Reads up to size bytes; returns fewer only at the end of the source.
    [[nodiscard]] virtual size_t Read(void* buffer, size_t size) = 0;
    // Bytes not yet read, so readers can refuse lengths that cannot be there.
    [[nodiscard]] virtual uint64_t Remaining() const = 0;
};

class IByteSink
{
public:
    virtual ~IByteSink() = default;
    virtual void Write(const void* data, size_t size) = 0;
};

// Reads a byte buffer that outlives the source.
class CMemorySource final : public IByteSource
{
public:
    explicit CMemorySource(std::string_view bytes) : m_bytes(bytes) {}
    size_t Read(void* buffer, size_t size) override;
    uint64_t Remaining() const override { return m_bytes.size() - m_pos; }

private:
    std::string_view m_bytes;
    size_t m_pos = 0;
};

// Collects the bytes in memory, growing in steps of 4096 bytes as clipboard payloads do.
class CMemorySink final : public IByteSink
{
public:
    void Write(const void* data, size_t size) override;
    [[nodiscard]] const std::string& Bytes() const { return m_bytes; }
    [[nodiscard]] std::string Take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

// Reads a whole file; failures to open or read throw CFileException naming the file.
class CFileSource final : public IByteSource
{
public:
    explicit CFileSource(const std::filesystem::path& path);
    ~CFileSource() override;
    CFileSource(const CFileSource&) = delete;
    CFileSource& operator=(const CFileSource&) = delete;

    size_t Read(void* buffer, size_t size) override;
    uint64_t Remaining() const override { return m_size - m_pos; }

private:
    std::string m_path;
    int m_fd = -1;
    uint64_t m_size = 0;
    uint64_t m_pos = 0;
};

} // namespace orv
