// Resolution look-ups. The per-monitor calls are looked up by name, since the program also
// starts on Windows 7, where user32 lacks them.
#include "screen_scale.h"

namespace logpellmark::win32 {

namespace {

template <typename Function>
Function User32Function(const char* name)
{
    // user32 must already be loaded in the process, since GetModuleHandleW only finds it and takes
    // no reference to give back. A null result means the caller has to use its fallback.
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                  : nullptr;
}

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiCall = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

}  // namespace

UINT DpiOfScreen()
{
    // A null window gives the device context of the whole screen, which has to be released again.
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

UINT DpiOfWindow(HWND window)
{
    // Looked up once, on the first call, and kept for the later ones.
    static const auto getDpiForWindow = User32Function<GetDpiForWindowCall>("GetDpiForWindow");
    if (getDpiForWindow) {
        // Zero is the answer for an invalid window handle, so the screen's resolution is used then
        // too.
        if (const UINT dpi = getDpiForWindow(window))
            return dpi;
    }
    return DpiOfScreen();
}

RECT WindowRectAround(RECT client, DWORD style, DWORD exStyle, bool hasMenu, UINT dpi)
{
    static const auto adjustForDpi =
        User32Function<AdjustWindowRectExForDpiCall>("AdjustWindowRectExForDpi");
    // `client` is this function's own copy, widened in place and returned. The older call takes no
    // dpi, so `dpi` has no effect on that path.
    if (!adjustForDpi || !adjustForDpi(&client, style, hasMenu, exStyle, dpi))
        AdjustWindowRectEx(&client, style, hasMenu, exStyle);
    return client;
}

}  // namespace logpellmark::win32
