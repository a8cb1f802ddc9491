// The object stream: a flat little-endian encoding of values and polymorphic
// objects, used by TokenSet and ScanSet files and clipboard payloads. One stream
// either stores or loads; persistent classes serialize through one function
// that works in both directions.
#pragma once

#include "documents/ByteStream.h"
#include "documents/Persistent.h"
#include "documents/StreamComponent.h"
#include "documents/StreamException.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv
{

class CDocument;

class CObjectStream
{
public:
    static constexpr size_t kBufferSize = 4096;
    // Nested object references deeper than this fail with streamTooDeep.
    static constexpr int kMaxDepth = 512;

    // A storing stream; the document is the context that classes may ask for.
    explicit CObjectStream(IByteSink& sink, CDocument* document = nullptr);
    // A loading stream.
    explicit CObjectStream(IByteSource& source, CDocument* document = nullptr);
    CObjectStream(const CObjectStream&) = delete;
    CObjectStream& operator=(const CObjectStream&) = delete;
    ~CObjectStream();

    [[nodiscard]] bool IsStoring() const { return m_sink != nullptr; }
    [[nodiscard]] bool IsLoading() const { return m_source != nullptr; }
    // The document on whose behalf the stream runs; null for clipboard payloads.
    [[nodiscard]] CDocument* Document() const { return m_document; }
    // The folder that stored paths are relative to: set by a ScanSet for its
    // items and references, null for TokenSets and clipboard payloads.
    [[nodiscard]] const std::string* BaseFolder() const { return m_baseFolder ? &*m_baseFolder : nullptr; }
    void SetBaseFolder(std::optional<std::string> folder) { m_baseFolder = std::move(folder); }

    // Components are created by this factory instead of the registered table.
    void SetComponentFactory(StreamComponentFactory factory) { m_componentFactory = std::move(factory); }

    // ---- storing
    void WriteByte(uint8_t value);
    void WriteWord(uint16_t value);
    void WriteDword(uint32_t value);
    void WriteString(std::string_view text);
    void WriteCount(size_t count);
    void WriteStringList(const std::vector<std::string>& list);
    // Null, a back-reference to an object already in this stream, or a new object.
    void WriteObject(CPersistent* object);
    template <class T> void WriteObjectList(const std::vector<std::shared_ptr<T>>& list);
    void WriteComponent(const CComponentValue& value);
    // Hands the buffered bytes to the sink; call once storing is complete.
    void Flush();

    // ---- loading (every read fails with CStreamException or CFileException)
    [[nodiscard]] uint8_t ReadByte();
    [[nodiscard]] uint16_t ReadWord();
    [[nodiscard]] uint32_t ReadDword();
    [[nodiscard]] std::string ReadString();
    // A count of elements that take at least bytesEach bytes each; a count that
    // cannot fit in the remaining bytes fails with end of data.
    [[nodiscard]] uint32_t ReadCount(size_t bytesEach = 1);
    [[nodiscard]] std::vector<std::string> ReadStringList();
    // expected: the class (or a base of it) the object must have; null accepts any.
    [[nodiscard]] std::shared_ptr<CPersistent> ReadObject(const CPersistentClass* expected = nullptr);
    template <class T> [[nodiscard]] std::shared_ptr<T> ReadObjectOf();
    // Empties the list, then reads it; null references are dropped.
    template <class T> void ReadObjectList(std::vector<std::shared_ptr<T>>& list);
    [[nodiscard]] CComponentValue ReadComponent();
    // The stored schema of the object whose fields are being read.
    [[nodiscard]] uint16_t ObjectSchema() const { return m_objectSchema; }
    [[nodiscard]] uint64_t BytesLeft() const;

    // ---- both directions, for Serialize functions
    void Exchange(uint32_t& value);
    void Exchange(std::string& text);
    void Exchange(std::vector<std::string>& list);
    template <class T> void ExchangeObjects(std::vector<std::shared_ptr<T>>& list);

private:
    struct LoadEntry
    {
        const CPersistentClass* type = nullptr; // set for a class entry
        std::shared_ptr<CPersistent> object;    // set for an object entry
    };

    void WriteBytes(const void* data, size_t size);
    void WriteIndexTag(uint32_t index, uint32_t newClassBit);
    void ReadBytes(void* data, size_t size);
    void Need(uint64_t size) const;
    uint32_t ReadLength(bool allowWide, bool& wide);
    const CPersistentClass& ReadClassRecord(uint16_t& schema);

    IByteSink* m_sink = nullptr;
    IByteSource* m_source = nullptr;
    CDocument* m_document = nullptr;
    std::optional<std::string> m_baseFolder;
    std::unique_ptr<char[]> m_buffer;
    size_t m_pos = 0;
    size_t m_end = 0;

    uint32_t m_nextIndex = 1;
    std::unordered_map<const CPersistent*, uint32_t> m_storedObjects;
    std::unordered_map<const CPersistentClass*, uint32_t> m_storedClasses;
    std::vector<LoadEntry> m_loaded;
    std::unordered_map<const CPersistentClass*, uint16_t> m_loadedSchemas;
    uint16_t m_objectSchema = 0xFFFF;
    int m_depth = 0;
    StreamComponentFactory m_componentFactory;
};

template <class T> void CObjectStream::WriteObjectList(const std::vector<std::shared_ptr<T>>& list)
{
    WriteCount(list.size());
    for (const auto& object : list)
        WriteObject(object.get());
}

template <class T> std::shared_ptr<T> CObjectStream::ReadObjectOf()
{
    return std::static_pointer_cast<T>(ReadObject(&T::Class));
}

template <class T> void CObjectStream::ReadObjectList(std::vector<std::shared_ptr<T>>& list)
{
    list.clear();
    const uint32_t count = ReadCount(sizeof(uint16_t));
    for (uint32_t i = 0; i < count; ++i)
        if (auto object = ReadObjectOf<T>())
            list.push_back(std::move(object));
}

template <class T> void CObjectStream::ExchangeObjects(std::vector<std::shared_ptr<T>>& list)
{
    if (IsStoring())
        WriteObjectList(list);
    else
        ReadObjectList(list);
}

} // namespace orv
