// The window's layout is designed in twips (1440 to the inch); this turns them into pixels
// at the screen's logical resolution.
#pragma once

#include <QRect>
#include <cmath>

// Pixels for a length in twips at `dotsPerInch` logical dots per inch, rounded to the nearest.
inline int PixelsOfTwips(int twips, double dotsPerInch)
{
    return static_cast<int>(std::lround(twips * dotsPerInch / 1440.0));
}

// A rectangle given in twips, in pixels.
inline QRect PixelRectOfTwips(int left, int top, int width, int height, double dpiX, double dpiY)
{
    return {PixelsOfTwips(left, dpiX), PixelsOfTwips(top, dpiY), PixelsOfTwips(width, dpiX),
            PixelsOfTwips(height, dpiY)};
}
