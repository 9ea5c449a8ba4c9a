// The search box's upper case: ASCII and the two-byte UTF-8 letters of the code pages a log
// is written in.
#include "upper_case.h"

namespace logpellmark {

std::string UpperCaseText(std::string_view text) {
    std::string upper;
    upper.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 'a' && byte <= 'z') {
            upper.push_back(static_cast<char>(byte - 'a' + 'A'));
            continue;
        }
        // Two-byte letters: U+00E0 to U+00FE but the division sign, and the code page's
        // š, œ, ž and ÿ, each with its capital.
        if (i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            unsigned code = ((byte & 0x1Fu) << 6) | (next & 0x3Fu);
            if ((byte & 0xE0) == 0xC0 && (next & 0xC0) == 0x80) {
                if (code >= 0xE0 && code <= 0xFE && code != 0xF7) {
                    code -= 0x20;
                } else if (code == 0x161 || code == 0x153 || code == 0x17E) {
                    code -= 1;
                } else if (code == 0xFF) {
                    code = 0x178;
                }
                upper.push_back(static_cast<char>(0xC0 | (code >> 6)));
                upper.push_back(static_cast<char>(0x80 | (code & 0x3F)));
                ++i;
                continue;
            }
        }
        upper.push_back(static_cast<char>(byte));
    }
    return upper;
}

}  // namespace logpellmark
