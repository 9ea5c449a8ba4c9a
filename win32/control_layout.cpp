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

// By Control, in the enum's order.
const Win32Control kControls[] = {
    {IdLbl1, WC_STATICW, kChild | SS_CENTER, 0},
    {IdTxtCallsign, WC_EDITW, kTabStop | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE},
    {IdLabel2, WC_STATICW, kChild | SS_CENTER, 0},
    {IdCboDay, WC_COMBOBOXW, kDateBox, 0},
    {IdLabel3, WC_STATICW, kChild | SS_CENTER, 0},
    {IdCboMonth, WC_COMBOBOXW, kDateBox, 0},
    {IdLabel4, WC_STATICW, kChild | SS_CENTER, 0},
    {IdCboYear, WC_COMBOBOXW, kDateBox, 0},
    // SS_NOTIFY lets the pointer reach the label, so that its tool tip can show. A text
    // longer than its room ends in "...", where it wrapped its last words out of sight.
    {IdLabel1, WC_STATICW, kChild | SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS | SS_NOTIFY, 0},
    // The dialog manager looks into a control parent when it moves the focus.
    {IdFrame1, kFrameClass, kChild, WS_EX_CONTROLPARENT},
    {IdChkDefault, WC_BUTTONW, kTabStop | BS_AUTOCHECKBOX | BS_LEFTTEXT, 0},
    {IdLabel5, WC_STATICW, kChild | SS_LEFT, 0},
    {IdTxtSavCsign, WC_EDITW, kTabStop | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE},
    // The clip's background colour is its first pixel, which a transparent player keys out;
    // its own timer plays it.
    {IdAnmAVI1, ANIMATE_CLASSW, kChild | ACS_TRANSPARENT | ACS_CENTER | ACS_TIMER, 0},
    {IdCmdOpen, WC_BUTTONW, kTabStop | BS_PUSHBUTTON, 0},
    {IdCmdExit, WC_BUTTONW, kTabStop | BS_PUSHBUTTON, 0},
};
static_assert(std::size(kControls) == kControlCount);

}  // namespace

FontKind FontKindOf(const ControlDesign& design)
{
    if (design.boldPoints == 0)
        return FontKind::FormDefault;
    return design.boldPoints > 9 ? FontKind::Bold975 : FontKind::Bold825;
}

const Win32Control& Win32ControlOf(Control control)
{
    return kControls[static_cast<std::size_t>(control)];
}

int MenuItemId(MenuItem item)
{
    return IdFirstMenuItem + static_cast<int>(item);
}

std::optional<MenuItem> MenuItemOfId(int id)
{
    for (const MenuDesign& menu : kMenuBar) {
        for (std::size_t i = 0; i < menu.itemCount; ++i) {
            if (MenuItemId(menu.items[i].item) == id)
                return menu.items[i].item;
        }
    }
    return std::nullopt;
}

WORD VirtualKeyOfShortcut(std::string_view shortcut)
{
    if (shortcut.size() < 2 || shortcut.size() > 3 || shortcut[0] != 'F')
        return 0;
    int number = 0;
    for (const char digit : shortcut.substr(1)) {
        if (digit < '0' || digit > '9')
            return 0;
        number = number * 10 + (digit - '0');
    }
    return number >= 1 && number <= 12 ? static_cast<WORD>(VK_F1 + number - 1) : 0;
}

}  // namespace logpellmark::win32
