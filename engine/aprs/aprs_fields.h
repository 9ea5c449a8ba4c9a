// The small readers every APRS position format shares: bytes, base-91 digits, symbols, and
// angles written in degrees and minutes (with position ambiguity).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "aprs_position.h"

namespace logpellmark::aprs {

constexpr double kKmhPerKnot = 1.852;
constexpr double kMetresPerFoot = 0.3048;

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline int DigitOf(char c) { return c - '0'; }
inline bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
inline unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// A base-91 digit is one of the 91 printable bytes from '!' to '{'.
inline bool IsBase91(char c) { return Byte(c) >= 33 && Byte(c) <= 123; }
bool AllBase91(std::string_view digits);
// The value of base-91 digits, the most significant first; the caller checks them.
std::int64_t Base91(std::string_view digits);

inline bool IsSymbolCode(char c) { return Byte(c) >= '!' && Byte(c) <= '~'; }
// The primary table, the alternate table, or an overlay on the alternate one.
inline bool IsPlainSymbolTable(char c) {
    return c == '/' || c == '\\' || IsDigit(c) || IsUpper(c);
}

// A report that should carry a position but does not: no data, the comment an empty view at the
// end of the information, so that it still lies within it.
AprsReport Undecodable(std::string_view information);

// The minutes of an angle as its four digits (tens, units, tenths, hundredths of a minute); a
// report may blank out the last few from the right (position ambiguity).
struct MinuteDigits {
    std::array<int, 4> digits{};
    int blanked = 0;
};

// Reads four minute characters, each a digit or, from the right, a space. Fails on any other
// byte or a digit after a space.
bool ReadMinuteDigits(const std::array<char, 4>& text, MinuteDigits& minutes);

// Degrees and minutes to signed decimal degrees, the centre of the area that `ambiguity` blanked
// digits leave; none past `limit` degrees or with 60 minutes or more in the digits read.
std::optional<double> Degrees(int degrees, const MinuteDigits& minutes, int ambiguity, int limit,
                              bool negative);

}  // namespace logpellmark::aprs
