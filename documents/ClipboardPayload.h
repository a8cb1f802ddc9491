// Clipboard and drag-and-drop payloads: object streams placed under a format
// registered by name, found by the pair (class, single object or list).
#pragma once

#include "documents/ObjectStream.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv
{

// The transport: the Qt clipboard in the program, memory in tests and tools.
class IClipboard
{
public:
    virtual ~IClipboard() = default;
    virtual void SetData(const std::string& format, std::string bytes) = 0;
    [[nodiscard]] virtual std::optional<std::string> GetData(const std::string& format) const = 0;
};

class CMemoryClipboard final : public IClipboard
{
public:
    void SetData(const std::string& format, std::string bytes) override { m_formats[format] = std::move(bytes); }
    [[nodiscard]] std::optional<std::string> GetData(const std::string& format) const override;

private:
    std::map<std::string, std::string> m_formats;
};

enum PayloadForm
{
    payloadSingle,
    payloadList,
};

// "Orvane Token", "Orvane Tokens", "Orvane Scan Item"; empty for a pair without a format.
[[nodiscard]] std::string PayloadFormat(std::string_view className, PayloadForm form);

// One object reference.
[[nodiscard]] std::string StorePayload(CPersistent& object);
// One object list: a count, then the references.
template <class T> [[nodiscard]] std::string StoreListPayload(const std::vector<std::shared_ptr<T>>& objects)
{
    CMemorySink sink;
    CObjectStream stream(sink);
    stream.WriteObjectList(objects);
    stream.Flush();
    return sink.Take();
}

// Reading fails with CStreamException; the caller then inserts nothing.
template <class T> [[nodiscard]] std::shared_ptr<T> LoadPayload(std::string_view bytes)
{
    CMemorySource source(bytes);
    CObjectStream stream(source);
    return stream.ReadObjectOf<T>();
}

template <class T> [[nodiscard]] std::vector<std::shared_ptr<T>> LoadListPayload(std::string_view bytes)
{
    CMemorySource source(bytes);
    CObjectStream stream(source);
    std::vector<std::shared_ptr<T>> objects;
    stream.ReadObjectList(objects);
    return objects;
}

// Places the objects as one list payload of their class; nothing for an empty list.
template <class T> void CopyToClipboard(IClipboard& clipboard, const std::vector<std::shared_ptr<T>>& objects)
{
    if (!objects.empty())
        clipboard.SetData(PayloadFormat(T::Class.name, payloadList), StoreListPayload(objects));
}

// The list payload of the class; empty when there is none or it does not load.
template <class T> [[nodiscard]] std::vector<std::shared_ptr<T>> PasteFromClipboard(const IClipboard& clipboard)
{
    const auto bytes = clipboard.GetData(PayloadFormat(T::Class.name, payloadList));
    if (!bytes)
        return {};
    try
    {
        return LoadListPayload<T>(*bytes);
    }
    catch (const CStreamException&)
    {
        return {};
    }
}

} // namespace orv
