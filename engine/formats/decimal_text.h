// Numbers written with a fixed count of decimals, the same in every locale.
#pragma once

#include <cstdint>
#include <string>

namespace logpellmark {

// Appends `value` with exactly `decimals` digits after a point ("-0.100000"), rounded to
// nearest; no minus sign on a value that rounds to zero. Appends nothing for NaN or infinity.
void AppendFixed(std::string& out, double value, int decimals);

// Appends the whole number `scaled` divided by 10^`decimals`, exactly, with that many digits
// after a point: (-1234, 3) gives "-1.234", (5, 2) "0.05". What AppendFixed writes for that
// quotient, without its rounding: for values held as whole numbers of a unit. Appends nothing
// for decimals outside 0 to 18.
void AppendScaled(std::string& out, std::int64_t scaled, int decimals);

// The same written at `at`, where there is room for kFixedTextMax (kScaledTextMax) characters;
// each returns the end of what it wrote, and may have changed the room past it.
inline constexpr std::size_t kFixedTextMax = 352;
inline constexpr std::size_t kScaledTextMax = 24;
char* PutFixed(char* at, double value, int decimals) noexcept;
char* PutScaled(char* at, std::int64_t scaled, int decimals) noexcept;

}  // namespace logpellmark
