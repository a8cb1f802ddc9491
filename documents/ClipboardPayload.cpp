// The payload formats and the single-object payload.
#include "documents/ClipboardPayload.h"

namespace orv
{
namespace
{

struct SPayloadFormat
{
    std::string_view className;
    PayloadForm form;
    const char* format;
};

// This is the lookup table for PayloadFormat, keyed by the pair of class name and form.
constexpr SPayloadFormat kFormats[] = {
    {"CToken", payloadSingle, "Orvane Token"},
    {"CToken", payloadList, "Orvane Tokens"},
    {"CScanItem", payloadSingle, "Orvane Scan Item"},
};

} // namespace

std::optional<std::string> CMemoryClipboard::GetData(const std::string& format) const
{
    const auto found = m_formats.find(format);
    if (found == m_formats.end())
        return std::nullopt;
    return found->second;
}

std::string PayloadFormat(std::string_view className, PayloadForm form)
{
    for (const auto& entry : kFormats)
        if (entry.className == className && entry.form == form)
            return entry.format;
    // A pair that is not in the table gets an empty format name.
    return {};
}

// Writes one object into memory through an object stream. Flush comes before Take, as in
// StoreListPayload, so the stream has finished writing when the bytes are taken.
std::string StorePayload(CPersistent& object)
{
    CMemorySink sink;
    CObjectStream stream(sink);
    stream.WriteObject(&object);
    stream.Flush();
    return sink.Take();
}

} // namespace orv
