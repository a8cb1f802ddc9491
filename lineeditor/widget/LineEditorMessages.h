// What a host sends to and hears from a window of the class "VnkLineEditor":
// the class name, style bits, control messages, notification codes and the
// window's command identifiers. Free of Qt, so a host can include it anywhere.
#pragma once

#include "platform/WindowMessage.h"

#include <cstdint>

namespace orv
{

inline constexpr const char* kLineEditorClassName = "VnkLineEditor";

// Window style bits.
inline constexpr uint32_t LES_SHOWSELECTIONALWAYS = 0x0001; // paint the selection without the focus
inline constexpr uint32_t LES_NOTIFYSELF = 0x8000;          // notifications go to the window itself

// Control messages. lParam pointers are ILineEdDocument*, LINEEDRANGE* as named.
inline constexpr uint32_t LEM_GETDOCUMENT = WM_USER + 1;   // lParam: ILineEdDocument** (new reference)
inline constexpr uint32_t LEM_SETDOCUMENT = WM_USER + 2;   // lParam: ILineEdDocument*, null: a private one
inline constexpr uint32_t LEM_SETHIGHLIGHT = WM_USER + 3;  // wParam: scroll into view; lParam: const LINEEDRANGE*
inline constexpr uint32_t LEM_GETHIGHLIGHT = WM_USER + 4;  // lParam: LINEEDRANGE*
inline constexpr uint32_t LEM_CANCOPY = WM_USER + 5;       //
inline constexpr uint32_t LEM_CANCUT = WM_USER + 6;        //
inline constexpr uint32_t LEM_CANCLEAR = WM_USER + 7;      //
inline constexpr uint32_t LEM_CANPASTE = WM_USER + 8;      //
inline constexpr uint32_t LEM_GETSELECTION = WM_USER + 9;  // wParam: 1 display columns; lParam: LINEEDRANGE*
inline constexpr uint32_t LEM_SETSELECTION = WM_USER + 10; // wParam: scroll into view; lParam: const LINEEDRANGE*
inline constexpr uint32_t LEM_GETINSERTMODE = WM_USER + 11;
inline constexpr uint32_t LEM_SETINSERTMODE = WM_USER + 12; // lParam: an insert mode
inline constexpr uint32_t LEM_SELECTALL = WM_USER + 13;
inline constexpr uint32_t LEM_REDO = WM_USER + 14;
inline constexpr uint32_t LEM_CANUNDO = WM_USER + 15;
inline constexpr uint32_t LEM_CANREDO = WM_USER + 16;

enum LineEdInsertMode : int
{
    insmodeOverwrite = 0,
    insmodeInsert = 1,
    insmodeAsk = 2, // ask the notification target with LEN_QUERYINSERT
};

// Notification codes (NMHDR::code).
inline constexpr uint32_t LEN_TEXTDRAGENTER = 1001;
inline constexpr uint32_t LEN_QUERYINSERT = 1002; // result non-zero: typing inserts

// Command identifiers (WM_COMMAND wParam, menu entries).
enum LineEdCommand : uint16_t
{
    cmdScrollUp = 1,
    cmdScrollDown = 2,
    cmdCopy = 3,
    cmdCut = 4,
    cmdPaste = 5,
    cmdClear = 6,
    cmdIndent = 7,
    cmdTab = 8,
    cmdUnindent = 9,
    cmdBackTab = 10,
    cmdBackspace = 11,
    cmdNewLine = 12,
    cmdGoToBracket = 13,
    cmdSelectToBracket = 14,
    cmdSelectAll = 15,
    cmdUndo = 16,
    cmdRedo = 17,
    cmdShowTabs = 18,
    cmdMoveUp = 0x4001,
    cmdMoveDown = 0x4002,
    cmdMoveLeft = 0x4003,
    cmdMoveRight = 0x4004,
    cmdPageDown = 0x4005,
    cmdPageUp = 0x4006,
    cmdLineEnd = 0x4007,
    cmdLineStart = 0x4008,
    cmdDocumentStart = 0x400B,
    cmdDocumentEnd = 0x400C,
    cmdPrevWord = 0x400D,
    cmdNextWord = 0x400E,
    cmdExtendFlag = 0x8000, // with a move: keep the anchor
    cmdMoveHere = 32811,
    cmdCancelDrop = 32812,
    cmdCopyHere = 32813,
};

inline constexpr uint16_t kMoveCommandFlag = 0x4000;

} // namespace orv

// Exported by libVnkLedView.so: makes sure the library is loaded, so that the
// class is registered, for hosts that link it; returns 1.
extern "C" int InitLineEditorView();
