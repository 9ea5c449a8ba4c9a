// Owners for the handles the window makes itself, so each is freed exactly once.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace logpellmark::win32 {

struct GdiObjectFree {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectFree>;

struct IconFree {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using IconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, IconFree>;

}  // namespace logpellmark::win32
