// The bookmark collection: lookup by position or name, and moving with the text.
#include "lineeditor/Bookmarks.h"

#include "lineeditor/Bookmark.h"
#include "lineeditor/DispatchCall.h"
#include "lineeditor/LineEdErrors.h"
#include "lineeditor/TextDocument.h"
#include "platform/EnumVariant.h"
#include "platform/Variant.h"

#include <algorithm>

namespace orv
{

namespace
{
using Marks = CLineEdBookmarks;
// Item and _NewEnum appear both as property get and as method, so a caller reaches them either
// way; Item sits at DISPID_VALUE, making it the collection's default member.
constexpr DispatchMember<Marks> kDispatch[] = {
    {"Item", DISPID_VALUE, dispPropertyGet, 1, 1, &DispCall<Marks, &Marks::get_Item>},
    {"Item", DISPID_VALUE, dispMethod, 1, 1, &DispCall<Marks, &Marks::get_Item>},
    {"_NewEnum", DISPID_NEWENUM, dispPropertyGet, 0, 0, &DispCall<Marks, &Marks::get__NewEnum>},
    {"_NewEnum", DISPID_NEWENUM, dispMethod, 0, 0, &DispCall<Marks, &Marks::get__NewEnum>},
    {"Count", 1, dispPropertyGet, 0, 0, &DispCall<Marks, &Marks::get_Count>},
    {"Create", 101, dispMethod, 0, 0, &DispCall<Marks, &Marks::Create>},
    {"Add", 102, dispMethod, 1, 1, &DispCall<Marks, &Marks::Add>},
    {"Remove", 103, dispMethod, 1, 1, &DispCall<Marks, &Marks::Remove>},
    {"RemoveAll", 104, dispMethod, 0, 0, &DispCall<Marks, &Marks::RemoveAll>},
    {"IndexOf", 105, dispMethod, 1, 1, &DispCall<Marks, &Marks::IndexOf>},
};

} // namespace

std::span<const DispatchMember<CLineEdBookmarks>> CLineEdBookmarks::DispatchTable()
{
    return kDispatch;
}

// A value that converts to an integer is taken as a position, never as a name, and must lie in
// 0..Count-1; otherwise its text is matched case-insensitively against each name in order and the
// first match wins. Either failure throws, so callers never get a sentinel index.
size_t CLineEdBookmarks::Resolve(const Variant& index)
{
    int32_t position = 0;
    if (SUCCEEDED(index.ToInt32(position)))
    {
        if (position < 0 || size_t(position) >= m_entries.size())
            ThrowLineEdError(lederrInvalidBookmarkIndex);
        return size_t(position);
    }
    std::string name;
    if (SUCCEEDED(index.ToString(name)))
        for (size_t i = 0; i < m_entries.size(); ++i)
        {
            std::string entryName;
            // A bookmark whose name cannot be read is skipped rather than failing the lookup.
            if (SUCCEEDED(m_entries[i].bookmark->get_Name(&entryName)) && detail::NamesEqualNoCase(entryName, name))
                return i;
        }
    ThrowLineEdError(lederrUnknownBookmarkName);
}

void CLineEdBookmarks::Append(ComPtr<ILineEdBookmark> bookmark, ComPtr<ILineEdBookmarkEx> ex)
{
    // Both interface pointers are kept, so MoveThrough reaches GetRangePtr without converting the
    // interface on every change.
    m_entries.push_back({std::move(bookmark), std::move(ex)});
}

HRESULT CLineEdBookmarks::get_Item(const Variant& index, ILineEdBookmark** bookmark)
{
    return CallGuarded(ILineEdBookmarks::kIid, [&] {
        if (!bookmark)
            return E_POINTER;
        // Hands the caller its own reference to the stored bookmark.
        return m_entries[Resolve(index)].bookmark.CopyTo(bookmark);
    });
}

HRESULT CLineEdBookmarks::get__NewEnum(IUnknown** enumerator)
{
    return CallGuarded(ILineEdBookmarks::kIid, [&] {
        if (!enumerator)
            return E_POINTER;
        // The enumerator gets a snapshot built now; bookmarks added or removed afterwards do not
        // show in it.
        std::vector<Variant> items;
        for (const CEntry& entry : m_entries)
            items.emplace_back(ComPtr<IDispatch>(entry.bookmark.Get()));
        *enumerator = MakeComObject<CEnumVariant>(std::move(items)).Detach();
        return S_OK;
    });
}

HRESULT CLineEdBookmarks::get_Count(int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = int32_t(m_entries.size());
    return S_OK;
}

HRESULT CLineEdBookmarks::Create(ILineEdBookmark** bookmark)
{
    return CallGuarded(ILineEdBookmarks::kIid, [&] {
        if (!bookmark)
            return E_POINTER;
        auto created = MakeComObject<CLineEdBookmark>();
        // The collection holds two references to the new bookmark, one per interface, and the
        // caller gets a third.
        Append(ComPtr<ILineEdBookmark>(created.Get()), ComPtr<ILineEdBookmarkEx>(created.Get()));
        *bookmark = ComPtr<ILineEdBookmark>(created.Get()).Detach();
        return S_OK;
    });
}

HRESULT CLineEdBookmarks::Add(ILineEdBookmark* bookmark)
{
    return CallGuarded(ILineEdBookmarks::kIid, [&] {
        if (!bookmark)
            return E_POINTER;
        ComPtr<ILineEdBookmark> mark(bookmark);
        // A bookmark made elsewhere is accepted only if it also offers ILineEdBookmarkEx; nothing
        // checks for one already in the list, so adding it twice gives two entries.
        auto ex = mark.As<ILineEdBookmarkEx>();
        if (!ex)
            return E_NOINTERFACE;
        Append(std::move(mark), std::move(ex));
        return S_OK;
    });
}

HRESULT CLineEdBookmarks::Remove(const Variant& index)
{
    return CallGuarded(ILineEdBookmarks::kIid, [&] {
        // Later entries shift down one position, so numeric indexes held by callers change.
        m_entries.erase(m_entries.begin() + std::ptrdiff_t(Resolve(index)));
        return S_OK;
    });
}

HRESULT CLineEdBookmarks::RemoveAll()
{
    // Drops every entry at once; a caller holding a bookmark keeps its own reference.
    m_entries.clear();
    return S_OK;
}

HRESULT CLineEdBookmarks::IndexOf(ILineEdBookmark* bookmark, int32_t* index)
{
    return CallGuarded(ILineEdBookmarks::kIid, [&] {
        if (!index)
            return E_POINTER;
        // Compares through IsSameObject and takes the first entry when the same bookmark appears
        // twice; a null or unknown bookmark throws lederrBookmarkNotInCollection.
        const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const CEntry& entry) {
            return IsSameObject(entry.bookmark.Get(), bookmark);
        });
        if (!bookmark || found == m_entries.end())
            ThrowLineEdError(lederrBookmarkNotInCollection);
        *index = int32_t(found - m_entries.begin());
        return S_OK;
    });
}

// Called once per applied change; each range is adjusted in place through its pointer, and a
// bookmark whose GetRangePtr fails or yields null is left where it is.
void CLineEdBookmarks::MoveThrough(const CTextDocument& document, const LINEEDCHANGEINFO& change)
{
    for (const CEntry& entry : m_entries)
    {
        LINEEDRANGE* range = nullptr;
        if (SUCCEEDED(entry.ex->GetRangePtr(&range)) && range)
            document.MoveRange(*range, change);
    }
}

} // namespace orv
