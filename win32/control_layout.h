// How FrmTarn1's controls are made on Win32: their ids, window classes and styles. Their texts,
// places, fonts and order are the form's design.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string_view>

#include "form_design.h"

namespace logpellmark::win32 {

// Control and menu ids. They start above IDOK and IDCANCEL, which the dialog manager sends
// for Enter and Escape.
enum ControlId : int {
    IdTxtCallsign = 100,
    IdLbl1,
    IdCmdOpen,
    IdCmdExit,
    IdAnmAVI1,
    IdLabel1,
    IdCboDay,
    IdCboMonth,
    IdCboYear,
    IdFrame1,
    IdChkDefault,
    IdLabel2,
    IdLabel3,
    IdLabel4,
    IdTxtSavCsign,
    IdLabel5,
    // The menus' items follow, in the order of MenuItem.
    IdFirstMenuItem = 200,
};

// The command id of a menu item, and the item of an id (none for an id of no item).
int MenuItemId(MenuItem item);
std::optional<MenuItem> MenuItemOfId(int id);

// The accelerator key of a shortcut as menus write it ("F1" to "F12"); 0 for none.
WORD VirtualKeyOfShortcut(std::string_view shortcut);

// The three fonts of the form: "MS Sans Serif" bold at 9.75 and 8.25 points, and the form's
// own (regular, 8.25 points) for controls without a font of their own.
enum class FontKind { FormDefault, Bold975, Bold825 };

// The font a control's design asks for.
FontKind FontKindOf(const ControlDesign& design);

// How a control of the form is made on Win32.
struct Win32Control {
    ControlId id;
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
};

const Win32Control& Win32ControlOf(Control control);

// The window class of the borderless frame that holds ChkDefault.
inline constexpr const wchar_t* kFrameClass = L"LogPellmarkFrame";

}  // namespace logpellmark::win32
