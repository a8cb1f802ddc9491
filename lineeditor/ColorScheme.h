// LineEdColorScheme: named pairs of colours addressed by one-byte identifiers,
// with reference-counted entries, registry storage and a change event.
#pragma once

#include "lineeditor/LineEdInterfaces.h"
#include "lineeditor/ModuleObject.h"
#include "platform/ConnectionPoint.h"
#include "platform/DispatchImpl.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orv
{

// System colour nn for 0x800000nn, else the low three bytes.
[[nodiscard]] COLORREF ResolveOleColor(OLE_COLOR color);

// Gives system colour nn as the desktop shows it, or false to keep the classic colour.
using SystemColorSource = bool (*)(unsigned index, COLORREF* color);
// Installed by a toolkit layer; null goes back to the classic table.
void SetSystemColorSource(SystemColorSource source);

enum class SchemeContents
{
    standard, // the five fixed entries
    empty,    // for copies
};

class CLineEdColorScheme final : public CDispatchImpl<CLineEdColorScheme, ILineEdColorScheme,
                                                      ILineEdColorSchemeInternal, IConnectionPointContainer>,
                                 public CModuleObject
{
public:
    explicit CLineEdColorScheme(SchemeContents contents = SchemeContents::standard);
    ~CLineEdColorScheme() override;

    static std::span<const DispatchMember<CLineEdColorScheme>> DispatchTable();
    // Every live scheme re-resolves its entries and tells its listeners once.
    static void SystemColorsChanged();

    // ILineEdColorScheme
    HRESULT get_Count(int32_t* count) override;
    HRESULT get_ColorName(int32_t index, std::string* name) override;
    HRESULT put_ColorName(int32_t index, std::string_view name) override;
    HRESULT get_ForeColor(int32_t index, OLE_COLOR* color) override;
    HRESULT put_ForeColor(int32_t index, OLE_COLOR color) override;
    HRESULT get_BackColor(int32_t index, OLE_COLOR* color) override;
    HRESULT put_BackColor(int32_t index, OLE_COLOR color) override;
    HRESULT get_ID(int32_t index, int32_t* id) override;
    HRESULT FindColor(std::string_view name, int32_t* index) override;
    HRESULT CreateCopy(ILineEdColorScheme** copy) override;
    HRESULT MergeColorsFrom(ILineEdColorScheme* other) override;
    HRESULT SaveToRegistry(std::string_view keyName) override;
    HRESULT LoadFromRegistry(std::string_view keyName) override;
    HRESULT RestoreDefaults() override;

    // ILineEdColorSchemeInternal
    HRESULT AddColor(const char* name, OLE_COLOR defaultFore, OLE_COLOR defaultBack, uint8_t* id) override;
    HRESULT RemoveColor(uint8_t id) override;
    HRESULT GetColors(uint8_t id, COLORREF* fore, COLORREF* back) override;
    HRESULT GetBrush(uint8_t id, COLORREF* brush) override;

    // IConnectionPointContainer
    HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) override;

private:
    struct CEntry
    {
        std::string name;
        OLE_COLOR defaultFore;
        OLE_COLOR defaultBack;
        OLE_COLOR fore;
        OLE_COLOR back;
        COLORREF resolvedFore = 0;
        COLORREF resolvedBack = 0;
        uint8_t id;
        int refs = 1;

        void Resolve();
    };

    CEntry& EntryAt(int32_t index);
    CEntry* EntryById(uint8_t id) { return m_byId[id]; }
    [[nodiscard]] int FindIndex(std::string_view name) const;
    HRESULT SetColor(int32_t index, OLE_COLOR CEntry::*which, OLE_COLOR color);
    void FireColorsChanged();

    std::vector<std::unique_ptr<CEntry>> m_entries;
    std::array<CEntry*, 256> m_byId{};
    ComPtr<CConnectionPoint<ILineEdColorEvents>> m_events;
};

} // namespace orv
