// LineEdBookmark: a named range that the document keeps in step with its text.
#pragma once

#include "lineeditor/LineEdInterfaces.h"
#include "lineeditor/ModuleObject.h"
#include "platform/DispatchImpl.h"

#include <span>
#include <string>

namespace orv
{

// Exposes the scriptable properties through ILineEdBookmark and the in-place range access through
// ILineEdBookmarkEx, which the collection requires before it accepts a bookmark.
class CLineEdBookmark final : public CDispatchImpl<CLineEdBookmark, ILineEdBookmark, ILineEdBookmarkEx>,
                              public CModuleObject
{
public:
    static std::span<const DispatchMember<CLineEdBookmark>> DispatchTable();

    // Each coordinate property reads or writes one field of m_range directly, through the static
    // Get and Put helpers.
    HRESULT get_StartLine(int32_t* value) override { return Get(m_range.Start.iLine, value); }
    HRESULT put_StartLine(int32_t value) override { return Put(m_range.Start.iLine, value); }
    HRESULT get_StartPosition(int32_t* value) override { return Get(m_range.Start.iPos, value); }
    HRESULT put_StartPosition(int32_t value) override { return Put(m_range.Start.iPos, value); }
    HRESULT get_EndLine(int32_t* value) override { return Get(m_range.End.iLine, value); }
    HRESULT put_EndLine(int32_t value) override { return Put(m_range.End.iLine, value); }
    HRESULT get_EndPosition(int32_t* value) override { return Get(m_range.End.iPos, value); }
    HRESULT put_EndPosition(int32_t value) override { return Put(m_range.End.iPos, value); }
    HRESULT get_Name(std::string* value) override;
    HRESULT put_Name(std::string_view value) override;

    HRESULT GetRangePtr(LINEEDRANGE** range) override;

private:
    static HRESULT Get(int32_t field, int32_t* value);
    static HRESULT Put(int32_t& field, int32_t value);

    // Moved by the document through the pointer GetRangePtr returns, not through the put
    // accessors.
    LINEEDRANGE m_range;
    // Empty until put_Name; two bookmarks may share a name, and lookup by name then finds the one
    // earlier in the collection.
    std::string m_name;
};

} // namespace orv
