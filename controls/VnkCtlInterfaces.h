// What a host of the controls library includes: the loader class, the window
// class names, the control messages and their records.
#pragma once

#include "controls/ColorTables.h"
#include "platform/Dispatch.h"
#include "platform/FontDescription.h"
#include "platform/Guid.h"
#include "platform/WindowMessage.h"

namespace orv
{

inline constexpr CLSID CLSID_VnkCtlLoader = MakeGuid("{681A6F96-2B96-11D2-8DE7-1ABC88000000}");
inline constexpr GUID LIBID_OrvaneStdObjects = MakeGuid("{850818A2-4411-4C88-9A7F-40F68CAB12B3}");

// The loader has no members of its own: taking and locking its class object
// keeps the library, and with it the window classes, loaded.
struct IVnkCtlLoader : IDispatch
{
    static constexpr IID kIid = MakeGuid("{AB3C511F-E31C-46E7-A44C-5810DBDEC94D}");
};

inline constexpr const char* kFontControlClass = "VnkFontControl";
inline constexpr const char* kColorComboClass = "VnkColorCombo";

// The clipboard format "Color Combo Data": one 32-bit colour, little-endian.
inline constexpr const char* kColorComboMimeType = "application/x-orvane-color-combo-data";

// Font control messages. A font handle (WM_SETFONT, WM_GETFONT) is a
// const QFont*: the control copies the font and answers the handle it was given.
enum FontControlMessage : uint32_t
{
    FCM_GETLOGFONT = WM_USER + 1,         // lParam: LOGFONT* to fill
    FCM_SETLOGFONT = WM_USER + 2,         // lParam: const LOGFONT*
    FCM_GETFONTDESCRIPTION = WM_USER + 3, // lParam: SFontDescription* to fill
    FCM_SETFONTDESCRIPTION = WM_USER + 4, // lParam: const SFontDescription*
};

// Colour combo messages; each answers 1 on success and 0 for a bad index or
// a null pointer, unless it answers a value.
enum ColorComboMessage : uint32_t
{
    CCM_SETCOLOR = WM_USER + 1,       // wParam: non-zero to notify; lParam: the colour
    CCM_GETCOLOR = WM_USER + 2,       // answers the colour
    CCM_ADDENTRY = WM_USER + 3,       // lParam: const SColorEntryA*
    CCM_ADDENTRYW = WM_USER + 4,      // lParam: const SColorEntryW*
    CCM_GETENTRYCOUNT = WM_USER + 5,  // answers the number of named entries
    CCM_GETENTRY = WM_USER + 6,       // wParam: index; lParam: SColorEntryA* to fill
    CCM_GETENTRYW = WM_USER + 7,      // wParam: index; lParam: SColorEntryW* to fill
    CCM_RENAMEENTRY = WM_USER + 8,    // wParam: index; lParam: const char* UTF-8 name
    CCM_REPLACEENTRY = WM_USER + 9,   // wParam: index; lParam: const SColorEntryA*
    CCM_REMOVEENTRY = WM_USER + 10,   // wParam: index
    CCM_GETMODIFIED = WM_USER + 11,   // answers the modified flag
    CCM_SETMODIFIED = WM_USER + 12,   // lParam: the flag
    CCM_CANUNDO = WM_USER + 13,       // answers whether WM_UNDO would change the colour
    CCM_CANPASTE = WM_USER + 14,      // answers whether the clipboard holds a colour
    CCM_GETCUSTOMTEXT = WM_USER + 15, // wParam: non-zero for the default too; answers const char* or 0
    CCM_SETCUSTOMTEXT = WM_USER + 16, // lParam: const char* UTF-8 text, or 0 for the default
};

// The two forms of a named entry: UTF-8 and UTF-16 names. Adding reads the
// name up to its terminator; reading fills a name buffer of nameSize units,
// cutting a longer name at a character boundary.
struct SColorEntryA
{
    char* name = nullptr;
    int32_t nameSize = 0;
    OLE_COLOR color = 0;
};

struct SColorEntryW
{
    char16_t* name = nullptr;
    int32_t nameSize = 0;
    OLE_COLOR color = 0;
};

// The notification a colour combo sends its parent with WM_NOTIFY on every
// notified colour change.
inline constexpr uint32_t CCN_COLORCHANGED = 1002;

struct NMCOLORCOMBO
{
    NMHDR hdr;
    OLE_COLOR oldColor = 0;
    OLE_COLOR newColor = 0;
};

} // namespace orv
