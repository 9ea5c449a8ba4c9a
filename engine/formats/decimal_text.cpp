// Locale-free fixed-point numbers: whole numbers scaled by a power of ten where that is exact,
// std::to_chars otherwise.
#include "decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "digit_pairs.h"

namespace logpellmark {

namespace {

constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
// Below this a scaled value is within 2^-22 of the exact product, and a half (k + 0.5) is a
// double, so the product cannot cross a half by its rounding: only one that lands on or near a
// half could round otherwise than the exact value, and those go the exact way.
constexpr double kFastLimit = 2147483648.0;  // 2^31
constexpr double kHalfMargin = 1e-5;

char* PutByToChars(char* at, double value, int decimals) noexcept {
    const auto [end, error] =
        std::to_chars(at, at + kFixedTextMax, value, std::chars_format::fixed, decimals);
    if (error != std::errc{}) return at;
    // "-0.000000" says no more than "0.000000", and reads as a different place to some.
    const std::string_view text(at, static_cast<std::size_t>(end - at));
    if (text.front() == '-' && text.find_first_not_of("0.", 1) == std::string_view::npos) {
        std::memmove(at, at + 1, text.size() - 1);
        return end - 1;
    }
    return end;
}

}  // namespace

char* PutScaled(char* at, std::int64_t scaled, int decimals) noexcept {
    if (decimals < 0 || decimals > 18) return at;
    // Made from the last digit back, then copied as kScaledTextMax bytes, which `at` has room
    // for: a copy of one length costs less than finding the length first.
    char buffer[2 * kScaledTextMax] = {};
    char* const end = buffer + kScaledTextMax;
    char* put = end;
    std::uint64_t rest =
        scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    int left = decimals;
    for (; left >= 2; left -= 2, rest /= 100) PutTwoDigits(put -= 2, rest % 100);
    if (left == 1) {
        *--put = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    if (decimals > 0) *--put = '.';
    for (; rest >= 100; rest /= 100) PutTwoDigits(put -= 2, rest % 100);
    if (rest >= 10) {
        PutTwoDigits(put -= 2, static_cast<unsigned>(rest));
    } else {
        *--put = static_cast<char>('0' + rest);
    }
    if (scaled < 0) *--put = '-';
    std::memcpy(at, put, kScaledTextMax);
    return at + (end - put);
}

char* PutFixed(char* at, double value, int decimals) noexcept {
    if (!std::isfinite(value)) return at;
    // Places, times, speeds and heights are small numbers with few decimals: scaled to a whole
    // number they round in one step, unless the scaled value lies next to a half.
    if (decimals >= 0 && decimals < 10) {
        const double scaled = std::fabs(value) * kPowersOfTen[decimals];
        if (scaled < kFastLimit) {
            // Not negative and below 2^31: the conversion cuts to the floor.
            const auto whole = static_cast<std::int64_t>(scaled);
            const double fraction = scaled - static_cast<double>(whole);
            if (std::fabs(fraction - 0.5) > kHalfMargin) {
                const std::int64_t rounded = whole + (fraction > 0.5);
                return PutScaled(at, value < 0 ? -rounded : rounded, decimals);
            }
        }
    }
    return PutByToChars(at, value, decimals);
}

void AppendScaled(std::string& out, std::int64_t scaled, int decimals) {
    char text[kScaledTextMax];
    out.append(text, PutScaled(text, scaled, decimals));
}

void AppendFixed(std::string& out, double value, int decimals) {
    char text[kFixedTextMax];
    out.append(text, PutFixed(text, value, decimals));
}

}  // namespace logpellmark
