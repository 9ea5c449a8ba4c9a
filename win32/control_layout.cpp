// The design table of FrmTarn1's controls.
#include "control_layout.h"

#include <commctrl.h>

namespace logpellmark::win32 {

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kTabStop = kChild | WS_TABSTOP;
// An editable combo box, whose text may run past its width; its list drops down below the
// box, and the box's own height is set from the design after it is made.
constexpr DWORD kDateBox = kTabStop | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL;

using enum FontKind;

const std::array<ControlDesign, kControlCount> kDesign = {{
    // control, id, class, text, style, extended style, left, top, width, height, font, in frame
    {Control::TxtCallsign, IdTxtCallsign, WC_EDITW, L"", kTabStop | ES_AUTOHSCROLL,
     WS_EX_CLIENTEDGE, 120, 240, 3255, 285, Bold825, false},
    {Control::Lbl1, IdLbl1, WC_STATICW, L"Search String", kChild | SS_CENTER, 0, 1080, 0, 1425, 240,
     Bold975, false},
    {Control::CmdOpen, IdCmdOpen, WC_BUTTONW, L"Open", kTabStop | BS_PUSHBUTTON, 0, 120, 1440, 735,
     375, FormDefault, false},
    {Control::CmdExit, IdCmdExit, WC_BUTTONW, L"Exit", kTabStop | BS_PUSHBUTTON, 0, 5160, 1440, 735,
     375, FormDefault, false},
    // The clip's background colour is its first pixel, which a transparent player keys out. Its
    // frames are drawn on the window's own thread, between records, rather than by a thread
    // of its own that would compete with the run for the processors.
    {Control::AnmAVI1, IdAnmAVI1, ANIMATE_CLASSW, L"", kChild | ACS_TRANSPARENT | ACS_CENTER | ACS_TIMER, 0,
     1080, 1080, 975, 735, FormDefault, false},
    // SS_NOTIFY lets the pointer reach the label, so that its tool tip can show.
    {Control::Label1, IdLabel1, WC_STATICW, L"", kChild | SS_LEFT | SS_NOTIFY, 0, 720, 600, 1095, 255,
     FormDefault, false},
    {Control::CboDay, IdCboDay, WC_COMBOBOXW, L"", kDateBox, 0, 3480, 240, 735, 315, Bold825, false},
    {Control::CboMonth, IdCboMonth, WC_COMBOBOXW, L"", kDateBox, 0, 4320, 240, 735, 315, Bold825,
     false},
    {Control::CboYear, IdCboYear, WC_COMBOBOXW, L"", kDateBox, 0, 5160, 240, 735, 315, Bold825, false},
    // The dialog manager looks into a control parent when it moves the focus.
    {Control::Frame1, IdFrame1, kFrameClass, L"", kChild, WS_EX_CONTROLPARENT, 4320, 720, 1575, 375,
     FormDefault, false},
    {Control::ChkDefault, IdChkDefault, WC_BUTTONW, L"Select Start",
     kTabStop | BS_AUTOCHECKBOX | BS_LEFTTEXT, 0, 0, 120, 1455, 195, Bold825, true},
    {Control::Label2, IdLabel2, WC_STATICW, L"Day", kChild | SS_CENTER, 0, 3480, 0, 615, 255, Bold975,
     false},
    {Control::Label3, IdLabel3, WC_STATICW, L"Month", kChild | SS_CENTER, 0, 4320, 0, 735, 255,
     Bold975, false},
    {Control::Label4, IdLabel4, WC_STATICW, L"Year", kChild | SS_CENTER, 0, 5160, 0, 615, 255, Bold975,
     false},
    {Control::TxtSavCsign, IdTxtSavCsign, WC_EDITW, L"", kTabStop | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
     2640, 1080, 1095, 285, Bold825, false},
    {Control::Label5, IdLabel5, WC_STATICW, L"New Logfile Name", kChild | SS_LEFT, 0, 2400, 840, 1575,
     255, Bold825, false},
}};

}  // namespace

const std::array<ControlDesign, kControlCount>& FormDesign()
{
    return kDesign;
}

}  // namespace logpellmark::win32
