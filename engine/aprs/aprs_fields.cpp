// The small readers every APRS position format shares.
#include "aprs_fields.h"

namespace logpellmark::aprs {

// Empty text passes, so the caller has to check the length.
bool AllBase91(std::string_view digits) {
    for (const char c : digits) {
        if (!IsBase91(c)) return false;
    }
    return true;
}

// Each byte counts from '!' as 0, so "\"!" is 1 * 91 + 0 = 91. Up to nine digits fit the result.
std::int64_t Base91(std::string_view digits) {
    std::int64_t value = 0;
    for (const char c : digits) value = value * 91 + (Byte(c) - 33);
    return value;
}

AprsReport Undecodable(std::string_view information) {
    AprsReport report;
    report.kind = AprsReport::Kind::Undecodable;
    report.comment = information.substr(information.size());
    return report;
}

// Blanked places keep whatever `digits` held before; read only the first 4 - `blanked` of them.
bool ReadMinuteDigits(const std::array<char, 4>& text, MinuteDigits& minutes) {
    minutes.blanked = 0;
    for (int i = 0; i < 4; ++i) {
        if (text[i] == ' ') {
            ++minutes.blanked;
        } else if (IsDigit(text[i]) && minutes.blanked == 0) {
            minutes.digits[i] = DigitOf(text[i]);
        } else {
            return false;
        }
    }
    return true;
}

namespace {

// The minutes in hundredths, the centre of the area that `ambiguity` blanked digits leave.
int CentreHundredths(const MinuteDigits& minutes, int ambiguity) {
    static constexpr int kPlace[4] = {1000, 100, 10, 1};
    // With no minutes left the centre is 30 minutes; the general rule below would give 50, as if
    // tens ran to 9.
    if (ambiguity >= 4) return 3000;
    int hundredths = 0;
    for (int i = 0; i < 4 - ambiguity; ++i) hundredths += minutes.digits[i] * kPlace[i];
    // Half of the last blanked range: digits 0 and 3 with two blanked give 300 + 10 * 5 = 350, or
    // 3.5 minutes.
    if (ambiguity > 0) hundredths += kPlace[4 - ambiguity] * 5;
    return hundredths;
}

}  // namespace

std::optional<double> Degrees(int degrees, const MinuteDigits& minutes, int ambiguity, int limit,
                              bool negative) {
    if (ambiguity < 4 && minutes.digits[0] > 5) return std::nullopt;
    const int hundredths = degrees * 6000 + CentreHundredths(minutes, ambiguity);
    // Whole hundredths make the limit exact: 90 degrees passes at 540000, while one blanked digit
    // there adds 5 and fails.
    if (hundredths > limit * 6000) return std::nullopt;
    const double value = hundredths / 6000.0;
    return negative ? -value : value;
}

}  // namespace logpellmark::aprs
