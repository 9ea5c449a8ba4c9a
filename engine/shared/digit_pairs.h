// Decimal digits written two at a time, for the numbers and times the output formats write
// row after row.
#pragma once

#include <array>
#include <cstring>

namespace logpellmark {

// "00", "01", ... "99", one after another.
inline constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the two digits of `value` (below 100) at `at`.
inline void PutTwoDigits(char* at, unsigned value) noexcept {
    std::memcpy(at, kDigitPairs.data() + 2 * value, 2);
}

}  // namespace logpellmark
