// The line editor library's component interfaces, class identifiers and type
// library identity: what a host includes to use documents, colour schemes,
// colorizers and bookmarks.
#pragma once

#include "lineeditor/LineEdTypes.h"
#include "platform/ConnectionPoint.h"
#include "platform/Dispatch.h"
#include "platform/Guid.h"
#include "platform/HResult.h"
#include "platform/Unknown.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orv
{

class CTextDocument;
class Variant;

// 0x800000nn is system colour nn; otherwise 0x00BBGGRR.
using OLE_COLOR = uint32_t;
// An RGB colour 0x00BBGGRR.
using COLORREF = uint32_t;
// A 16-bit boolean: -1 true, 0 false.
using VARIANT_BOOL = int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

inline constexpr GUID LIBID_LineEditor = MakeGuid("{90D5F25F-0FD1-11D2-AF4C-00A0C9395F20}");
inline constexpr CLSID CLSID_LineEdDocument = MakeGuid("{90D5F26F-0FD1-11D2-AF4C-00A0C9395F20}");
inline constexpr CLSID CLSID_LineEdColorScheme = MakeGuid("{90D5F271-0FD1-11D2-AF4C-00A0C9395F20}");
inline constexpr CLSID CLSID_NoColorColorizer = MakeGuid("{4890E62B-1612-11D2-AF4E-00A0C9395F20}");
inline constexpr CLSID CLSID_LineEdBookmark = MakeGuid("{E4FE6D7E-21B4-11D2-AF4F-00A0C9395F20}");
inline constexpr CLSID CLSID_LineEdBookmarks = MakeGuid("{E4FE6D80-21B4-11D2-AF4F-00A0C9395F20}");

struct ILineEdColorScheme;

// Colours one line at a time; the state word is the colorizer's own.
struct ILineEdColorizer : IUnknown
{
    static constexpr IID kIid = MakeGuid("{AEC2F459-1460-11D2-AF4E-00A0C9395F20}");

    virtual HRESULT get_ColorScheme(ILineEdColorScheme** scheme) = 0;
    // E_UNEXPECTED unless the scheme also offers ILineEdColorSchemeInternal.
    virtual HRESULT putref_ColorScheme(ILineEdColorScheme* scheme) = 0;
    // Fills cchText + 1 colour identifiers. S_OK: the state handed on may have
    // changed, colour the next line too; S_FALSE: the state is stable.
    virtual HRESULT ApplyColor(int32_t iLineNumber, const char* pszText, uint8_t* pbColorBuf, int32_t cchText,
                               uint32_t dwPrevLineFlags, uint32_t* pdwThisLineFlags, uint8_t* pbLineOverrideColor) = 0;
};

struct ILineEdColorScheme : IDispatch
{
    static constexpr IID kIid = MakeGuid("{90D5F270-0FD1-11D2-AF4C-00A0C9395F20}");
    using base_interface = IDispatch;

    virtual HRESULT get_Count(int32_t* count) = 0;
    virtual HRESULT get_ColorName(int32_t index, std::string* name) = 0;
    virtual HRESULT put_ColorName(int32_t index, std::string_view name) = 0;
    virtual HRESULT get_ForeColor(int32_t index, OLE_COLOR* color) = 0;
    virtual HRESULT put_ForeColor(int32_t index, OLE_COLOR color) = 0;
    virtual HRESULT get_BackColor(int32_t index, OLE_COLOR* color) = 0;
    virtual HRESULT put_BackColor(int32_t index, OLE_COLOR color) = 0;
    virtual HRESULT get_ID(int32_t index, int32_t* id) = 0;
    virtual HRESULT FindColor(std::string_view name, int32_t* index) = 0;
    virtual HRESULT CreateCopy(ILineEdColorScheme** copy) = 0;
    virtual HRESULT MergeColorsFrom(ILineEdColorScheme* other) = 0;
    // KeyName is below HKEY_CURRENT_USER.
    virtual HRESULT SaveToRegistry(std::string_view keyName) = 0;
    virtual HRESULT LoadFromRegistry(std::string_view keyName) = 0;
    virtual HRESULT RestoreDefaults() = 0;
};

// What colorizers and the editor window use of a scheme.
struct ILineEdColorSchemeInternal : IUnknown
{
    static constexpr IID kIid = MakeGuid("{AEC2F45B-1460-11D2-AF4E-00A0C9395F20}");

    // An existing name (any case) is counted again and keeps its identifier.
    virtual HRESULT AddColor(const char* name, OLE_COLOR defaultFore, OLE_COLOR defaultBack, uint8_t* id) = 0;
    virtual HRESULT RemoveColor(uint8_t id) = 0;
    virtual HRESULT GetColors(uint8_t id, COLORREF* fore, COLORREF* back) = 0;
    // The background to fill with; there are no brush objects here, so it is the resolved colour.
    virtual HRESULT GetBrush(uint8_t id, COLORREF* brush) = 0;
};

struct ILineEdColorEvents : IUnknown
{
    static constexpr IID kIid = MakeGuid("{5CB66171-2C27-11D2-AF50-00A0C9395F20}");

    virtual HRESULT OnColorsChanged() = 0;
};

struct ILineEdBookmark : IDispatch
{
    static constexpr IID kIid = MakeGuid("{E4FE6D7D-21B4-11D2-AF4F-00A0C9395F20}");
    using base_interface = IDispatch;

    virtual HRESULT get_StartLine(int32_t* value) = 0;
    virtual HRESULT put_StartLine(int32_t value) = 0;
    virtual HRESULT get_StartPosition(int32_t* value) = 0;
    virtual HRESULT put_StartPosition(int32_t value) = 0;
    virtual HRESULT get_EndLine(int32_t* value) = 0;
    virtual HRESULT put_EndLine(int32_t value) = 0;
    virtual HRESULT get_EndPosition(int32_t* value) = 0;
    virtual HRESULT put_EndPosition(int32_t value) = 0;
    virtual HRESULT get_Name(std::string* value) = 0;
    virtual HRESULT put_Name(std::string_view value) = 0;
};

// Through the range pointer the document moves a bookmark as the text changes.
struct ILineEdBookmarkEx : IUnknown
{
    static constexpr IID kIid = MakeGuid("{E51B09B4-21B4-11D2-AF4F-00A0C9395F20}");

    virtual HRESULT GetRangePtr(LINEEDRANGE** range) = 0;
};

struct ILineEdBookmarks : IDispatch
{
    static constexpr IID kIid = MakeGuid("{E4FE6D7F-21B4-11D2-AF4F-00A0C9395F20}");
    using base_interface = IDispatch;

    // index: a 0-based position when it converts to an integer, else a name (any case).
    virtual HRESULT get_Item(const Variant& index, ILineEdBookmark** bookmark) = 0;
    virtual HRESULT get__NewEnum(IUnknown** enumerator) = 0;
    virtual HRESULT get_Count(int32_t* count) = 0;
    virtual HRESULT Create(ILineEdBookmark** bookmark) = 0;
    // E_NOINTERFACE for an object without ILineEdBookmarkEx.
    virtual HRESULT Add(ILineEdBookmark* bookmark) = 0;
    virtual HRESULT Remove(const Variant& index) = 0;
    virtual HRESULT RemoveAll() = 0;
    virtual HRESULT IndexOf(ILineEdBookmark* bookmark, int32_t* index) = 0;
};

struct ILineEdDocument : IDispatch
{
    static constexpr IID kIid = MakeGuid("{90D5F26E-0FD1-11D2-AF4C-00A0C9395F20}");
    using base_interface = IDispatch;

    virtual HRESULT get_ReadOnly(bool* value) = 0;
    virtual HRESULT put_ReadOnly(bool value) = 0;
    virtual HRESULT get_Modified(bool* value) = 0;
    virtual HRESULT put_Modified(bool value) = 0;
    virtual HRESULT get_Bookmarks(ILineEdBookmarks** bookmarks) = 0;
    virtual HRESULT get_Colorizer(IUnknown** colorizer) = 0;
    // Null installs the library's standard colorizer.
    virtual HRESULT putref_Colorizer(IUnknown* colorizer) = 0;
    virtual HRESULT get_TotalLines(int32_t* count) = 0;
    virtual HRESULT get_LineLength(int32_t line, int32_t* length) = 0;
    virtual HRESULT get_ColorScheme(ILineEdColorScheme** scheme) = 0;
    virtual HRESULT get_TabSize(int32_t* value) = 0;
    virtual HRESULT put_TabSize(int32_t value) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Load(std::string_view fileName, IUnknown* colorizer) = 0;
    virtual HRESULT Save(std::string_view fileName, bool clearModified = true) = 0;
    virtual HRESULT PositionToDisplayPosition(int32_t line, int32_t position, int32_t* display) = 0;
    virtual HRESULT DisplayPositionToPosition(int32_t line, int32_t display, int32_t* position) = 0;
    virtual HRESULT Reload(std::string_view fileName) = 0;
    virtual HRESULT ReapplyColor() = 0;
    virtual HRESULT StartCompositeOperation(std::string_view name) = 0;
    virtual HRESULT EndCompositeOperation() = 0;
    virtual HRESULT DeleteText(int32_t startLine, int32_t startPos, int32_t endLine, int32_t endPos) = 0;
    virtual HRESULT InsertText(int32_t line, int32_t position, std::string_view text) = 0;
    virtual HRESULT ReplaceText(int32_t startLine, int32_t startPos, int32_t endLine, int32_t endPos,
                                std::string_view text) = 0;
    // Lines joined with "\r\n".
    virtual HRESULT GetText(int32_t startLine, int32_t startPos, int32_t endLine, int32_t endPos,
                            std::string* text) = 0;
};

// For code inside this library (the editor window): the text model itself, so
// edits can name their source window.
struct ILineEdDocumentInternal : IUnknown
{
    static constexpr IID kIid = MakeGuid("{6C1F3E02-5B7A-4D2E-9A41-3E0B8F1D7C55}");

    virtual CTextDocument* TextDocument() = 0;
    // Replaces the whole text (cut at its first NUL), recolours it and resets the views.
    virtual void SetWholeText(std::string_view text) = 0;
};

// From a document to the editor windows that show it.
struct ILineEdViewEvents : IUnknown
{
    static constexpr IID kIid = MakeGuid("{53E4F783-1B6F-11D2-AF4F-00A0C9395F20}");

    virtual HRESULT OnReset() = 0;
    virtual HRESULT OnTextChanged(LINEEDCHANGEINFO* change) = 0;
    virtual HRESULT OnEndTextChanged(LINEEDENDCHANGEINFO* change) = 0;
    virtual HRESULT OnInvalidate() = 0;
    virtual HRESULT OnReload() = 0;
    virtual HRESULT OnTabSizeChanged() = 0;
};

// From a document to its host program.
struct ILineEdDocEvents : IUnknown
{
    static constexpr IID kIid = MakeGuid("{E4FE6D7C-21B4-11D2-AF4F-00A0C9395F20}");

    // *allowEdit is VARIANT_FALSE on entry; VARIANT_TRUE lets a read-only document be edited.
    virtual HRESULT OnQueryEdit(VARIANT_BOOL* allowEdit) = 0;
    virtual HRESULT OnModifiedChanged(VARIANT_BOOL modified) = 0;
    virtual HRESULT OnReadOnlyChanged(VARIANT_BOOL readOnly) = 0;
};

// Errors raised through the interfaces: 0x80040000 + the message number.
enum LineEdErrorConstants : unsigned
{
    lederrInvalidColorSchemeIndex = 1001,
    lederrColorEntryNotFound = 1002,
    lederrReadOnly = 1003,
    lederrInvalidBookmarkIndex = 1004,
    lederrUnknownBookmarkName = 1005,
    lederrBookmarkNotInCollection = 1006,
    lederrRegistryKey = 1007,
};

} // namespace orv

// The library's plain exports (C linkage).
extern "C"
{
    int InitLineEditor();
    orv::HRESULT GetStandardColorizer(orv::ILineEdColorizer** colorizer);
    orv::HRESULT GetStandardColorScheme(orv::ILineEdColorScheme** scheme);
}
