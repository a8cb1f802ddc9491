// Colour scheme entries, identifiers, registry storage and change events.
#include "lineeditor/ColorScheme.h"

#include "lineeditor/DispatchCall.h"
#include "lineeditor/LineEdErrors.h"
#include "platform/Registry.h"

#include <algorithm>
#include <iterator>

namespace orv
{

namespace
{

// An OLE_COLOR whose top byte is exactly this flag carries a system colour index in its low byte
// instead of an RGB value.
constexpr OLE_COLOR kSystemColorFlag = 0x80000000u;
// SystemColor(8) gives 0x80000008.
constexpr OLE_COLOR SystemColor(unsigned index)
{
    return kSystemColorFlag | index;
}

// The colours a classic desktop shows for the system colour indices 0..24.
constexpr COLORREF kSystemColors[] = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080,
    0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000, 0xE1FFFF,
};

struct FixedColor
{
    const char* name;
    OLE_COLOR fore;
    OLE_COLOR back;
};

// Added in this order by the standard constructor, so on an empty identifier table they get ids 0
// to 4; _NULL takes id 0, which registry saving and loading skip.
constexpr FixedColor kFixedColors[] = {
    {"_NULL", 0, 0},
    {"Default", SystemColor(8), SystemColor(5)},
    {"Margin", SystemColor(18), SystemColor(15)},
    {"Selection", SystemColor(14), SystemColor(13)},
    {"Highlight", 0xFFFFFF, 0x0000FF},
};

// The schemes alive in this process, told together of system colour changes.
std::vector<CLineEdColorScheme*>& LiveSchemes()
{
    // Each scheme adds itself on construction and removes itself on destruction.
    static std::vector<CLineEdColorScheme*> schemes;
    return schemes;
}

using Scheme = CLineEdColorScheme;
// Indexed properties such as ForeColor take a position in the entry list, not an identifier.
constexpr DispatchMember<Scheme> kDispatch[] = {
    {"Count", 1, dispPropertyGet, 0, 0, &DispCall<Scheme, &Scheme::get_Count>},
    {"ColorName", 2, dispPropertyGet, 1, 1, &DispCall<Scheme, &Scheme::get_ColorName>},
    {"ColorName", 2, dispPropertyPut, 2, 2, &DispCall<Scheme, &Scheme::put_ColorName>},
    {"ForeColor", 3, dispPropertyGet, 1, 1, &DispCall<Scheme, &Scheme::get_ForeColor>},
    {"ForeColor", 3, dispPropertyPut, 2, 2, &DispCall<Scheme, &Scheme::put_ForeColor>},
    {"BackColor", 4, dispPropertyGet, 1, 1, &DispCall<Scheme, &Scheme::get_BackColor>},
    {"BackColor", 4, dispPropertyPut, 2, 2, &DispCall<Scheme, &Scheme::put_BackColor>},
    {"ID", 5, dispPropertyGet, 1, 1, &DispCall<Scheme, &Scheme::get_ID>},
    {"FindColor", 100, dispMethod, 1, 1, &DispCall<Scheme, &Scheme::FindColor>},
    {"CreateCopy", 101, dispMethod, 0, 0, &DispCall<Scheme, &Scheme::CreateCopy>},
    {"MergeColorsFrom", 102, dispMethod, 1, 1, &DispCall<Scheme, &Scheme::MergeColorsFrom>},
    {"SaveToRegistry", 103, dispMethod, 1, 1, &DispCall<Scheme, &Scheme::SaveToRegistry>},
    {"LoadFromRegistry", 104, dispMethod, 1, 1, &DispCall<Scheme, &Scheme::LoadFromRegistry>},
    {"RestoreDefaults", 105, dispMethod, 0, 0, &DispCall<Scheme, &Scheme::RestoreDefaults>},
};

} // namespace

namespace
{
// Null until SetSystemColorSource installs a function; ResolveOleColor then uses the fixed table
// alone.
SystemColorSource g_systemColors = nullptr;
} // namespace

void SetSystemColorSource(SystemColorSource source)
{
    g_systemColors = source;
}

// For 0x80000008 the index is 8: the installed source answers first, then kSystemColors[8]; an
// index past the table's 25 entries gives 0. For 0x01FF0000 the top byte is not the flag, so the
// result is 0xFF0000.
COLORREF ResolveOleColor(OLE_COLOR color)
{
    if ((color & 0xFF000000u) == kSystemColorFlag)
    {
        const unsigned index = color & 0xFFu;
        COLORREF shown = 0;
        if (g_systemColors && g_systemColors(index, &shown))
            return shown;
        return index < std::size(kSystemColors) ? kSystemColors[index] : 0;
    }
    return color & 0x00FFFFFFu;
}

// Refreshes the cached COLORREFs that GetColors and GetBrush return; any change to fore or back,
// or to the system colours, must be followed by this call.
void CLineEdColorScheme::CEntry::Resolve()
{
    // The display shows every RGB colour, so the nearest device colour is the colour itself.
    resolvedFore = ResolveOleColor(fore);
    resolvedBack = ResolveOleColor(back);
}

// Each scheme gets its own connection point, so listeners of one scheme never hear changes made to
// a copy.
CLineEdColorScheme::CLineEdColorScheme(SchemeContents contents)
    : m_events(MakeComObject<CConnectionPoint<ILineEdColorEvents>>())
{
    if (contents == SchemeContents::standard)
        for (const FixedColor& fixed : kFixedColors)
        {
            uint8_t id = 0;
            AddColor(fixed.name, fixed.fore, fixed.back, &id);
        }
    LiveSchemes().push_back(this);
}

CLineEdColorScheme::~CLineEdColorScheme()
{
    std::erase(LiveSchemes(), this);
}

std::span<const DispatchMember<CLineEdColorScheme>> CLineEdColorScheme::DispatchTable()
{
    return kDispatch;
}

void CLineEdColorScheme::SystemColorsChanged()
{
    // Loops over a copy, so the shared list can change while listeners run without upsetting the
    // loop; every scheme fires once, even if none of its colours is a system colour.
    for (CLineEdColorScheme* scheme : std::vector(LiveSchemes()))
    {
        for (auto& entry : scheme->m_entries)
            entry->Resolve();
        scheme->FireColorsChanged();
    }
}

// Positions run 0..Count-1 and shift down when RemoveColor erases an entry; an out-of-range index
// throws lederrInvalidColorSchemeIndex.
CLineEdColorScheme::CEntry& CLineEdColorScheme::EntryAt(int32_t index)
{
    if (index < 0 || size_t(index) >= m_entries.size())
        ThrowLineEdError(lederrInvalidColorSchemeIndex);
    return *m_entries[size_t(index)];
}

// Linear and case-insensitive; the first match wins when renaming has left two entries with one
// name.
int CLineEdColorScheme::FindIndex(std::string_view name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (detail::NamesEqualNoCase(m_entries[i]->name, name))
            return int(i);
    return -1;
}

void CLineEdColorScheme::FireColorsChanged()
{
    m_events->Fire([](ILineEdColorEvents* sink) { sink->OnColorsChanged(); });
}

HRESULT CLineEdColorScheme::get_Count(int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = int32_t(m_entries.size());
    return S_OK;
}

HRESULT CLineEdColorScheme::get_ColorName(int32_t index, std::string* name)
{
    return CallGuarded(ILineEdColorScheme::kIid, [&] {
        if (!name)
            return E_POINTER;
        *name = EntryAt(index).name;
        return S_OK;
    });
}

HRESULT CLineEdColorScheme::put_ColorName(int32_t index, std::string_view name)
{
    return CallGuarded(ILineEdColorScheme::kIid, [&] {
        // Renaming changes neither colours nor identifier and fires no event.
        EntryAt(index).name = name;
        return S_OK;
    });
}

HRESULT CLineEdColorScheme::get_ForeColor(int32_t index, OLE_COLOR* color)
{
    return CallGuarded(ILineEdColorScheme::kIid, [&] {
        if (!color)
            return E_POINTER;
        *color = EntryAt(index).fore;
        return S_OK;
    });
}

HRESULT CLineEdColorScheme::get_BackColor(int32_t index, OLE_COLOR* color)
{
    return CallGuarded(ILineEdColorScheme::kIid, [&] {
        if (!color)
            return E_POINTER;
        *color = EntryAt(index).back;
        return S_OK;
    });
}

// Shared by both colour setters through a pointer to member; the new colour is resolved before
// listeners are told, so they read current values.
HRESULT CLineEdColorScheme::SetColor(int32_t index, OLE_COLOR CEntry::*which, OLE_COLOR color)
{
    return CallGuarded(ILineEdColorScheme::kIid, [&] {
        CEntry& entry = EntryAt(index);
        entry.*which = color;
        entry.Resolve();
        FireColorsChanged();
        return S_OK;
    });
}

HRESULT CLineEdColorScheme::put_ForeColor(int32_t index, OLE_COLOR color)
{
    return SetColor(index, &CEntry::fore, color);
}

HRESULT CLineEdColorScheme::put_BackColor(int32_t index, OLE_COLOR color)
{
    return SetColor(index, &CEntry::back, color);
}

HRESULT CLineEdColorScheme::get_ID(int32_t index, int32_t* id)
{
    return CallGuarded(ILineEdColorScheme::kIid, [&] {
        if (!id)
            return E_POINTER;
        *id = EntryAt(index).id;
        return S_OK;
    });
}

HRESULT CLineEdColorScheme::FindColor(std::string_view name, int32_t* index)
{
    return CallGuarded(ILineEdColorScheme::kIid, [&] {
        if (!index)
            return E_POINTER;
        // An unknown name throws rather than returning -1, so FindColor fails with error info set.
        const int found = FindIndex(name);
        if (found < 0)
            ThrowLineEdError(lederrColorEntryNotFound);
        *index = found;
        return S_OK;
    });
}

HRESULT CLineEdColorScheme::CreateCopy(ILineEdColorScheme** copy)
{
    return CallGuarded(ILineEdColorScheme::kIid, [&] {
        if (!copy)
            return E_POINTER;
        auto scheme = MakeComObject<CLineEdColorScheme>(SchemeContents::empty);
        for (const auto& entry : m_entries)
        {
            // Entries keep their identifiers and colours; refs restart at 1 because no AddColor
            // caller holds the copy's entries yet, and m_byId is rebuilt at the same slots.
            auto clone = std::make_unique<CEntry>(*entry);
            clone->refs = 1;
            scheme->m_byId[clone->id] = clone.get();
            scheme->m_entries.push_back(std::move(clone));
        }
        *copy = scheme.Detach();
        return S_OK;
    });
}

HRESULT CLineEdColorScheme::MergeColorsFrom(ILineEdColorScheme* other)
{
    return CallGuarded(ILineEdColorScheme::kIid, [&] {
        if (!other)
            return E_POINTER;
        for (auto& entry : m_entries)
        {
            int32_t index = 0;
            // Entries are matched by name through the other scheme's public interface, so it need
            // not be this class; names it lacks keep their current colours.
            if (FAILED(other->FindColor(entry->name, &index)))
                continue;
            if (FAILED(other->get_ForeColor(index, &entry->fore)) || FAILED(other->get_BackColor(index, &entry->back)))
                continue;
            entry->Resolve();
        }
        ClearErrorInfo(); // names the other scheme lacks are not an error
        FireColorsChanged();
        return S_OK;
    });
}

HRESULT CLineEdColorScheme::SaveToRegistry(std::string_view keyName)
{
    return CallGuarded(ILineEdColorScheme::kIid, [&] {
        CRegKey key;
        if (key.Create(HKEY_CURRENT_USER, keyName) != ERROR_SUCCESS)
            ThrowLineEdError(lederrRegistryKey);
        for (const auto& entry : m_entries)
        {
            // Identifier 0 is skipped; in a standard scheme that is _NULL. An entry named Default
            // is written as the DWORD values "Default Fore" and "Default Back" under the
            // HKEY_CURRENT_USER key.
            if (entry->id == 0)
                continue;
            // A value that fails to write ends the loop with REGDB_E_WRITEREGDB, leaving the
            // entries before it already saved.
            if (key.SetDword(entry->name + " Fore", entry->fore) != ERROR_SUCCESS ||
                key.SetDword(entry->name + " Back", entry->back) != ERROR_SUCCESS)
                return REGDB_E_WRITEREGDB;
        }
        return S_OK;
    });
}

HRESULT CLineEdColorScheme::LoadFromRegistry(std::string_view keyName)
{
    return CallGuarded(ILineEdColorScheme::kIid, [&] {
        CRegKey key;
        // Open, not Create, so a key never saved throws lederrRegistryKey; within it a missing
        // value keeps the entry's current colour.
        if (key.Open(HKEY_CURRENT_USER, keyName) != ERROR_SUCCESS)
            ThrowLineEdError(lederrRegistryKey);
        for (auto& entry : m_entries)
        {
            if (entry->id == 0)
                continue;
            DWORD value = 0;
            if (key.QueryDword(entry->name + " Fore", value) == ERROR_SUCCESS)
                entry->fore = value;
            if (key.QueryDword(entry->name + " Back", value) == ERROR_SUCCESS)
                entry->back = value;
            entry->Resolve();
        }
        // One event for the whole load rather than one per entry.
        FireColorsChanged();
        return S_OK;
    });
}

// Returns each entry to the defaults given when its name was first added.
HRESULT CLineEdColorScheme::RestoreDefaults()
{
    for (auto& entry : m_entries)
    {
        entry->fore = entry->defaultFore;
        entry->back = entry->defaultBack;
        entry->Resolve();
    }
    FireColorsChanged();
    return S_OK;
}

HRESULT CLineEdColorScheme::AddColor(const char* name, OLE_COLOR defaultFore, OLE_COLOR defaultBack, uint8_t* id)
{
    if (!name || !id)
        return E_POINTER;
    // A name already present, compared without case, gets another reference and its existing
    // identifier; the defaults passed now are ignored.
    return CallGuarded(ILineEdColorSchemeInternal::kIid, [&] {
        if (const int index = FindIndex(name); index >= 0)
        {
            CEntry& entry = *m_entries[size_t(index)];
            ++entry.refs;
            *id = entry.id;
            return S_OK;
        }
        // Takes the lowest free identifier: with ids 0 to 4 in use the next name gets 5, and once
        // RemoveColor frees 5 it is handed out again.
        const auto free = std::find(m_byId.begin(), m_byId.end(), nullptr);
        if (free == m_byId.end())
            return E_OUTOFMEMORY; // all 256 identifiers are taken
        auto entry = std::make_unique<CEntry>(
            CEntry{name, defaultFore, defaultBack, defaultFore, defaultBack, 0, 0, uint8_t(free - m_byId.begin())});
        entry->Resolve();
        *free = entry.get();
        *id = entry->id;
        m_entries.push_back(std::move(entry));
        return S_OK;
    });
}

HRESULT CLineEdColorScheme::RemoveColor(uint8_t id)
{
    CEntry* entry = EntryById(id);
    if (!entry)
        return E_UNEXPECTED;
    // Only the last release clears the identifier slot and erases the entry, which shifts the
    // positions of later entries down.
    if (--entry->refs > 0)
        return S_OK;
    m_byId[id] = nullptr;
    std::erase_if(m_entries, [entry](const auto& e) { return e.get() == entry; });
    return S_OK;
}

HRESULT CLineEdColorScheme::GetColors(uint8_t id, COLORREF* fore, COLORREF* back)
{
    // An unknown identifier fails with E_UNEXPECTED before the output pointers are checked.
    const CEntry* entry = EntryById(id);
    if (!entry)
        return E_UNEXPECTED;
    if (!fore || !back)
        return E_POINTER;
    *fore = entry->resolvedFore;
    *back = entry->resolvedBack;
    return S_OK;
}

HRESULT CLineEdColorScheme::GetBrush(uint8_t id, COLORREF* brush)
{
    const CEntry* entry = EntryById(id);
    if (!entry)
        return E_UNEXPECTED;
    if (!brush)
        return E_POINTER;
    *brush = entry->resolvedBack;
    return S_OK;
}

HRESULT CLineEdColorScheme::FindConnectionPoint(const IID& iid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    // Only ILineEdColorEvents is offered; *point is cleared first, so a failure never leaves an
    // old pointer in it.
    if (iid != ILineEdColorEvents::kIid)
        return CONNECT_E_NOCONNECTION;
    return ComPtr<IConnectionPoint>(m_events.Get()).CopyTo(point);
}

} // namespace orv
