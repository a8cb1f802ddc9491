// Components stored inside an object stream as a value type, a class identifier
// and the component's own bytes, created again on loading from a factory keyed by GUID.
#pragma once

#include "platform/ComPtr.h"
#include "platform/Guid.h"
#include "platform/Unknown.h"

#include <cstdint>
#include <functional>

namespace orv
{

class CObjectStream;

// A component that writes and reads its own persisted state in an object stream.
// Loading must consume exactly the bytes that storing wrote.
struct IStreamComponent : IUnknown
{
    static constexpr IID kIid = MakeGuid("{6F1C2A40-3B7E-4D59-9A51-0C7E2B8D4F13}");

    [[nodiscard]] virtual CLSID GetClassId() const = 0;
    virtual void Serialize(CObjectStream& stream) = 0;
};

enum ComponentValueType : uint16_t
{
    compvalEmpty = 0,
    compvalNull = 1,
    compvalDispatch = 9, // a scriptable component
    compvalUnknown = 13, // a plain component
};

struct CComponentValue
{
    uint16_t type = compvalEmpty;
    ComPtr<IStreamComponent> component; // set for compvalDispatch and compvalUnknown
};

using StreamComponentFactory = std::function<ComPtr<IStreamComponent>(const CLSID&)>;

// Makes a component class loadable by every stream that has no factory of its own.
void RegisterStreamComponent(const CLSID& clsid, ComPtr<IStreamComponent> (*create)());
// The registered component of that class, or null.
[[nodiscard]] ComPtr<IStreamComponent> CreateStreamComponent(const CLSID& clsid);

} // namespace orv
