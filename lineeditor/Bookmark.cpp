// Bookmark properties; the range itself is moved by the document through GetRangePtr.
#include "lineeditor/Bookmark.h"

#include "lineeditor/DispatchCall.h"

namespace orv
{

namespace
{
using Mark = CLineEdBookmark;
// Each of the five properties has a get and a put entry under the same dispatch id, 1 to 5, so a
// script reads and assigns it by one name.
constexpr DispatchMember<Mark> kDispatch[] = {
    {"StartLine", 1, dispPropertyGet, 0, 0, &DispCall<Mark, &Mark::get_StartLine>},
    {"StartLine", 1, dispPropertyPut, 1, 1, &DispCall<Mark, &Mark::put_StartLine>},
    {"StartPosition", 2, dispPropertyGet, 0, 0, &DispCall<Mark, &Mark::get_StartPosition>},
    {"StartPosition", 2, dispPropertyPut, 1, 1, &DispCall<Mark, &Mark::put_StartPosition>},
    {"EndLine", 3, dispPropertyGet, 0, 0, &DispCall<Mark, &Mark::get_EndLine>},
    {"EndLine", 3, dispPropertyPut, 1, 1, &DispCall<Mark, &Mark::put_EndLine>},
    {"EndPosition", 4, dispPropertyGet, 0, 0, &DispCall<Mark, &Mark::get_EndPosition>},
    {"EndPosition", 4, dispPropertyPut, 1, 1, &DispCall<Mark, &Mark::put_EndPosition>},
    {"Name", 5, dispPropertyGet, 0, 0, &DispCall<Mark, &Mark::get_Name>},
    {"Name", 5, dispPropertyPut, 1, 1, &DispCall<Mark, &Mark::put_Name>},
};
} // namespace

std::span<const DispatchMember<CLineEdBookmark>> CLineEdBookmark::DispatchTable()
{
    return kDispatch;
}

// Copies the field out; the integer accessors skip CallGuarded because copying an int cannot
// throw.
HRESULT CLineEdBookmark::Get(int32_t field, int32_t* value)
{
    if (!value)
        return E_POINTER;
    *value = field;
    return S_OK;
}

// Stores any value, including negative ones; nothing checks that the start stays before the end.
HRESULT CLineEdBookmark::Put(int32_t& field, int32_t value)
{
    field = value;
    return S_OK;
}

// Runs under CallGuarded because copying the string can throw, unlike the integer accessors.
HRESULT CLineEdBookmark::get_Name(std::string* value)
{
    if (!value)
        return E_POINTER;
    return CallGuarded(ILineEdBookmark::kIid, [&] {
        *value = m_name;
        return S_OK;
    });
}

HRESULT CLineEdBookmark::put_Name(std::string_view value)
{
    return CallGuarded(ILineEdBookmark::kIid, [&] {
        m_name = value;
        return S_OK;
    });
}

// Hands out the address of this bookmark's own range, so the document can move it in place; the
// pointer is good only while this bookmark lives.
HRESULT CLineEdBookmark::GetRangePtr(LINEEDRANGE** range)
{
    if (!range)
        return E_POINTER;
    *range = &m_range;
    return S_OK;
}

} // namespace orv
