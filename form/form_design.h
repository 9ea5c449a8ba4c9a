// The form as designed: each control's name, text, place and size in twips (1440 to the inch)
// and font, in tab order, for every face to build its controls from.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>

#include "form_face.h"

namespace logpellmark {

struct ControlDesign {
    Control control;
    // The control's name, which a face may give its control for tests and tools to find it.
    const char* name;
    const char* text;
    // From the client area's top left corner, or the frame's for a control in it.
    int left, top, width, height;
    // "MS Sans Serif" bold at this size; 0 for the window's own font.
    double boldPoints;
    bool inFrame;
    // Whether the focus stops at it when moving through the form.
    bool takesFocus;
};

inline constexpr int kControlCount = 16;

// Every control, in the form's tab order (also the order to make them in).
inline constexpr std::array<ControlDesign, kControlCount> kFormDesign = {{
    {Control::TxtCallsign, "TxtCallsign", "", 120, 240, 3255, 285, 8.25, false, true},
    {Control::Lbl1, "Lbl1", "Search String", 1080, 0, 1425, 240, 9.75, false, false},
    {Control::CmdOpen, "CmdOpen", "Open", 120, 1440, 735, 375, 0, false, true},
    {Control::CmdExit, "CmdExit", "Exit", 5160, 1440, 735, 375, 0, false, true},
    {Control::AnmAVI1, "AnmAVI1", "", 1080, 1080, 975, 735, 0, false, false},
    {Control::Label1, "Label1", "", 720, 600, 1095, 255, 0, false, false},
    {Control::CboDay, "CboDay", "", 3480, 240, 735, 315, 8.25, false, true},
    {Control::CboMonth, "CboMonth", "", 4320, 240, 735, 315, 8.25, false, true},
    {Control::CboYear, "CboYear", "", 5160, 240, 735, 315, 8.25, false, true},
    {Control::Frame1, "Frame1", "", 4320, 720, 1575, 375, 0, false, false},
    {Control::ChkDefault, "ChkDefault", "Select Start", 0, 120, 1455, 195, 8.25, true, true},
    {Control::Label2, "Label2", "Day", 3480, 0, 615, 255, 9.75, false, false},
    {Control::Label3, "Label3", "Month", 4320, 0, 735, 255, 9.75, false, false},
    {Control::Label4, "Label4", "Year", 5160, 0, 615, 255, 9.75, false, false},
    {Control::TxtSavCsign, "TxtSavCsign", "", 2640, 1080, 1095, 285, 8.25, false, true},
    {Control::Label5, "Label5", "New Logfile Name", 2400, 840, 1575, 255, 8.25, false, false},
}};

// The design of one control.
constexpr const ControlDesign& DesignOf(Control control) {
    for (const ControlDesign& design : kFormDesign) {
        if (design.control == control) return design;
    }
    return kFormDesign[0];  // every Control is in the table
}

// The window's client area below the menu bar, and where its top left corner was designed to
// open on the screen.
inline constexpr int kClientWidthTwips = 6030;
inline constexpr int kClientHeightTwips = 2025;
inline constexpr int kClientLeftTwips = 1140;
inline constexpr int kClientTopTwips = 1800;

// The status line grows to the right where its text needs the room, up to the end of the name
// label below it.
inline constexpr int kStatusLineRightTwips = 3975;

struct MenuItemDesign {
    MenuItem item;
    // The item's name, which a face may give it for tests and tools to find it.
    const char* name;
    // With its access key after "&".
    const char* caption;
    // The key that chooses it from anywhere in the window, as menus write it ("F1"); empty for
    // none.
    const char* shortcut;
    // Whether a line separates it from the item above.
    bool separatorBefore;
    // Whether it is one of the menu's choice: the one chosen carries a mark.
    bool choice;
};

struct MenuDesign {
    const char* name;
    const char* caption;
    const MenuItemDesign* items;
    std::size_t itemCount;
};

// The formats the next Open writes, one chosen, then the last extract.
inline constexpr MenuItemDesign kExtractMenuItems[] = {
    {MenuItem::MnuUiView, "MnuUiView", "&UI-View log (.txt)", "", false, true},
    {MenuItem::MnuGpx, "MnuGpx", "&GPX track (.gpx)", "", false, true},
    {MenuItem::MnuKml, "MnuKml", "&KML for Google Earth (.kml)", "", false, true},
    {MenuItem::MnuCsv, "MnuCsv", "&CSV table (.csv)", "", false, true},
    {MenuItem::MnuShowExtract, "MnuShowExtract", "&Show the last extract in its folder", "",
     true, false},
};
inline constexpr MenuItemDesign kHelpMenuItems[] = {
    {MenuItem::MnuHelp, "MnuHelp", "Log Pellmark &Help", "F1", false, false},
    {MenuItem::MnuAbout, "MnuAbout", "&About Log Pellmark", "", true, false},
};

// The menu bar, left to right.
inline constexpr MenuDesign kMenuBar[] = {
    {"MnuExtract", "&Extract", kExtractMenuItems, std::size(kExtractMenuItems)},
    {"MnuHelpMenu", "&Help", kHelpMenuItems, std::size(kHelpMenuItems)},
};

}  // namespace logpellmark
