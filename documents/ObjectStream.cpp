// Writer and reader of the object stream encoding.
#include "documents/ObjectStream.h"

#include <cstring>
#include <map>

namespace orv
{
namespace
{

// Tags are little-endian words: zero is null, an index below 0x7FFF refers back to an earlier
// entry, the 0x8000 bit marks a class index, and 0xFFFF opens a new class record.
constexpr uint16_t kNullTag = 0x0000;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kBigIndexTag = 0x7FFF;
constexpr uint32_t kClassBit = 0x80000000u;
constexpr uint16_t kClassTagBit = 0x8000;
// The writer never stores a word length of 0xFFFE, so on reading that value can only mean that
// UTF-16 text follows.
constexpr uint16_t kWideStringMark = 0xFFFE;
constexpr uint32_t kWordEscape = 0xFFFF;
constexpr size_t kMaxClassName = 63;
constexpr size_t kGuidSize = 16;

[[noreturn]] void Fail(StreamFailure kind)
{
    throw CStreamException(kind);
}

// Example: U+00E9 becomes 0xC3 0xA9, because 0xE9 >> 6 is 3 and 0xE9 & 0x3F is 0x29.
void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80)
        out += static_cast<char>(code);
    else if (code < 0x800)
    {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Wide strings become UTF-8, the byte encoding of the rest of the program on
// Linux; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const std::vector<uint16_t>& units)
{
    constexpr uint32_t kReplacement = 0xFFFD;
    std::string out;
    out.reserve(units.size());
    // A high surrogate joins the following low surrogate. Example: D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = U+1F600, and the low unit is skipped.
    for (size_t i = 0; i < units.size(); ++i)
    {
        const uint32_t unit = units[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
        {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        }
        else if (unit >= 0xD800 && unit < 0xE000)
            AppendUtf8(out, kReplacement);
        else
            AppendUtf8(out, unit);
    }
    return out;
}

std::map<CLSID, ComPtr<IStreamComponent> (*)()>& ComponentClasses()
{
    // The table is built on first use, so registrations made during static initialisation in other
    // files still find it.
    static std::map<CLSID, ComPtr<IStreamComponent> (*)()> classes;
    return classes;
}

} // namespace

void RegisterStreamComponent(const CLSID& clsid, ComPtr<IStreamComponent> (*create)())
{
    // Registering the same CLSID again replaces the earlier factory.
    ComponentClasses()[clsid] = create;
}

ComPtr<IStreamComponent> CreateStreamComponent(const CLSID& clsid)
{
    const auto found = ComponentClasses().find(clsid);
    // An unknown CLSID gives null rather than an exception; ReadComponent turns that into
    // streamBadClass.
    return found == ComponentClasses().end() ? nullptr : found->second();
}

CObjectStream::CObjectStream(IByteSink& sink, CDocument* document)
    : m_sink(&sink), m_document(document), m_buffer(new char[kBufferSize])
{
}

CObjectStream::CObjectStream(IByteSource& source, CDocument* document)
    : m_source(&source), m_document(document), m_buffer(new char[kBufferSize])
{
    // The writer starts numbering at 1, so this placeholder keeps each loaded entry at the index
    // the writer gave it.
    m_loaded.emplace_back(); // index 0 stands for null
}

CObjectStream::~CObjectStream() = default;

// ---- storing

void CObjectStream::WriteBytes(const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        // A full buffer is flushed only when more bytes arrive, so the last partial buffer stays
        // here until Flush is called.
        if (m_pos == kBufferSize)
            Flush();
        const size_t n = std::min(size, kBufferSize - m_pos);
        std::memcpy(m_buffer.get() + m_pos, bytes, n);
        m_pos += n;
        bytes += n;
        size -= n;
    }
}

void CObjectStream::Flush()
{
    if (m_sink && m_pos > 0)
        m_sink->Write(m_buffer.get(), m_pos);
    // m_pos is reset even with no sink, so the buffer is always reused from its start.
    m_pos = 0;
}

void CObjectStream::WriteByte(uint8_t value)
{
    WriteBytes(&value, 1);
}

void CObjectStream::WriteWord(uint16_t value)
{
    // Low byte first: 0x1234 is written as 0x34 0x12.
    const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    WriteBytes(bytes, sizeof bytes);
}

void CObjectStream::WriteDword(uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    WriteBytes(bytes, sizeof bytes);
}

void CObjectStream::WriteString(std::string_view text)
{
    const size_t n = text.size();
    if (n > UINT32_MAX)
        throw CException("a text is too long to be stored");
    // Lengths below 0xFF take one byte. Longer ones take 0xFF and then a word; from 0xFFFE upwards
    // they take 0xFF, the word 0xFFFF and then a dword, which keeps the word clear of the wide
    // mark.
    if (n < 0xFF)
        WriteByte(static_cast<uint8_t>(n));
    else
    {
        WriteByte(0xFF);
        if (n < kWideStringMark)
            WriteWord(static_cast<uint16_t>(n));
        else
        {
            WriteWord(0xFFFF);
            WriteDword(static_cast<uint32_t>(n));
        }
    }
    WriteBytes(text.data(), n);
}

void CObjectStream::WriteCount(size_t count)
{
    if (count > UINT32_MAX)
        throw CException("a list is too long to be stored");
    // The word 0xFFFF is the escape that says a dword count follows, so counts from 0xFFFF upwards
    // take six bytes.
    if (count < kWordEscape)
        WriteWord(static_cast<uint16_t>(count));
    else
    {
        WriteWord(0xFFFF);
        WriteDword(static_cast<uint32_t>(count));
    }
}

void CObjectStream::WriteStringList(const std::vector<std::string>& list)
{
    WriteCount(list.size());
    for (const auto& text : list)
        WriteString(text);
}

void CObjectStream::WriteIndexTag(uint32_t index, uint32_t newClassBit)
{
    // A small index shares one word with the class flag, so class index 5 is written as 0x8005.
    // Larger indices write 0x7FFF and then a dword that carries the flag in bit 31.
    if (index < kBigIndexTag)
        WriteWord(static_cast<uint16_t>(index | (newClassBit ? kClassTagBit : 0)));
    else
    {
        WriteWord(kBigIndexTag);
        WriteDword(index | newClassBit);
    }
}

void CObjectStream::WriteObject(CPersistent* object)
{
    if (!object)
    {
        WriteWord(kNullTag);
        return;
    }
    // A repeated pointer becomes a back-reference, so shared and cyclic objects are written only
    // once.
    if (const auto found = m_storedObjects.find(object); found != m_storedObjects.end())
    {
        WriteIndexTag(found->second, 0);
        return;
    }
    const CPersistentClass& type = object->GetClass();
    if (const auto found = m_storedClasses.find(&type); found != m_storedClasses.end())
        WriteIndexTag(found->second, kClassBit);
    else
    {
        // A new class record is the 0xFFFF tag, the schema, the name length and the name bytes.
        // Classes and objects take indices from one counter, so the first object of a new class
        // gets class index 1 and object index 2.
        WriteWord(kNewClassTag);
        WriteWord(type.schema);
        WriteWord(static_cast<uint16_t>(type.name.size()));
        WriteBytes(type.name.data(), type.name.size());
        m_storedClasses.emplace(&type, m_nextIndex++);
    }
    // The object is indexed before its fields are written, so a reference to it from inside its
    // own fields becomes a back-reference.
    m_storedObjects.emplace(object, m_nextIndex++);
    object->Serialize(*this);
}

void CObjectStream::WriteComponent(const CComponentValue& value)
{
    WriteWord(value.type);
    // Empty and null values carry only their type word.
    if (value.type == compvalEmpty || value.type == compvalNull)
        return;
    if (!value.component)
        throw CException("a component value holds no component");
    const CLSID clsid = value.component->GetClassId();
    // The CLSID takes 16 bytes: Data1 as a dword, Data2 and Data3 as words, then Data4 as raw
    // bytes. ReadComponent reads them in the same order.
    WriteDword(clsid.Data1);
    WriteWord(clsid.Data2);
    WriteWord(clsid.Data3);
    WriteBytes(clsid.Data4.data(), clsid.Data4.size());
    value.component->Serialize(*this);
}

// ---- loading

uint64_t CObjectStream::BytesLeft() const
{
    // Buffered bytes not yet consumed, plus what the source still holds; Need checks lengths
    // against this before anything is allocated.
    return (m_end - m_pos) + (m_source ? m_source->Remaining() : 0);
}

void CObjectStream::Need(uint64_t size) const
{
    if (size > BytesLeft())
        Fail(streamEndOfData);
}

void CObjectStream::ReadBytes(void* data, size_t size)
{
    char* out = static_cast<char*>(data);
    while (size > 0)
    {
        if (m_pos == m_end)
        {
            m_pos = 0;
            m_end = m_source->Read(m_buffer.get(), kBufferSize);
            // A source that returns no bytes while more are needed ends the load with
            // streamEndOfData.
            if (m_end == 0)
                Fail(streamEndOfData);
        }
        const size_t n = std::min(size, m_end - m_pos);
        std::memcpy(out, m_buffer.get() + m_pos, n);
        m_pos += n;
        out += n;
        size -= n;
    }
}

uint8_t CObjectStream::ReadByte()
{
    uint8_t value = 0;
    ReadBytes(&value, 1);
    return value;
}

uint16_t CObjectStream::ReadWord()
{
    uint8_t bytes[2];
    ReadBytes(bytes, sizeof bytes);
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t CObjectStream::ReadDword()
{
    uint8_t bytes[4];
    ReadBytes(bytes, sizeof bytes);
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

// The wide mark may appear once, before the real length.
uint32_t CObjectStream::ReadLength(bool allowWide, bool& wide)
{
    const uint8_t byteLength = ReadByte();
    if (byteLength < 0xFF)
        return byteLength;
    const uint16_t wordLength = ReadWord();
    if (wordLength == kWideStringMark && allowWide)
    {
        wide = true;
        // allowWide is false on the second read, so a second 0xFFFE is taken as a plain length.
        return ReadLength(false, wide);
    }
    if (wordLength < kWordEscape)
        return wordLength;
    return ReadDword();
}

std::string CObjectStream::ReadString()
{
    bool wide = false;
    const uint32_t length = ReadLength(true, wide);
    if (!wide)
    {
        Need(length);
        std::string text(length, '\0');
        ReadBytes(text.data(), length);
        return text;
    }
    // Each UTF-16 unit takes two bytes; the product is computed in 64 bits, so a huge length
    // cannot overflow past the check.
    Need(uint64_t(length) * 2);
    std::vector<uint16_t> units(length);
    for (auto& unit : units)
        unit = ReadWord();
    return Utf16ToUtf8(units);
}

uint32_t CObjectStream::ReadCount(size_t bytesEach)
{
    const uint16_t word = ReadWord();
    const uint32_t count = word < kWordEscape ? word : ReadDword();
    // Rejects impossible counts before any allocation. For example, a count of 0xFFFFFFFF with 10
    // bytes left fails here instead of reserving memory.
    Need(uint64_t(count) * bytesEach);
    return count;
}

std::vector<std::string> CObjectStream::ReadStringList()
{
    // Each string takes at least its one length byte, hence bytesEach is 1.
    const uint32_t count = ReadCount(1);
    std::vector<std::string> list;
    list.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        list.push_back(ReadString());
    return list;
}

const CPersistentClass& CObjectStream::ReadClassRecord(uint16_t& schema)
{
    schema = ReadWord();
    const uint16_t length = ReadWord();
    // The length is checked before reading so the fixed 63-byte name buffer cannot be overrun.
    if (length > kMaxClassName || length > BytesLeft())
        Fail(streamBadClass);
    char name[kMaxClassName];
    ReadBytes(name, length);
    const CPersistentClass* type = CPersistentClass::Find(std::string_view(name, length));
    if (!type)
        Fail(streamBadClass);
    if (!type->AcceptsSchema(schema))
        Fail(streamBadSchema);
    // The schema is remembered per class, so later objects that refer to the class by index are
    // read with this stored schema.
    m_loadedSchemas[type] = schema;
    // The class entry takes an index, just as on the writing side, so later indices stay aligned.
    m_loaded.push_back({type, nullptr});
    return *type;
}

std::shared_ptr<CPersistent> CObjectStream::ReadObject(const CPersistentClass* expected)
{
    const uint16_t tag = ReadWord();
    // Decodes the three tag forms into one value: 0x7FFF reads a dword, a word with 0x8000 moves
    // the flag to bit 31, and anything else is a plain index. The 0xFFFF new-class tag also sets
    // the flag.
    const uint32_t d = tag == kBigIndexTag    ? ReadDword()
                       : (tag & kClassTagBit) ? (kClassBit | (tag & ~kClassTagBit))
                                              : tag;
    if (!(d & kClassBit))
    {
        if (d == 0)
            return nullptr;
        // An index that names a class entry, or that lies beyond what has been loaded, is
        // rejected.
        if (d >= m_loaded.size() || !m_loaded[d].object)
            Fail(streamBadIndex);
        const auto& object = m_loaded[d].object;
        if (expected && !object->GetClass().IsDerivedFrom(*expected))
            Fail(streamBadClass);
        return object;
    }

    const CPersistentClass* type = nullptr;
    uint16_t schema = 0;
    if (tag == kNewClassTag)
        type = &ReadClassRecord(schema);
    else
    {
        const uint32_t classIndex = d & ~kClassBit;
        if (classIndex == 0 || classIndex >= m_loaded.size() || !m_loaded[classIndex].type)
            Fail(streamBadIndex);
        type = m_loaded[classIndex].type;
        const auto remembered = m_loadedSchemas.find(type);
        schema = remembered != m_loadedSchemas.end() ? remembered->second : type->schema;
    }
    if (expected && !type->IsDerivedFrom(*expected))
        Fail(streamBadClass);
    // The depth is checked before the object is created. Only nested objects count, not
    // back-references.
    if (m_depth >= kMaxDepth)
        Fail(streamTooDeep);

    std::shared_ptr<CPersistent> object = type->create();
    // The object is registered before its fields are read, so references from inside its own
    // fields resolve to it.
    m_loaded.push_back({nullptr, object});
    // The caller's schema is saved and restored, so reading a nested object does not change what
    // ObjectSchema reports for the outer object.
    const uint16_t outerSchema = m_objectSchema;
    m_objectSchema = schema;
    ++m_depth;
    object->Serialize(*this);
    --m_depth;
    m_objectSchema = outerSchema;
    return object;
}

CComponentValue CObjectStream::ReadComponent()
{
    CComponentValue value;
    value.type = ReadWord();
    if (value.type == compvalEmpty || value.type == compvalNull)
        return value;
    // Only dispatch and unknown values carry a component; any other type word is rejected.
    if (value.type != compvalDispatch && value.type != compvalUnknown)
        Fail(streamBadClass);
    Need(kGuidSize);
    CLSID clsid;
    clsid.Data1 = ReadDword();
    clsid.Data2 = ReadWord();
    clsid.Data3 = ReadWord();
    ReadBytes(clsid.Data4.data(), clsid.Data4.size());
    // A factory set on the stream takes precedence over the registered table.
    value.component = m_componentFactory ? m_componentFactory(clsid) : CreateStreamComponent(clsid);
    if (!value.component)
        Fail(streamBadClass);
    if (m_depth >= kMaxDepth)
        Fail(streamTooDeep);
    ++m_depth;
    value.component->Serialize(*this);
    --m_depth;
    return value;
}

// ---- both directions

void CObjectStream::Exchange(uint32_t& value)
{
    // The direction follows from the constructor used, so a single Serialize function works both
    // for writing and for reading.
    if (IsStoring())
        WriteDword(value);
    else
        value = ReadDword();
}

void CObjectStream::Exchange(std::string& text)
{
    if (IsStoring())
        WriteString(text);
    else
        text = ReadString();
}

void CObjectStream::Exchange(std::vector<std::string>& list)
{
    if (IsStoring())
        WriteStringList(list);
    else
        list = ReadStringList();
}

} // namespace orv
