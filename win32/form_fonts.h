// The form's three fonts, made for one resolution and remade when the window moves to a
// monitor of another.
#pragma once

#include "control_layout.h"
#include "gdi_handles.h"

namespace logpellmark::win32 {

class FormFonts {
public:
    // The fonts at `dpi` dots per inch. The window swaps its set only after its controls took
    // the new one, since a control keeps drawing with the font it was given.
    static FormFonts At(UINT dpi);
    HFONT font(FontKind kind) const;

private:
    FontHandle default_, bold975_, bold825_;
};

}  // namespace logpellmark::win32
