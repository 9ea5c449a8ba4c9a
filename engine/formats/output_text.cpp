// Valid, printable UTF-8 from log bytes in whatever character set they came.
#include "output_text.h"

#include "log_text.h"
#include "plain_text.h"

namespace logpellmark {

namespace {

// Windows-1252 at 0x80 to 0x9F; 0 where the code page has no character (left out as C1).
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool IsContinuation(unsigned char c) noexcept { return (c & 0xC0) == 0x80; }

// Characters an output cannot hold: controls but tab, and the two non-characters XML refuses.
bool IsLeftOut(char32_t c) noexcept {
    return (c < 0x20 && c != '\t') || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF;
}

void AppendCodePoint(std::string& out, char32_t c) {
    if (IsLeftOut(c)) return;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The length of the well-formed UTF-8 sequence at `at` (no overlong forms, no surrogates,
// nothing past U+10FFFF) and its code point; 0 when there is none.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at, char32_t& c) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
        c = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(byte(i))) return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

void AppendOutputText(std::string& out, std::string_view logBytes) {
    // Call signs, routes and most comments are plain ASCII: no conversion for them.
    if (PlainRunLength<>(logBytes) == logBytes.size()) {
        out.append(logBytes);
        return;
    }
    const std::string text = Utf8OfLogBytes(logBytes);
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            AppendCodePoint(out, lead);
            ++at;
            continue;
        }
        char32_t c = 0;
        if (const std::size_t length = Utf8SequenceAt(text, at, c)) {
            if (!IsLeftOut(c)) out.append(text, at, length);
            at += length;
            continue;
        }
        AppendCodePoint(out, lead < 0xA0 ? kWindows1252High[lead - 0x80] : char32_t{lead});
        ++at;
    }
}

std::size_t ShownCharacters(std::string_view logBytes) {
    const std::string text = Utf8OfLogBytes(logBytes);
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        char32_t c = 0;
        const std::size_t length = Utf8SequenceAt(text, at, c);
        at += length > 0 ? length : 1;
    }
    return characters;
}

}  // namespace logpellmark
