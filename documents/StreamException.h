// The failure kinds of an object stream; each ends the whole load or save.
#pragma once

#include "platform/Exceptions.h"

#include <string>

namespace orv
{

enum StreamFailure
{
    streamEndOfData, // a value runs past the end of the stream
    streamBadClass,  // a class that is not known, or not the one expected
    streamBadSchema, // a class schema that is not accepted
    streamBadIndex,  // an object or class index out of range
    streamTooDeep,   // objects nested deeper than any document needs
};

class CStreamException : public CException
{
public:
    explicit CStreamException(StreamFailure kind);

    [[nodiscard]] StreamFailure Kind() const { return m_kind; }
    // "end of data", "bad class", ...: how a user-facing message names the failure.
    [[nodiscard]] static const char* KindText(StreamFailure kind);

private:
    StreamFailure m_kind;
};

} // namespace orv
