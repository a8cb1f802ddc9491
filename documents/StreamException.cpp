// Failure texts of the object stream.
#include "documents/StreamException.h"

namespace orv
{
namespace
{

constexpr const char* kKindTexts[] = {
    "end of data", "bad class", "bad schema", "bad index", "objects nested too deeply",
};

} // namespace

CStreamException::CStreamException(StreamFailure kind) : CException(KindText(kind)), m_kind(kind) {}

const char* CStreamException::KindText(StreamFailure kind)
{
    return kKindTexts[kind];
}

} // namespace orv
