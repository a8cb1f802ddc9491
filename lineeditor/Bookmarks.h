// LineEdBookmarks: a document's ordered list of bookmarks, moved with the text.
#pragma once

#include "lineeditor/LineEdInterfaces.h"
#include "lineeditor/ModuleObject.h"
#include "platform/ComPtr.h"
#include "platform/DispatchImpl.h"

#include <span>
#include <vector>

namespace orv
{

class CTextDocument;

class CLineEdBookmarks final : public CDispatchImpl<CLineEdBookmarks, ILineEdBookmarks>, public CModuleObject
{
public:
    static std::span<const DispatchMember<CLineEdBookmarks>> DispatchTable();

    HRESULT get_Item(const Variant& index, ILineEdBookmark** bookmark) override;
    HRESULT get__NewEnum(IUnknown** enumerator) override;
    HRESULT get_Count(int32_t* count) override;
    HRESULT Create(ILineEdBookmark** bookmark) override;
    HRESULT Add(ILineEdBookmark* bookmark) override;
    HRESULT Remove(const Variant& index) override;
    HRESULT RemoveAll() override;
    HRESULT IndexOf(ILineEdBookmark* bookmark, int32_t* index) override;

    // Moves every bookmark through one applied change of the document.
    void MoveThrough(const CTextDocument& document, const LINEEDCHANGEINFO& change);

private:
    struct CEntry
    {
        ComPtr<ILineEdBookmark> bookmark;
        ComPtr<ILineEdBookmarkEx> ex;
    };

    // The entry an index names: a position when it reads as a number, else a name.
    size_t Resolve(const Variant& index);
    void Append(ComPtr<ILineEdBookmark> bookmark, ComPtr<ILineEdBookmarkEx> ex);

    std::vector<CEntry> m_entries;
};

} // namespace orv
