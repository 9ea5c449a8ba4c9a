// Locale-free fixed-point numbers through std::to_chars.
#include "decimal_text.h"

#include <charconv>
#include <cmath>

namespace logpellmark {

void AppendFixed(std::string& out, double value, int decimals) {
    if (!std::isfinite(value)) return;
    // 309 digits before the point at most, the sign, the point and the decimals.
    char buffer[320 + 32];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc{}) return;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    // "-0.000000" says no more than "0.000000", and reads as a different place to some.
    if (text.front() == '-' && text.find_first_not_of("0.", 1) == std::string_view::npos) {
        text.remove_prefix(1);
    }
    out += text;
}

}  // namespace logpellmark
