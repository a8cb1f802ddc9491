// Framing of an item component's persisted fields.
#include "documents/ComponentBody.h"

#include "documents/ObjectStream.h"

#include <string>

namespace orv
{
namespace
{

std::optional<std::string> BaseFolderOf(const CObjectStream& stream)
{
    const std::string* folder = stream.BaseFolder();
    return folder ? std::optional<std::string>(*folder) : std::nullopt;
}

} // namespace

void ExchangeComponentBody(CObjectStream& stream, uint16_t version,
                           const std::function<void(CObjectStream& body, uint16_t storedVersion)>& fields)
{
    if (stream.IsStoring())
    {
        // The fields are first written to a separate memory stream, so their byte length is known
        // before the header is written.
        CMemorySink sink;
        {
            CObjectStream body(sink, stream.Document());
            // Paths inside the body resolve against the same base folder as the outer stream.
            body.SetBaseFolder(BaseFolderOf(stream));
            fields(body, version);
            body.Flush();
        }
        const std::string& bytes = sink.Bytes();
        // The layout is a word for the version, a dword for the length, then the body bytes. For
        // example, 10 body bytes at version 2 give 2, then 10, then the 10 bytes.
        stream.WriteWord(version);
        stream.WriteDword(static_cast<uint32_t>(bytes.size()));
        for (char c : bytes)
            stream.WriteByte(static_cast<uint8_t>(c));
        return;
    }
    const uint16_t storedVersion = stream.ReadWord();
    if (storedVersion == 0)
        throw CStreamException(streamBadSchema);
    const uint32_t length = stream.ReadDword();
    // The length is checked against what the stream still holds before the buffer is allocated, so
    // a corrupt length fails instead of asking for a huge string.
    if (length > stream.BytesLeft())
        throw CStreamException(streamEndOfData);
    std::string bytes(length, '\0');
    for (char& c : bytes)
        c = static_cast<char>(stream.ReadByte());
    CMemorySource source(bytes);
    CObjectStream body(source, stream.Document());
    body.SetBaseFolder(BaseFolderOf(stream));
    // The fields read only from this copy, so any trailing bytes they do not read are skipped. The
    // outer stream is already past the whole body.
    fields(body, storedVersion);
}

} // namespace orv
