// Framing of an item component's persisted fields: a version and a byte length
// ahead of the fields, so a reader skips what a newer version added.
#pragma once

#include <cstdint>
#include <functional>

namespace orv
{

class CObjectStream;

// Stores (version, length, fields) or loads them; `fields` exchanges the fields
// through a stream over the body alone and is told the stored version.
// Version 0 or a body longer than the stream fails the load.
void ExchangeComponentBody(CObjectStream& stream, uint16_t version,
                           const std::function<void(CObjectStream& body, uint16_t storedVersion)>& fields);

} // namespace orv
