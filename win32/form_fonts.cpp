// "MS Sans Serif" is the form's face; Windows maps the name to its own sans-serif face where
// the old bitmap font is gone.
#include "form_fonts.h"

namespace logpellmark::win32 {

namespace {

// A font of hundredths of a point, so that 9.75 and 8.25 points keep their fraction.
FontHandle MakeFont(int centiPoints, int weight, UINT dpi)
{
    LOGFONTW design{};
    design.lfHeight = -MulDiv(centiPoints, static_cast<int>(dpi), 72 * 100);
    design.lfWeight = weight;
    design.lfCharSet = DEFAULT_CHARSET;
    design.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(design.lfFaceName, L"MS Sans Serif", LF_FACESIZE);
    return FontHandle(CreateFontIndirectW(&design));
}

}  // namespace

FormFonts FormFonts::At(UINT dpi)
{
    FormFonts fonts;
    fonts.default_ = MakeFont(825, FW_NORMAL, dpi);
    fonts.bold975_ = MakeFont(975, FW_BOLD, dpi);
    fonts.bold825_ = MakeFont(825, FW_BOLD, dpi);
    return fonts;
}

HFONT FormFonts::font(FontKind kind) const
{
    switch (kind) {
    case FontKind::Bold975:
        return bold975_.get();
    case FontKind::Bold825:
        return bold825_.get();
    case FontKind::FormDefault:
        break;
    }
    return default_.get();
}

}  // namespace logpellmark::win32
