// The controls of FrmTarn1 as designed: their ids, window classes, styles, places in twips and
// fonts, listed in tab order, which is the order they are made in and so their z-order.
#pragma once

#include <windows.h>

#include <array>

#include "form_face.h"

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
    IdMnuHelp,
};

// The three fonts of the form: "MS Sans Serif" bold at 9.75 and 8.25 points, and the form's
// own (regular, 8.25 points) for controls without a font of their own.
enum class FontKind { FormDefault, Bold975, Bold825 };

struct ControlDesign {
    Control control;
    ControlId id;
    const wchar_t* windowClass;
    const wchar_t* text;
    DWORD style;
    DWORD exStyle;
    // In twips, from the client area's top left corner, or the frame's for a control in it.
    int left, top, width, height;
    FontKind font;
    bool inFrame;
};

inline constexpr int kControlCount = 16;

// The controls in tab order.
const std::array<ControlDesign, kControlCount>& FormDesign();

// The window's client area in twips.
inline constexpr int kClientWidthTwips = 6030;
inline constexpr int kClientHeightTwips = 2025;
// Where the client area's top left corner was designed to open, in twips from the screen's.
inline constexpr int kClientLeftTwips = 1140;
inline constexpr int kClientTopTwips = 1800;

// The window class of the borderless frame that holds ChkDefault.
inline constexpr const wchar_t* kFrameClass = L"LogPellmarkFrame";

}  // namespace logpellmark::win32
