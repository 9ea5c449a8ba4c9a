// Lengths of the design (twips, points) in pixels at the resolution of the screen a window is
// on, so the window keeps its designed size on any monitor.
#pragma once

#include <windows.h>

namespace logpellmark::win32 {

// Dots per inch of the monitor the window is on where the system tells it (Windows 10 1607 on),
// else of the screen.
UINT DpiOfWindow(HWND window);
// Dots per inch of the screen, for a window not made yet.
UINT DpiOfScreen();

// Pixels for `twips` (1440 to the inch), rounded to the nearest.
inline int PixelsOfTwips(int twips, UINT dpi)
{
    return MulDiv(twips, static_cast<int>(dpi), 1440);
}

// The window rectangle around a client rectangle, with its caption, border and menu bar drawn
// at `dpi`.
RECT WindowRectAround(RECT client, DWORD style, DWORD exStyle, bool hasMenu, UINT dpi);

}  // namespace logpellmark::win32
