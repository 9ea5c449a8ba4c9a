// The Win32 window with its real controls and the real form controller, driven by the
// messages a person's keys and clicks make; only the file dialog, the message boxes and the
// viewer are stand-ins.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "control_layout.h"
#include "failure.h"
#include "form_window.h"
#include "screen_scale.h"
#include "test_files.h"
#include "wide_text.h"

namespace logpellmark::win32 {
namespace {

using logpellmark::testing::Header;
using logpellmark::testing::ReadFile;
using logpellmark::testing::TempFolder;
using logpellmark::testing::WriteFile;

// Exercises a FormWindow whose outside calls are replaced by lambdas that share one Person: a test
// sets the answers there, sends messages to the controls, then reads back the window's state, the
// files written and what Person recorded. FormWindowTest builds a new window for each test, and
// OpenTest adds a temporary folder with a three-record log for the dialog to return. SendMessageW
// returns only when its handler is done, so results can be checked at once, while a posted message
// waits until the queue is handled. Answers must be set before the message that leads to the
// question.
struct Box {
    std::wstring title, text;
};

// What the stand-ins were asked, and what the file dialog answers.
struct Person {
    // An empty path plays a cancelled dialog.
    std::filesystem::path answer;
    // One entry for each time the dialog opens, so the size counts the openings and an empty list
    // shows that no dialog came up.
    std::vector<std::filesystem::path> preselected;
    std::vector<Box> boxes;
    // The questions asked, and the answer given to each.
    std::vector<Box> questions;
    bool answersYes = false;
    std::vector<std::filesystem::path> viewed, shownInFolder;
    // Becomes startViewer's return value; false sends the form down its fallback, a box that names
    // the help file.
    bool viewerStarts = true;
    // Run while the dialog is up, as a person could act then.
    std::function<void(HWND)> whileChoosing;
};

std::wstring TextOf(HWND window)
{
    // The zeroed buffer makes a window without text, or a failed read, come back as an empty
    // string. Text past 511 characters is cut.
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

// The tool tip `window`'s tooltip control shows for `control`; empty for none.
std::wstring ToolTipOf(HWND window, HWND control)
{
    // The lambda must be captureless to serve as a Windows callback, so the owner goes in and the
    // tooltip comes out through this pair, passed as the LPARAM.
    std::pair<HWND, HWND> search{window, nullptr};
    // A tooltip is a popup owned by the window and not one of its children, so it has to be looked
    // for among the thread's top-level windows.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND candidate, LPARAM found) -> BOOL {
            auto& [owner, tip] = *reinterpret_cast<std::pair<HWND, HWND>*>(found);
            wchar_t className[64] = {};
            GetClassNameW(candidate, className, 64);
            if (GetWindow(candidate, GW_OWNER) == owner && lstrcmpiW(className, TOOLTIPS_CLASSW) == 0)
                tip = candidate;
            // Returning FALSE ends the enumeration, so the first tooltip owned by the window is
            // the one used.
            return !tip;
        },
        reinterpret_cast<LPARAM>(&search));
    wchar_t text[1024] = {};
    TOOLINFOW tool{};
    // The V2 size leaves out the last member of the structure, which older common controls do not
    // know; they reject a cbSize larger than their own.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = window;
    // A tool is identified by hwnd and uId together. The control's handle serves as the id, so
    // this lookup depends on the window registering its tools the same way.
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    if (!search.second)
        return {};
    // The 1024 is the room in `text`, counted in characters. With no such tool the zeroed buffer
    // stays as it is and the result is empty.
    SendMessageW(search.second, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
    return text;
}

// How wide `control` draws `text` in its own font, in pixels.
int TextExtent(HWND control, const std::wstring& text)
{
    // A device context from GetDC starts with the system font, so the control's own font is
    // selected before measuring; otherwise the width would belong to another face and size.
    const HDC context = GetDC(control);
    const HGDIOBJ before =
        SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &extent);
    // The font belongs to the control, so the earlier one is put back before the context is
    // released.
    SelectObject(context, before);
    ReleaseDC(control, context);
    return extent.cx;
}

// Handles what is waiting, as the message loop would, without blocking.
void Pump(FormWindow& form)
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is taken off the queue and dropped so that the rest still gets handled. A test
        // that wants to see the quit message must therefore look for it before pumping.
        if (message.message == WM_QUIT)
            continue;
        // The dialog manager gets each message first, since it turns Tab and Enter into dialog
        // actions; what it has handled must not be dispatched again. window() is null once the
        // form has closed, and messages then go straight to dispatch.
        if (!form.window() || !IsDialogMessageW(form.window(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// The lambdas handed to the window capture `this` and write into `person`, so the form must not
// outlive the fixture; TearDown destroys it while the fixture is still whole.
class FormWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformCalls calls;
        // whileChoosing runs before the answer is returned, so a message it posts is already in
        // the queue when the run on that log begins.
        calls.chooseLog = [this](HWND owner, const std::filesystem::path& preselected) {
            person.preselected.push_back(preselected);
            if (person.whileChoosing)
                person.whileChoosing(owner);
            return person.answer;
        };
        calls.showMessage = [this](HWND, const std::wstring& title, const std::wstring& text) {
            person.boxes.push_back({title, text});
        };
        calls.askYesNo = [this](HWND, const std::wstring& title, const std::wstring& text) {
            person.questions.push_back({title, text});
            return person.answersYes;
        };
        calls.startViewer = [this](const std::filesystem::path& file) {
            person.viewed.push_back(file);
            return person.viewerStarts;
        };
        calls.showInFolder = [this](const std::filesystem::path& file) {
            person.shownInFolder.push_back(file);
            return true;
        };
        // The test program's folder holds search.avi, as the program's does.
        calls.programFolder = ProgramFolder();
        FormOptions options;
        // A fixed year keeps the year box's list the same whenever the tests run: the
        // starting-state test expects 2025 - 1999 + 1 = 27 items.
        options.currentYear = [] { return 2024; };
        // Events handled at every record, so that a click made during a run lands in it.
        options.eventPeriod = std::chrono::milliseconds(0);
        options.recordsPerClockCheck = 1;
        form = std::make_unique<FormWindow>(std::move(calls), std::move(options));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // window without checking it again.
        ASSERT_TRUE(form->create(SW_SHOWNORMAL));
        Pump(*form);
    }

    void TearDown() override
    {
        // The form goes first, because closing it can itself put messages in the queue that is
        // emptied next.
        form.reset();
        MSG message;
        // The queue belongs to the thread and all tests run on the same one. Whatever is left, a
        // WM_QUIT included, would otherwise turn up in the next test.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    HWND handle(Control control) const { return form->handleOf(control); }
    std::wstring text(Control control) const { return TextOf(handle(control)); }

    // Sends WM_CHAR straight to the control, with no key press before it, so the dialog manager
    // has no part in it. Even "\r" arrives as a character, which a real Enter might not. The 1 is
    // the repeat count.
    void type(Control control, const std::wstring& keys)
    {
        for (const wchar_t key : keys)
            SendMessageW(handle(control), WM_CHAR, key, 1);
    }
    // BM_CLICK is sent and not posted, so clicking Open returns only after the whole run has
    // ended.
    void click(Control control) { SendMessageW(handle(control), BM_CLICK, 0, 0); }
    // Chooses a date box's item as picking it from the list does.
    void choose(Control box, const wchar_t* item)
    {
        const HWND combo = handle(box);
        // Starting at -1 searches the whole list from its top. An item that is not there gives
        // CB_ERR, which is -1 and fails the check below.
        const auto index = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(item));
        // A failed ASSERT leaves only this helper; the calling test goes on and may report further
        // failures that follow from the missing choice.
        ASSERT_GE(index, 0) << "no item " << item;
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE of its own, so the notice is sent to the box's
        // parent by hand; without it the form would not hear of the choice.
        SendMessageW(GetParent(combo), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }
    bool enabled(Control control) const { return IsWindowEnabled(handle(control)); }
    bool visible(Control control) const { return IsWindowVisible(handle(control)); }

    Person person;
    std::unique_ptr<FormWindow> form;
};

// --- Building the window --------------------------------------------------------------------

TEST_F(FormWindowTest, OpensInItsStartingState)
{
    wchar_t className[32] = {};
    GetClassNameW(form->window(), className, 32);
    EXPECT_STREQ(className, L"FrmTarn1");
    EXPECT_EQ(TextOf(form->window()), L"Log Pellmark");
    EXPECT_EQ(text(Control::TxtSavCsign), L"Select");
    EXPECT_EQ(text(Control::Lbl1), L"Search String");
    EXPECT_EQ(text(Control::ChkDefault), L"Select Start");
    EXPECT_TRUE(visible(Control::CmdOpen));
    EXPECT_FALSE(enabled(Control::CmdOpen));
    EXPECT_FALSE(visible(Control::AnmAVI1));
    EXPECT_EQ(SendMessageW(handle(Control::ChkDefault), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    for (const auto& [box, count] : {std::pair{Control::CboDay, 31}, std::pair{Control::CboMonth, 12},
                                     std::pair{Control::CboYear, 2025 - 1999 + 1}}) {
        EXPECT_FALSE(enabled(box));
        EXPECT_EQ(SendMessageW(handle(box), CB_GETCOUNT, 0, 0), count);
        // CB_ERR here means that no item is selected, so the boxes open without a date.
        EXPECT_EQ(SendMessageW(handle(box), CB_GETCURSEL, 0, 0), CB_ERR);
    }
    EXPECT_EQ(GetFocus(), handle(Control::TxtCallsign));

    // The menus and their items, a shortcut after a tab ("-" a separator).
    std::vector<std::wstring> menus;
    const HMENU bar = GetMenu(form->window());
    for (int at = 0; at < GetMenuItemCount(bar); ++at) {
        wchar_t caption[64] = {};
        GetMenuStringW(bar, static_cast<UINT>(at), caption, 64, MF_BYPOSITION);
        std::wstring shown = caption + std::wstring(L":");
        const HMENU menu = GetSubMenu(bar, at);
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            // A separator has no caption and leaves the zeroed buffer empty, which is what puts
            // the "-" into the text compared below.
            wchar_t item[64] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), item, 64, MF_BYPOSITION);
            shown += std::wstring(L" ") + (*item ? item : L"-");
        }
        menus.push_back(shown);
    }
    const std::vector<std::wstring> expected = {
        L"&Extract: &UI-View log (.txt) &GPX track (.gpx) &KML for Google Earth (.kml) "
        L"&CSV table (.csv) - &Show the last extract in its folder",
        L"&Help: Log Pellmark &Help\tF1 - &About Log Pellmark",
    };
    EXPECT_EQ(menus, expected);
    // MF_BYCOMMAND searches the submenus too, so the bar's handle is enough to reach an item
    // inside a menu.
    EXPECT_TRUE(GetMenuState(bar, static_cast<UINT>(MenuItemId(MenuItem::MnuShowExtract)),
                             MF_BYCOMMAND) & MF_GRAYED) << "no extract yet";
    // The formats are one choice, marked round, UI-View's chosen.
    for (const MenuItem format : {MenuItem::MnuUiView, MenuItem::MnuGpx, MenuItem::MnuKml,
                                  MenuItem::MnuCsv}) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        // fMask picks the fields to be filled in: fType tells whether the mark is a round one,
        // fState whether it is set.
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        ASSERT_TRUE(GetMenuItemInfoW(bar, static_cast<UINT>(MenuItemId(format)), FALSE, &info));
        EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
        EXPECT_EQ((info.fState & MFS_CHECKED) != 0, format == MenuItem::MnuUiView);
    }
    // A zero high word and a zero lParam are what a menu choice sends. The mark must move, not
    // just appear: GPX gains it and UI-View loses it.
    SendMessageW(form->window(), WM_COMMAND, MAKEWPARAM(MenuItemId(MenuItem::MnuGpx), 0), 0);
    EXPECT_TRUE(GetMenuState(bar, static_cast<UINT>(MenuItemId(MenuItem::MnuGpx)), MF_BYCOMMAND)
                & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(bar, static_cast<UINT>(MenuItemId(MenuItem::MnuUiView)), MF_BYCOMMAND)
                 & MF_CHECKED);
}

// Places and sizes in twips, and bold fonts in hundredths of a point (0: the form's own,
// regular; -1: the control draws no text).
struct Placed {
    Control control;
    // Left and top count from the parent's client area, so the check box inside the frame is given
    // relative to the frame and not to the window.
    int left, top, width, height;
    int boldCentiPoints;
};

TEST_F(FormWindowTest, PlacesAndLettersEachControlAsDesignedAtTheWindowsResolution)
{
    const UINT dpi = DpiOfWindow(form->window());
    // The harness runs this again with the screen set to another resolution, and says which.
    if (const char* expected = std::getenv("LOGPELLMARK_EXPECT_DPI")) {
        EXPECT_EQ(dpi, static_cast<UINT>(std::atoi(expected)));
    }
    // There are 1440 twips to an inch. At 96 dpi the client width of 6030 becomes 6030 * 96 / 1440
    // = 402 pixels. MulDiv rounds to the nearest, so at 120 dpi a height of 285 is 23.75 and
    // becomes 24.
    const auto px = [dpi](int twips) { return MulDiv(twips, static_cast<int>(dpi), 1440); };
    RECT client{};
    GetClientRect(form->window(), &client);
    EXPECT_EQ(client.right, px(6030));
    EXPECT_EQ(client.bottom, px(2025));

    const std::vector<Placed> design = {
        {Control::Lbl1, 1080, 0, 1425, 240, 975},
        {Control::TxtCallsign, 120, 240, 3255, 285, 825},
        {Control::Label2, 3480, 0, 615, 255, 975},
        {Control::CboDay, 3480, 240, 735, 315, 825},
        {Control::Label3, 4320, 0, 735, 255, 975},
        {Control::CboMonth, 4320, 240, 735, 315, 825},
        {Control::Label4, 5160, 0, 615, 255, 975},
        {Control::CboYear, 5160, 240, 735, 315, 825},
        {Control::Label1, 720, 600, 1095, 255, 0},
        {Control::Frame1, 4320, 720, 1575, 375, 0},
        {Control::ChkDefault, 0, 120, 1455, 195, 825},  // in the frame
        {Control::Label5, 2400, 840, 1575, 255, 825},
        {Control::TxtSavCsign, 2640, 1080, 1095, 285, 825},
        {Control::AnmAVI1, 1080, 1080, 975, 735, -1},
        {Control::CmdOpen, 120, 1440, 735, 375, 0},
        {Control::CmdExit, 5160, 1440, 735, 375, 0},
    };
    for (const Placed& row : design) {
        const HWND control = handle(row.control);
        // A control without text is named by its id, so that a failure in this loop can still be
        // traced to its row.
        SCOPED_TRACE(TextOf(control).empty() ? std::to_wstring(GetDlgCtrlID(control)) : TextOf(control));
        RECT place{};
        GetWindowRect(control, &place);
        // GetWindowRect answers in screen coordinates. Mapping both corners into the parent makes
        // them comparable with the table, for the frame's child as well.
        MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
        EXPECT_EQ(place.left, px(row.left));
        EXPECT_EQ(place.top, px(row.top));
        EXPECT_EQ(place.right - place.left, px(row.width));
        EXPECT_EQ(place.bottom - place.top, px(row.height));

        if (row.boldCentiPoints < 0)
            continue;
        LOGFONTW font{};
        const auto handleOfFont = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        ASSERT_TRUE(handleOfFont);
        GetObjectW(handleOfFont, sizeof font, &font);
        EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
        EXPECT_EQ(font.lfWeight, row.boldCentiPoints ? FW_BOLD : FW_NORMAL);
        // A negative lfHeight asks for a character height without the internal leading. With 72
        // points to an inch in hundredths, 825 at 96 dpi gives 825 * 96 / 7200 = 11, so -11; 975
        // gives -13.
        EXPECT_EQ(font.lfHeight,
                  -MulDiv(row.boldCentiPoints ? row.boldCentiPoints : 825, static_cast<int>(dpi), 7200));
    }
    EXPECT_EQ(GetParent(handle(Control::ChkDefault)), handle(Control::Frame1));
}

TEST_F(FormWindowTest, TabOrderIsTheDesignsAndTabVisitsTheControlsThatTakeTheFocus)
{
    // The z-order, which the dialog manager follows, frame and its check box included.
    const std::vector<Control> order = {
        Control::TxtCallsign, Control::Lbl1,     Control::CmdOpen,  Control::CmdExit,
        Control::AnmAVI1,     Control::Label1,   Control::CboDay,   Control::CboMonth,
        Control::CboYear,     Control::Frame1,   Control::ChkDefault, Control::Label2,
        Control::Label3,      Control::Label4,   Control::TxtSavCsign, Control::Label5,
    };
    std::vector<HWND> zOrder;
    // GW_CHILD starts at the top of the z-order and GW_HWNDNEXT goes down it. This walk sees
    // direct children only, so the check box is added by hand right after the frame that holds it.
    for (HWND child = GetWindow(form->window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        zOrder.push_back(child);
        if (child == handle(Control::Frame1))
            zOrder.push_back(GetWindow(child, GW_CHILD));
    }
    std::vector<HWND> expected;
    for (const Control control : order)
        expected.push_back(handle(control));
    EXPECT_EQ(zOrder, expected);

    // With every control usable, Tab goes round them in that order.
    type(Control::TxtCallsign, L"x");
    // This enables the date boxes, which Tab would skip while disabled. It has to follow the
    // typing: a key typed with the switch on and no dates chosen would disable Open and take it
    // out of the round.
    click(Control::ChkDefault);
    std::vector<HWND> visited = {handle(Control::TxtCallsign)};
    for (HWND at = visited.front();;) {
        at = GetNextDlgTabItem(form->window(), at, FALSE);
        if (at == visited.front())
            break;
        visited.push_back(at);
        // Stops a round that never comes back to the search box, which would otherwise loop for
        // ever; eight stops are expected.
        ASSERT_LT(visited.size(), 20u);
    }
    const std::vector<HWND> tabStops = {
        handle(Control::TxtCallsign), handle(Control::CmdOpen),  handle(Control::CmdExit),
        handle(Control::CboDay),      handle(Control::CboMonth), handle(Control::CboYear),
        handle(Control::ChkDefault),  handle(Control::TxtSavCsign),
    };
    EXPECT_EQ(visited, tabStops);
}

// The year box showed "026" for 2026: its text ran past the box's field, which scrolled to
// the caret at the end.
TEST_F(FormWindowTest, DateBoxesShowTheirWidestItemWhole)
{
    // The boxes start disabled, and a disabled window cannot take the focus that SetFocus gives
    // below.
    click(Control::ChkDefault);
    for (const Control box : {Control::CboDay, Control::CboMonth, Control::CboYear}) {
        const HWND combo = handle(box);
        // The last items are 31, 12 and, with the fixture's year, 2025; they stand for the widest
        // text of each box.
        const auto last = SendMessageW(combo, CB_GETCOUNT, 0, 0) - 1;
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(last), 0);
        // The box's first child is its edit field. The text is drawn there, so the field's margins
        // and client width decide whether it fits, not those of the box.
        const HWND field = GetWindow(combo, GW_CHILD);
        ASSERT_TRUE(field);
        // The caret goes to the end, as typing leaves it.
        SetFocus(field);
        const int length = GetWindowTextLengthW(field);
        SendMessageW(field, EM_SETSEL, static_cast<WPARAM>(length), length);
        const std::wstring shown = TextOf(field);
        SCOPED_TRACE(shown);

        const int extent = TextExtent(field, shown);
        const LRESULT margins = SendMessageW(field, EM_GETMARGINS, 0, 0);
        RECT client{};
        GetClientRect(field, &client);
        // EM_GETMARGINS packs the left margin into the low word and the right one into the high
        // word; the text has to fit between them.
        EXPECT_LE(LOWORD(margins) + extent + HIWORD(margins), client.right)
            << "margins " << LOWORD(margins) << " and " << HIWORD(margins) << ", text " << extent;
        // Its first character is not scrolled out of sight.
        const LRESULT first = SendMessageW(field, EM_POSFROMCHAR, 0, 0);
        // The position is a signed number in an unsigned word: a first character scrolled 6 pixels
        // out to the left reads as 65530, and only the cast to short turns it back into -6 and
        // fails the check.
        EXPECT_GE(static_cast<short>(LOWORD(first)), 0);
    }
}

// --- Keys and clicks ------------------------------------------------------------------------

TEST_F(FormWindowTest, SearchBoxKeysReachTheControllerBeforeTheBoxSeesThem)
{
    type(Control::TxtCallsign, L"dl1");
    EXPECT_EQ(text(Control::TxtCallsign), L"DL1");
    EXPECT_TRUE(enabled(Control::CmdOpen));

    // Pasted text is upper-cased too: the edit's own change notice reaches the controller.
    SetWindowTextW(handle(Control::TxtCallsign), L"g4abc,dl1*");
    EXPECT_EQ(text(Control::TxtCallsign), L"G4ABC,DL1*");

    // Enter, through the dialog manager as a key press: the box wants it, inserts nothing,
    // and the controller still updates Open (with the switch on and no dates, disabled).
    click(Control::ChkDefault);
    // The switch alone leaves Open as it was; it is the Enter that follows which has it judged
    // again.
    EXPECT_TRUE(enabled(Control::CmdOpen));
    SetFocus(handle(Control::TxtCallsign));
    // Posted so that Pump takes it from the queue and offers it to the dialog manager, which a
    // sent message would bypass. TranslateMessage then adds the character message, handled in the
    // same Pump call.
    PostMessageW(handle(Control::TxtCallsign), WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageW(handle(Control::TxtCallsign), WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC01C0001u));
    Pump(*form);
    EXPECT_EQ(text(Control::TxtCallsign), L"G4ABC,DL1*");
    EXPECT_FALSE(enabled(Control::CmdOpen));
}

TEST_F(FormWindowTest, NameBoxTakesEightCharacters)
{
    // The box opens holding "Select", which would already use six of its eight places; emptied, it
    // keeps the first eight of the ten letters typed.
    SetWindowTextW(handle(Control::TxtSavCsign), L"");
    type(Control::TxtSavCsign, L"ABCDEFGHIJ");
    EXPECT_EQ(text(Control::TxtSavCsign), L"ABCDEFGH");
}

TEST_F(FormWindowTest, SwitchEnablesTheDateBoxesAndKeepsTheirChoices)
{
    click(Control::ChkDefault);
    EXPECT_TRUE(enabled(Control::CboDay) && enabled(Control::CboMonth) && enabled(Control::CboYear));
    choose(Control::CboDay, L"05");
    choose(Control::CboMonth, L"11");
    choose(Control::CboYear, L"2001");
    // The key comes after the three choices, so Open is judged with a full date and a search
    // string in place.
    type(Control::TxtCallsign, L"a");
    EXPECT_TRUE(enabled(Control::CmdOpen));

    click(Control::ChkDefault);
    EXPECT_FALSE(enabled(Control::CboDay) || enabled(Control::CboMonth) || enabled(Control::CboYear));
    click(Control::ChkDefault);
    EXPECT_EQ(text(Control::CboDay), L"05");
    EXPECT_EQ(text(Control::CboMonth), L"11");
    EXPECT_EQ(text(Control::CboYear), L"2001");
}

TEST_F(FormWindowTest, HelpStartsTheViewerOnHelpTextElseSaysWhereItIs)
{
    SendMessageW(form->window(), WM_COMMAND, MAKEWPARAM(MenuItemId(MenuItem::MnuHelp), 0), 0);
    ASSERT_EQ(person.viewed.size(), 1u);
    EXPECT_EQ(person.viewed[0], ProgramFolder() / "help.txt");
    EXPECT_TRUE(person.boxes.empty());

    // No viewer, and this window has no text window of its own: a box names the file.
    person.viewerStarts = false;
    SendMessageW(form->window(), WM_COMMAND, MAKEWPARAM(MenuItemId(MenuItem::MnuHelp), 0), 0);
    ASSERT_EQ(person.boxes.size(), 1u);
    EXPECT_NE(person.boxes[0].text.find(L"help.txt"), std::wstring::npos);
    EXPECT_NE(person.boxes[0].text.find(L"\r\n"), std::wstring::npos) << "lines broken as a box draws them";
}

TEST(ProgramStart, WindowsOwnProgramsAreFoundInTheSystemsFoldersNotTheCurrentOne)
{
    // A notepad.exe planted in the current folder (the open dialog leaves it at the log's
    // folder) must not be the one started.
    TempFolder planted;
    // Only the names matter here: the files are never started, they just have to be there to be
    // found wrongly.
    WriteFile(planted / "notepad.exe", "MZ");
    WriteFile(planted / "explorer.exe", "MZ");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(planted.path());
    const std::filesystem::path notepad = SystemProgram(L"notepad.exe");
    const std::filesystem::path explorer = WindowsProgram(L"explorer.exe");
    // The current folder is shared by the whole process. It is put back before the first check
    // that can leave the test, and before TempFolder removes the planted folder.
    std::filesystem::current_path(before);

    wchar_t system[MAX_PATH], windows[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    EXPECT_EQ(notepad, std::filesystem::path(system) / "notepad.exe");
    EXPECT_EQ(explorer, std::filesystem::path(windows) / "explorer.exe");
    EXPECT_TRUE(std::filesystem::exists(notepad));
    EXPECT_TRUE(std::filesystem::exists(explorer));
}

TEST_F(FormWindowTest, F1OpensHelpAndAboutNamesTheVersion)
{
    // F1 as the keyboard sends it, to the search box that has the focus.
    SetFocus(handle(Control::TxtCallsign));
    PostMessageW(handle(Control::TxtCallsign), WM_KEYDOWN, VK_F1, 0x003B0001);
    PostMessageW(handle(Control::TxtCallsign), WM_KEYUP, VK_F1, static_cast<LPARAM>(0xC03B0001u));
    // Through the window's own dispatch, as its message loop hands keys on.
    form->handlePendingEvents();
    ASSERT_EQ(person.viewed.size(), 1u);
    EXPECT_EQ(person.viewed[0], ProgramFolder() / "help.txt");

    SendMessageW(form->window(), WM_COMMAND, MAKEWPARAM(MenuItemId(MenuItem::MnuAbout), 0), 0);
    ASSERT_EQ(person.boxes.size(), 1u);
    EXPECT_EQ(person.boxes[0].title, L"About Log Pellmark");
    // rfind with position 0 tests for a beginning only. The version macro has to be a wide string
    // literal for the compiler to join it with its neighbours.
    EXPECT_EQ(person.boxes[0].text.rfind(L"Log Pellmark " LOGPELLMARK_WIDE_VERSION L"\r\n", 0), 0u)
        << person.boxes[0].text;
}

// --- Open -----------------------------------------------------------------------------------

class OpenTest : public FormWindowTest {
protected:
    void SetUp() override
    {
        FormWindowTest::SetUp();
        log = folder / "day.txt";
        // Of these three records a search for dl1* must extract just the first: the second is from
        // another station, and the third, though its station matches, carries a status and no
        // position.
        WriteFile(log, Header("45123.5123456789", "DL1ABC-9") + "\r\n!5130.00N/00700.00E-\r\n" +
                           Header("45124.2500000000", "G4XYZ") + "\r\n=5130.00N\r\n" +
                           Header("45124.3000000000", "DL1XYZ") + "\r\n>status\r\n");
        person.answer = log;
    }

    // TearDown has already destroyed the form when this member removes the folder, so the window
    // is gone before its files are.
    TempFolder folder;
    std::filesystem::path log;
};

TEST_F(OpenTest, RunWritesTheExtractBesideTheLogAndPutsTheWindowBack)
{
    type(Control::TxtCallsign, L"dl1*");
    click(Control::CmdOpen);

    ASSERT_TRUE(person.boxes.empty()) << TextOf(form->window());
    // The extract begins with a marker line made of the first record's stamp, the byte FE and
    // "start"; the record follows unchanged. The escape \xFE ends by itself before the "s", which
    // is no hex digit.
    EXPECT_EQ(ReadFile(folder / "Select.txt"),
              "45123.5123456789\xFEstart\r\n" + Header("45123.5123456789", "DL1ABC-9") +
                  "\r\n!5130.00N/00700.00E-\r\n");
    EXPECT_EQ(TextOf(form->window()), L" day.txt");
    EXPECT_TRUE(visible(Control::CmdOpen));
    EXPECT_FALSE(visible(Control::AnmAVI1));
    EXPECT_FALSE(text(Control::Label1).empty());
    // The status line's tool tip tells the rest, with the extract's path.
    const std::wstring tip = ToolTipOf(form->window(), handle(Control::Label1));
    EXPECT_NE(tip.find(L"Select.txt"), std::wstring::npos) << tip;
    ASSERT_EQ(person.preselected.size(), 1u);
    EXPECT_TRUE(person.preselected[0].empty());
}

TEST_F(OpenTest, NamesCrossTheWindowsEdgeWholeInTheCodePageInUse)
{
    // The runs under another code page say which they expect, so that a run that did not get
    // it cannot pass for one that did.
    if (const char* expected = std::getenv("LOGPELLMARK_EXPECT_ACP")) {
        ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
    }

    // An extract named in Cyrillic is written under that name.
    const std::wstring cyrillic = L"\u041F\u0440\u0438";
    SetWindowTextW(handle(Control::TxtSavCsign), cyrillic.c_str());
    type(Control::TxtCallsign, L"dl1*");
    click(Control::CmdOpen);
    // This must hold before the second half, which counts on a box coming from the failing run
    // alone.
    ASSERT_TRUE(person.boxes.empty()) << person.boxes[0].text;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / (cyrillic + L".txt")));
    EXPECT_FALSE(std::filesystem::exists(folder / "Select.txt"));

    // A failure names a folder with letters outside ASCII as it is spelled.
    const std::filesystem::path jurgen = folder.path() / L"J\u00FCrgen";
    std::filesystem::create_directory(jurgen);
    person.answer = jurgen / "gone.txt";
    click(Control::CmdOpen);
    ASSERT_FALSE(person.boxes.empty());
    EXPECT_NE(person.boxes[0].text.find(L"\\J\u00FCrgen\\gone.txt"), std::wstring::npos)
        << person.boxes[0].text;
}

// The files a drop from Explorer hands over, as its HDROP holds them.
HDROP DroppedFiles(const std::vector<std::filesystem::path>& files)
{
    std::wstring names;
    for (const auto& file : files)
        names += file.wstring() + L'\0';
    // Each name ends in a null and one more null ends the list, so a single file "a" is stored as
    // a, null, null.
    names += L'\0';
    const std::size_t size = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    // GHND gives movable, zeroed memory, so the header fields not set below are zero.
    const HGLOBAL memory = GlobalAlloc(GHND, size);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the distance in bytes from the start of the header to the names, which follow it
    // directly; fWide marks them as UTF-16.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(),
                names.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    // By the rule for WM_DROPFILES the receiving window releases this memory, so callers hand it
    // over and do not free it.
    return static_cast<HDROP>(memory);
}

bool AcceptsFiles(HWND window)
{
    return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
}

TEST_F(OpenTest, DroppedLogIsOpenedAsIfChosenWhileOpenIsEnabled)
{
    EXPECT_FALSE(AcceptsFiles(form->window())) << "Open is not enabled yet";
    // Sending the message directly gets past the missing accept style, so this tests that the
    // handler itself ignores a drop while Open is disabled.
    SendMessageW(form->window(), WM_DROPFILES, reinterpret_cast<WPARAM>(DroppedFiles({log})), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "Select.txt"));

    type(Control::TxtCallsign, L"dl1*");
    EXPECT_TRUE(AcceptsFiles(form->window()));
    SendMessageW(form->window(), WM_DROPFILES, reinterpret_cast<WPARAM>(DroppedFiles({log})), 0);
    EXPECT_TRUE(person.preselected.empty()) << "no dialog";
    EXPECT_TRUE(person.boxes.empty());
    EXPECT_EQ(ReadFile(folder / "Select.txt"), "45123.5123456789\xFEstart\r\n" +
                                                  Header("45123.5123456789", "DL1ABC-9") +
                                                  "\r\n!5130.00N/00700.00E-\r\n");
    EXPECT_EQ(TextOf(form->window()), L" day.txt");

    // A file the dialog would refuse: said, and nothing run.
    SendMessageW(form->window(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(DroppedFiles({folder / "none.txt"})), 0);
    ASSERT_EQ(person.boxes.size(), 1u);
    EXPECT_NE(person.boxes[0].text.find(L"The file does not exist."), std::wstring::npos);
}

// The face measures a text as the status line draws it and gives the line that width: the
// controller's rule then widens it only as far as the text needs ("2509980 copied" was cut).
TEST_F(FormWindowTest, StatusLineMeasuresItsTextAndTakesTheWidthGiven)
{
    const std::wstring shown = L"2509980 copied (2509980 positions)";
    const HWND status = handle(Control::Label1);
    const int extent = TextExtent(status, shown);
    const UINT dpi = DpiOfWindow(form->window());
    // Makes sure the text is really too wide for the designed line; if it fitted, the checks below
    // would prove nothing.
    ASSERT_GT(extent, PixelsOfTwips(1095, dpi)) << "the text needs more than the designed width";

    form->setWidth(Control::Label1, form->textWidthTwips(Control::Label1, Utf8OfWide(shown)));
    RECT place{};
    GetClientRect(status, &place);
    EXPECT_GE(place.right, extent) << "the whole text is shown";
    // The width goes from pixels to twips and back, and that rounding may add one pixel, but no
    // more.
    EXPECT_LE(place.right, extent + 1);
    GetWindowRect(status, &place);
    MapWindowPoints(nullptr, form->window(), reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, PixelsOfTwips(720, dpi)) << "its left edge stays";
}

TEST_F(OpenTest, ShowTheLastExtractHandsItToTheFileManager)
{
    type(Control::TxtCallsign, L"dl1*");
    click(Control::CmdOpen);
    ASSERT_FALSE(GetMenuState(GetMenu(form->window()),
                              static_cast<UINT>(MenuItemId(MenuItem::MnuShowExtract)), MF_BYCOMMAND) &
                 MF_GRAYED);
    SendMessageW(form->window(), WM_COMMAND, MAKEWPARAM(MenuItemId(MenuItem::MnuShowExtract), 0), 0);
    ASSERT_EQ(person.shownInFolder.size(), 1u);
    EXPECT_EQ(person.shownInFolder[0], folder / "Select.txt");
}

TEST_F(OpenTest, CancelledDialogChangesNothing)
{
    person.answer.clear();
    type(Control::TxtCallsign, L"dl1*");
    click(Control::CmdOpen);
    // The caption is still the one from the start, so the form took no step towards a run.
    EXPECT_EQ(TextOf(form->window()), L"Log Pellmark");
    EXPECT_TRUE(person.boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "Select.txt"));
}

TEST_F(OpenTest, ImpossibleStartDayGivesBothBoxesAndNoExtract)
{
    type(Control::TxtCallsign, L"dl1*");
    click(Control::ChkDefault);
    choose(Control::CboDay, L"31");
    choose(Control::CboMonth, L"02");
    // Typed rather than chosen: the year runs past the box's width (it kept only "200" once).
    for (const wchar_t key : std::wstring(L"2001"))
        SendMessageW(GetWindow(handle(Control::CboYear), GW_CHILD), WM_CHAR, key, 1);
    EXPECT_EQ(text(Control::CboYear), L"2001");
    // Sent as a character, the Enter adds nothing to the search text but has Open judged again,
    // now that the typed year completes the date.
    type(Control::TxtCallsign, L"\r");
    ASSERT_TRUE(enabled(Control::CmdOpen));
    click(Control::CmdOpen);

    // The failure is told in two boxes, in this order: the error with its number and text, then
    // one that begins with a line number.
    ASSERT_EQ(person.boxes.size(), 2u);
    EXPECT_EQ(person.boxes[0].title, L"Error");
    EXPECT_EQ(person.boxes[0].text.rfind(L"Error #  13 was generated by ", 0), 0u) << person.boxes[0].text;
    EXPECT_NE(person.boxes[0].text.find(L"\r\nType mismatch"), std::wstring::npos);
    EXPECT_EQ(person.boxes[1].title, L"Log Pellmark");
    EXPECT_EQ(person.boxes[1].text.rfind(L"Line 1 = ", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder / "Select.txt"));
    EXPECT_TRUE(visible(Control::CmdOpen));
    EXPECT_FALSE(visible(Control::AnmAVI1));
    // The caption is set to "Processing" before the start day is refused and is not put back,
    // unlike the button and the clip.
    EXPECT_EQ(TextOf(form->window()), L"Zavezir - Processing day.txt");
}

TEST_F(OpenTest, ExitDuringARunClosesTheWindowAndEndsTheLoop)
{
    // Many records, so that the run is still going when the click is handled.
    std::string many;
    for (int record = 0; record < 20000; ++record)
        many += Header("45123.5123456789", "DL1ABC") + "\r\n!5130.00N/00700.00E-\r\n";
    WriteFile(log, many);
    // Posted, not sent, so that the click stays in the queue while the dialog is up and is handled
    // between records once the run has begun.
    person.whileChoosing = [this](HWND) { PostMessageW(handle(Control::CmdExit), BM_CLICK, 0, 0); };
    type(Control::TxtCallsign, L"dl1*");
    click(Control::CmdOpen);

    EXPECT_EQ(form->window(), nullptr);
    EXPECT_TRUE(person.boxes.empty());
    // Every record matches, so a complete run would copy them all below the marker line and end up
    // larger than the log.
    EXPECT_LT(ReadFile(folder / "Select.txt").size(), many.size()) << "the run stopped early";
    MSG quit;
    // Looks without removing; TearDown clears the message away afterwards.
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "the message loop ends";
}

TEST_F(FormWindowTest, TitleBarCloseEndsTheLoop)
{
    SendMessageW(form->window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(form->window(), nullptr);
    MSG quit;
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

// --- The platform's pieces ------------------------------------------------------------------

TEST_F(FormWindowTest, DialogPreselectsTheLastChoiceUntilForgotten)
{
    person.answer = L"C:\\logs\\one.txt";
    form->chooseLog();
    person.answer.clear();  // cancelled: the choice before is kept
    form->chooseLog();
    form->chooseLog();
    form->forgetChosenLog();
    form->chooseLog();
    // The first call has nothing to offer. The second offers the first choice and is cancelled, so
    // the third offers it again; after forgetChosenLog the fourth is back to nothing.
    const std::vector<std::filesystem::path> expected = {{}, L"C:\\logs\\one.txt", L"C:\\logs\\one.txt", {}};
    EXPECT_EQ(person.preselected, expected);
}

TEST_F(FormWindowTest, ClipLoadsTheProgramsClipAndFailsWithANumber)
{
    form->setClipAutoPlay(true);
    EXPECT_NO_THROW(form->openClip(ProgramFolder() / "search.avi"));
    form->stopClip();
    form->closeClip();

    // The new folder has no search.avi, so the same name that loaded above now tests a missing
    // file, while the second file exists but holds no usable clip.
    TempFolder folder;
    WriteFile(folder / "not-a-clip.avi", "RIFF....AVI nothing");
    const std::vector<std::pair<std::filesystem::path, int>> failing = {
        {folder / "search.avi", 53},
        {folder / "not-a-clip.avi", 321},
    };
    for (const auto& [clip, number] : failing) {
        try {
            form->openClip(clip);
            // Reached only when openClip throws nothing. ADD_FAILURE is not fatal, so the other
            // clip is still tried.
            ADD_FAILURE() << clip << " loaded";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), number) << failure.description();
        }
    }
}

}  // namespace
}  // namespace logpellmark::win32
