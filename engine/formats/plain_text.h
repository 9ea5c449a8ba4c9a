// How much of a text an output format takes as it stands: printable ASCII and tab, without the
// few bytes the format writes otherwise (a CSV field's comma and quote, XML's markup). Most
// calls, routes and comments are such text throughout, and are then looked at eight bytes at a
// time.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace logpellmark {

namespace plain_text {

inline constexpr std::uint64_t kOnes = 0x0101010101010101;
inline constexpr std::uint64_t kHighs = 0x8080808080808080;

// Whether the byte is printable ASCII or tab, and none of `kSpecial`.
template <char... kSpecial>
constexpr bool IsPlain(char c) noexcept {
    const auto byte = static_cast<unsigned char>(c);
    return ((byte >= 0x20 && byte < 0x7F) || byte == '\t') && ((c != kSpecial) && ...);
}

// High bits set where a byte may be zero; one is set when one is.
constexpr std::uint64_t ZeroBytes(std::uint64_t word) noexcept { return (word - kOnes) & ~word; }

// Not zero when one of the eight bytes may not be plain: a byte below 0x20 (tab among them),
// from 0x7F up, or one of `kSpecial`. Exact about whether there is one (the bit it sets may
// not be that byte's), which is all the caller asks.
template <char... kSpecial>
constexpr std::uint64_t MaybeNotPlain(std::uint64_t word) noexcept {
    // Below 0x20: the borrow reaches the high bit only of a byte under 0x20 while none is
    // 0x80 or more; a byte of 0x80 or more has its own high bit, and 0x7F gets one from + 1.
    const std::uint64_t outside = ((word - kOnes * 0x20) & ~word) | word | (word + kOnes);
    const std::uint64_t special =
        (ZeroBytes(word ^ (kOnes * static_cast<unsigned char>(kSpecial))) | ... | 0);
    return (outside | special) & kHighs;
}

}  // namespace plain_text

// The length of the text's longest beginning made of plain bytes (see plain_text::IsPlain).
template <char... kSpecial>
std::size_t PlainRunLength(std::string_view text) noexcept {
    const auto firstNotPlain = [&](std::size_t from, std::size_t to) {
        while (from < to && plain_text::IsPlain<kSpecial...>(text[from])) ++from;
        return from;
    };
    if (text.size() < 8) {
        // Four bytes or more (a call, a destination): the first four and the last four.
        if (text.size() >= 4) {
            std::uint32_t first;
            std::uint32_t last;
            std::memcpy(&first, text.data(), 4);
            std::memcpy(&last, text.data() + text.size() - 4, 4);
            const std::uint64_t word = first | (std::uint64_t{last} << 32);
            if (plain_text::MaybeNotPlain<kSpecial...>(word) == 0) return text.size();
        }
        return firstNotPlain(0, text.size());
    }
    const auto maybeNotPlainAt = [&](std::size_t at) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        return plain_text::MaybeNotPlain<kSpecial...>(word) != 0;
    };
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        if (!maybeNotPlainAt(at)) continue;
        // A tab, or the byte that ends the run: looked at one by one.
        const std::size_t stop = firstNotPlain(at, at + 8);
        if (stop < at + 8) return stop;
    }
    // The last bytes as the last eight, of which those before `at` are known to be plain.
    if (at < text.size() && maybeNotPlainAt(text.size() - 8)) {
        return firstNotPlain(at, text.size());
    }
    return text.size();
}

}  // namespace logpellmark
