// The window procedure of FrmTarn1, its control building and placing, and the FormFace calls
// in Win32 terms. Every decision about what to show is the controller's.
#include "form_window.h"

#include <commctrl.h>

#include <utility>
#include <vector>

#include "resource_ids.h"
#include "screen_scale.h"
#include "wide_text.h"

namespace logpellmark::win32 {

namespace {

constexpr const wchar_t* kWindowClass = L"FrmTarn1";
// A fixed border with the minimise button: the design has one size.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;
constexpr UINT_PTR kSearchBoxSubclass = 1;
// How many items a date box's list shows when it drops down.
constexpr int kListItemsShown = 12;

std::size_t IndexOf(Control control)
{
    return static_cast<std::size_t>(control);
}

// The frame passes its child's notifications (the check box's clicks and colours) to the
// window, where the controller's handlers are.
LRESULT CALLBACK FrameProcedure(HWND frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The frame keeps the font it is given, as the form's other controls do.
    case WM_SETFONT:
        SetWindowLongPtrW(frame, 0, static_cast<LONG_PTR>(wParam));
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrW(frame, 0);
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        return SendMessageW(GetParent(frame), message, wParam, lParam);
    default:
        return DefWindowProcW(frame, message, wParam, lParam);
    }
}

void RegisterWindowClasses(HINSTANCE instance, WNDPROC windowProcedure)
{
    static const bool registered = [&] {
        WNDCLASSEXW form{};
        form.cbSize = sizeof form;
        form.lpfnWndProc = windowProcedure;
        form.hInstance = instance;
        // Shared icons belong to the system, which frees them.
        form.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_LOGPELLMARK),
                                                   IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
        form.hIconSm = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(IDI_LOGPELLMARK), IMAGE_ICON,
                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
        form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        form.lpszClassName = kWindowClass;
        RegisterClassExW(&form);

        WNDCLASSEXW frame = form;
        frame.lpfnWndProc = FrameProcedure;
        frame.cbWndExtra = sizeof(LONG_PTR);
        frame.hIcon = frame.hIconSm = nullptr;
        frame.lpszClassName = kFrameClass;
        RegisterClassExW(&frame);
        return true;
    }();
    (void)registered;
}

std::wstring WindowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(),
                                                        static_cast<int>(text.size()))));
    return text;
}

// A drop-down combo box sizes its closed box from its selection field; this makes the box
// `height` pixels. The field's height is set once to a known value and the box measured, since
// systems differ in what they add to it (and wine reads back more than was set).
void FitClosedHeight(HWND comboBox, int height)
{
    const LRESULT known = SendMessageW(comboBox, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    SendMessageW(comboBox, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), known);
    RECT box{};
    GetWindowRect(comboBox, &box);
    const LRESULT setting = known + height - (box.bottom - box.top);
    if (setting > 0 && setting != known)
        SendMessageW(comboBox, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), setting);
}

// The field of a date box is narrow: with the edit's usual margins "2026" ran past it and the
// field scrolled to show "026". One pixel a side (more at higher resolutions) keeps the widest
// item whole.
void NarrowFieldMargins(HWND comboBox, UINT dpi)
{
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    if (!GetComboBoxInfo(comboBox, &parts) || !parts.hwndItem)
        return;
    const int margin = MulDiv(1, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
    SendMessageW(parts.hwndItem, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELPARAM(margin, margin));
}

// The menu bar as designed; a shortcut is shown after a tab, as Windows' menus show it.
HMENU MakeMenuBar()
{
    HMENU bar = CreateMenu();
    for (const MenuDesign& design : kMenuBar) {
        HMENU menu = CreatePopupMenu();
        for (std::size_t i = 0; i < design.itemCount; ++i) {
            const MenuItemDesign& item = design.items[i];
            if (item.separatorBefore)
                AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            std::string caption = item.caption;
            if (*item.shortcut)
                caption += std::string("\t") + item.shortcut;
            AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(MenuItemId(item.item)),
                        WideOfUtf8(caption).c_str());
            if (item.choice) {
                // One of the menu's choice: its mark is a round one.
                MENUITEMINFOW info{};
                info.cbSize = sizeof info;
                info.fMask = MIIM_FTYPE;
                info.fType = MFT_STRING | MFT_RADIOCHECK;
                SetMenuItemInfoW(menu, static_cast<UINT>(MenuItemId(item.item)), FALSE, &info);
            }
        }
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), WideOfUtf8(design.caption).c_str());
    }
    return bar;
}

// The shortcuts of the menus' items, as keys that choose them from anywhere in the window.
HACCEL MakeAccelerators()
{
    std::vector<ACCEL> keys;
    for (const MenuDesign& design : kMenuBar) {
        for (std::size_t i = 0; i < design.itemCount; ++i) {
            if (const WORD key = VirtualKeyOfShortcut(design.items[i].shortcut)) {
                keys.push_back({FVIRTKEY, key, static_cast<WORD>(MenuItemId(design.items[i].item))});
            }
        }
    }
    return keys.empty() ? nullptr : CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

}  // namespace

FormWindow::FormWindow(PlatformCalls calls, FormOptions options)
    : calls_(std::move(calls)), controller_(*this, std::move(options))
{
    for (const ControlDesign& design : kFormDesign)
        widthTwips_[IndexOf(design.control)] = design.width;
}

FormWindow::~FormWindow()
{
    if (window_)
        DestroyWindow(window_);
    if (accelerators_)
        DestroyAcceleratorTable(accelerators_);
}

bool FormWindow::create(int showCommand)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterWindowClasses(instance, WindowProcedure);
    // Placed for the screen's resolution; WM_CREATE sizes it again for its monitor's.
    const UINT dpi = DpiOfScreen();
    const int left = PixelsOfTwips(kClientLeftTwips, dpi);
    const int top = PixelsOfTwips(kClientTopTwips, dpi);
    const RECT outer = WindowRectAround(
        {left, top, left + PixelsOfTwips(kClientWidthTwips, dpi),
         top + PixelsOfTwips(kClientHeightTwips, dpi)},
        kWindowStyle, kWindowExStyle, true, dpi);
    HMENU menu = MakeMenuBar();
    if (!accelerators_)
        accelerators_ = MakeAccelerators();
    // The menu then belongs to the window, which destroys it.
    if (!CreateWindowExW(kWindowExStyle, kWindowClass, L"Log Pellmark", kWindowStyle,
                         outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                         nullptr, menu, instance, this)) {
        DestroyMenu(menu);
        return false;
    }
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    return true;
}

int FormWindow::runMessageLoop()
{
    MSG message{};
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(message.wParam);
        if (got == -1)
            return 1;
        dispatch(message);
    }
}

void FormWindow::dispatch(MSG& message)
{
    if (window_ && accelerators_ && TranslateAcceleratorW(window_, accelerators_, &message))
        return;
    if (window_ && IsDialogMessageW(window_, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

HWND FormWindow::handleOf(Control control) const
{
    return controls_[IndexOf(control)];
}

// --- The window procedure -------------------------------------------------------------------

LRESULT CALLBACK FormWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handleMessage(message, wParam, lParam);
}

LRESULT FormWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND window = window_;
    switch (message) {
    case WM_CREATE:
        return onCreate() ? 0 : -1;
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_CLOSE:
        onClose();
        return 0;
    case WM_DROPFILES:
        onDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_DPICHANGED:
        onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        onNcDestroy();
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool FormWindow::onCreate()
{
    makeControls();
    makeToolTip();
    placeControls(DpiOfWindow(window_));
    controller_.Form_Load();
    SetFocus(handleOf(Control::TxtCallsign));
    return true;
}

void FormWindow::onCommand(int id, int code)
{
    switch (id) {
    case IdTxtCallsign:
        if (code == EN_CHANGE)
            controller_.TxtCallsign_Change();
        break;
    case IdChkDefault:
        if (code == BN_CLICKED)
            controller_.ChkDefault_Click();
        break;
    case IdCmdOpen:
        if (code == BN_CLICKED)
            controller_.CmdOpen_Click();
        break;
    case IdCmdExit:
        if (code == BN_CLICKED)
            controller_.CmdExit_Click();
        break;
    default:
        if (const auto item = MenuItemOfId(id))
            controller_.MenuItem_Click(*item);
        break;
    }
}

void FormWindow::onDropFiles(HDROP drop)
{
    std::vector<std::filesystem::path> files;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
        files.emplace_back(name);
    }
    DragFinish(drop);
    controller_.Form_DragDrop(files);
}

void FormWindow::onClose()
{
    controller_.Form_Unload();
    DestroyWindow(window_);
}

void FormWindow::onDpiChanged(UINT dpi, const RECT& suggested)
{
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, 0, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    placeControls(dpi);
}

void FormWindow::onNcDestroy()
{
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    window_ = nullptr;
    toolTip_ = nullptr;
    controls_.fill(nullptr);
    clip_.attach(nullptr);
}

// --- Building the window --------------------------------------------------------------------

void FormWindow::makeControls()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // Made in tab order: each new child goes below its siblings, so the z-order the dialog
    // manager follows with Tab is this order.
    for (const ControlDesign& design : kFormDesign) {
        const HWND parent = design.inFrame ? handleOf(Control::Frame1) : window_;
        const Win32Control& made = Win32ControlOf(design.control);
        controls_[IndexOf(design.control)] = CreateWindowExW(
            made.exStyle, made.windowClass, WideOfUtf8(design.text).c_str(), made.style, 0, 0, 0,
            0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(made.id)), instance, nullptr);
    }
    SendMessageW(handleOf(Control::TxtSavCsign), EM_LIMITTEXT, kNameLength, 0);
    SetWindowSubclass(handleOf(Control::TxtCallsign), SearchBoxProcedure, kSearchBoxSubclass,
                      reinterpret_cast<DWORD_PTR>(this));
    clip_.attach(handleOf(Control::AnmAVI1));
}

void FormWindow::makeToolTip()
{
    // Owned by the window, so destroyed with it.
    toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    // Long texts (a path) wrap rather than run off the screen.
    SendMessageW(toolTip_, TTM_SETMAXTIPWIDTH, 0, 400);
}

void FormWindow::placeControls(UINT dpi)
{
    const auto pixels = [dpi](int twips) { return PixelsOfTwips(twips, dpi); };

    RECT placed{};
    GetWindowRect(window_, &placed);
    const RECT outer = WindowRectAround(
        {0, 0, pixels(kClientWidthTwips), pixels(kClientHeightTwips)}, kWindowStyle,
        kWindowExStyle, true, dpi);
    SetWindowPos(window_, nullptr, placed.left, placed.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);

    FormFonts fonts = FormFonts::At(dpi);
    for (const ControlDesign& design : kFormDesign) {
        const HWND control = handleOf(design.control);
        SendMessageW(control, WM_SETFONT,
                     reinterpret_cast<WPARAM>(fonts.font(FontKindOf(design))), TRUE);
        const bool comboBox =
            Win32ControlOf(design.control).windowClass == std::wstring_view(WC_COMBOBOXW);
        // A combo box's height includes its dropped-down list.
        const int listHeight = comboBox ? kListItemsShown * pixels(design.height) : 0;
        SetWindowPos(control, nullptr, pixels(design.left), pixels(design.top),
                     pixels(widthTwips_[IndexOf(design.control)]), pixels(design.height) + listHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (comboBox) {
            FitClosedHeight(control, pixels(design.height));
            NarrowFieldMargins(control, dpi);
        }
    }
    fonts_ = std::move(fonts);
    if (toolTip_)
        SendMessageW(toolTip_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.font(FontKind::FormDefault)),
                     FALSE);
}

// --- The search box's keys ------------------------------------------------------------------

LRESULT CALLBACK FormWindow::SearchBoxProcedure(HWND box, UINT message, WPARAM wParam,
                                                LPARAM lParam, UINT_PTR, DWORD_PTR self)
{
    switch (message) {
    case WM_GETDLGCODE: {
        // Enter is the search box's own, not the dialog manager's default-button key.
        LRESULT code = DefSubclassProc(box, message, wParam, lParam);
        const auto* pending = reinterpret_cast<const MSG*>(lParam);
        if (pending && pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_CHAR: {
        int keyAscii = static_cast<int>(wParam);
        reinterpret_cast<FormWindow*>(self)->controller_.TxtCallsign_KeyPress(keyAscii);
        if (keyAscii == 0)
            return 0;
        return DefSubclassProc(box, message, static_cast<WPARAM>(keyAscii), lParam);
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(box, SearchBoxProcedure, kSearchBoxSubclass);
        break;
    default:
        break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

// --- FormFace: controls ---------------------------------------------------------------------

std::string FormWindow::text(Control control) const
{
    return Utf8OfWide(WindowText(handleOf(control)));
}

void FormWindow::setText(Control control, const std::string& text)
{
    // An edit box sends EN_CHANGE for this, as for typing.
    SetWindowTextW(handleOf(control), WideOfUtf8(text).c_str());
}

void FormWindow::setCaretToEnd(Control control)
{
    const HWND box = handleOf(control);
    const auto end = static_cast<WPARAM>(GetWindowTextLengthW(box));
    SendMessageW(box, EM_SETSEL, end, static_cast<LPARAM>(end));
}

void FormWindow::setToolTip(Control control, const std::string& text)
{
    TOOLINFOW tool{};
    // The size older common controls know too.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(handleOf(control));
    SendMessageW(toolTip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (text.empty())
        return;
    std::wstring shown = WithCrLf(WideOfUtf8(text));
    tool.lpszText = shown.data();
    SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void FormWindow::setEnabled(Control control, bool enabled)
{
    const HWND handle = handleOf(control);
    if (!enabled)
        passFocusFrom(handle);
    EnableWindow(handle, enabled);
}

void FormWindow::setVisible(Control control, bool visible)
{
    const HWND handle = handleOf(control);
    if (!visible)
        passFocusFrom(handle);
    ShowWindow(handle, visible ? SW_SHOWNA : SW_HIDE);
}

void FormWindow::passFocusFrom(HWND control)
{
    const HWND focus = GetFocus();
    if (!focus || (focus != control && !IsChild(control, focus)))
        return;
    const HWND next = GetNextDlgTabItem(window_, control, FALSE);
    SetFocus(next && next != control ? next : window_);
}

bool FormWindow::isChecked(Control control) const
{
    return SendMessageW(handleOf(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void FormWindow::setItems(Control control, const std::vector<std::string>& items)
{
    const HWND box = handleOf(control);
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) {
        const std::wstring shown = WideOfUtf8(item);
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
}

int FormWindow::textWidthTwips(Control control, const std::string& text) const
{
    const HWND handle = handleOf(control);
    const std::wstring shown = WideOfUtf8(text);
    const HDC context = GetDC(handle);
    const HGDIOBJ before =
        SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(context, shown.c_str(), static_cast<int>(shown.size()), &extent);
    SelectObject(context, before);
    ReleaseDC(handle, context);
    // Rounded up, so that the width in pixels it comes back as holds the text.
    const int dpi = static_cast<int>(DpiOfWindow(window_));
    return (extent.cx * 1440 + dpi - 1) / dpi;
}

void FormWindow::setWidth(Control control, int twips)
{
    widthTwips_[IndexOf(control)] = twips;
    const HWND handle = handleOf(control);
    RECT place{};
    GetWindowRect(handle, &place);
    SetWindowPos(handle, nullptr, 0, 0, PixelsOfTwips(twips, DpiOfWindow(window_)),
                 place.bottom - place.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(handle, nullptr, TRUE);
}

void FormWindow::setMenuEnabled(MenuItem item, bool enabled)
{
    EnableMenuItem(GetMenu(window_), static_cast<UINT>(MenuItemId(item)),
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void FormWindow::setMenuChecked(MenuItem item, bool checked)
{
    CheckMenuItem(GetMenu(window_), static_cast<UINT>(MenuItemId(item)),
                  MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void FormWindow::setDropAccepted(bool accepted)
{
    DragAcceptFiles(window_, accepted);
}

// --- FormFace: the window -------------------------------------------------------------------

void FormWindow::setCaption(const std::string& caption)
{
    SetWindowTextW(window_, WideOfUtf8(caption).c_str());
}

void FormWindow::repaint()
{
    RedrawWindow(window_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void FormWindow::handlePendingEvents()
{
    MSG message{};
    // PM_NOYIELD: the run goes on at once when the queue is empty, rather than giving its
    // processor away at every look (under wine that made a 1 GiB run about 0.3 s slower).
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
        if (message.message == WM_QUIT) {
            // Left for the program's own loop, which ends on it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        dispatch(message);
    }
}

void FormWindow::closeWindow()
{
    // As the title bar's close does, so that the controller hears Form_Unload the same way.
    if (window_)
        SendMessageW(window_, WM_CLOSE, 0, 0);
}

// --- FormFace: the platform's pieces --------------------------------------------------------

std::filesystem::path FormWindow::chooseLog()
{
    std::filesystem::path chosen = calls_.chooseLog(window_, chosenLog_);
    if (!chosen.empty())
        chosenLog_ = chosen;
    return chosen;
}

void FormWindow::forgetChosenLog()
{
    chosenLog_.clear();
}

void FormWindow::showMessage(const std::string& title, const std::string& text,
                             const std::string& /*helpFile*/, long /*helpContext*/)
{
    // A message box has no way to open a help file of the old kind (MB_HELP only sends
    // WM_HELP to its owner), and no failure here names one.
    calls_.showMessage(window_, WideOfUtf8(title), WithCrLf(WideOfUtf8(text)));
}

bool FormWindow::askYesNo(const std::string& title, const std::string& text)
{
    return calls_.askYesNo(window_, WideOfUtf8(title), WithCrLf(WideOfUtf8(text)));
}

void FormWindow::setClipActive(bool active)
{
    clip_.setActive(active);
}

void FormWindow::setClipAutoPlay(bool on)
{
    clip_.setAutoPlay(on);
}

void FormWindow::openClip(const std::filesystem::path& clip)
{
    clip_.open(clip);
}

void FormWindow::stopClip()
{
    clip_.stop();
}

void FormWindow::closeClip()
{
    clip_.close();
}

bool FormWindow::startViewer(const std::filesystem::path& file)
{
    return calls_.startViewer(file);
}

bool FormWindow::showTextWindow(const std::filesystem::path&)
{
    // No text window of our own: the controller then names the file in a message box.
    return false;
}

bool FormWindow::showInFolder(const std::filesystem::path& file)
{
    return calls_.showInFolder(file);
}

std::filesystem::path FormWindow::programFolder() const
{
    return calls_.programFolder;
}

}  // namespace logpellmark::win32
