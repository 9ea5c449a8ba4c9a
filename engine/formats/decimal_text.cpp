// Locale-free fixed-point numbers: whole numbers scaled by a power of ten where that is exact,
// std::to_chars otherwise.
#include "decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace logpellmark {

namespace {

constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
// Below this a scaled value is within 2^-22 of the exact product, and a half (k + 0.5) is a
// double, so the product cannot cross a half by its rounding: only one that lands on or near a
// half could round otherwise than the exact value, and those go the exact way.
constexpr double kFastLimit = 2147483648.0;  // 2^31
constexpr double kHalfMargin = 1e-5;

void AppendByToChars(std::string& out, double value, int decimals) {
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

}  // namespace

void AppendFixed(std::string& out, double value, int decimals) {
    if (!std::isfinite(value)) return;
    // Places, times, speeds and heights are small numbers with few decimals: scaled to a whole
    // number they round in one step, unless the scaled value lies next to a half.
    if (decimals >= 0 && decimals < 10) {
        const double scaled = std::fabs(value) * kPowersOfTen[decimals];
        const double floor = std::floor(scaled);
        if (scaled < kFastLimit && std::fabs(scaled - floor - 0.5) > kHalfMargin) {
            const auto rounded = static_cast<std::uint64_t>(floor) + (scaled - floor > 0.5);
            char buffer[32];
            char* const end = buffer + sizeof buffer;
            char* at = end;
            std::uint64_t rest = rounded;
            for (int i = 0; i < decimals; ++i, rest /= 10) *--at = static_cast<char>('0' + rest % 10);
            if (decimals > 0) *--at = '.';
            do {
                *--at = static_cast<char>('0' + rest % 10);
                rest /= 10;
            } while (rest != 0);
            if (value < 0 && rounded != 0) *--at = '-';
            out.append(at, end);
            return;
        }
    }
    AppendByToChars(out, value, decimals);
}

}  // namespace logpellmark
