// The search's loop, shared by each processor's form of it: included by those files only,
// each getting its own copy compiled for its processor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "line_scan.h"

namespace logpellmark {

#if defined(LOGPELLMARK_LINE_SCAN_AVX2)
std::size_t ScanLineEndsAvx2(const char* data, std::size_t from, std::size_t to,
                             std::size_t dataEnd, std::uint32_t* ends, std::size_t count,
                             LineScanCarry& carry, LineScanWord word) noexcept;
#endif

namespace {

// Bit i of each mask set where p[i] is CR, LF, or the watched word's first byte with its last
// byte `span` places on.
struct ByteBits {
    std::uint64_t cr;
    std::uint64_t lf;
    std::uint64_t words;
};

inline std::uint32_t LowestBit(std::uint64_t mask) noexcept {
    return static_cast<std::uint32_t>(__builtin_ctzll(mask));
}

// Writes the ends found in the 64 bytes at `base`, marking each one whose line holds a word
// that starts at a place in `words`, or was open holding one already.
inline std::size_t WriteEndsMarkingWords(std::uint32_t* out, std::size_t count,
                                         std::uint32_t base, std::uint64_t ends,
                                         std::uint64_t words, bool& wordInOpenLine) noexcept {
    for (; ends != 0; ends &= ends - 1) {
        const std::uint32_t at = LowestBit(ends);
        const std::uint64_t before = (std::uint64_t{1} << at) - 1;
        const bool holds = wordInOpenLine || (words & before) != 0;
        words &= ~before;
        out[count++] = (base + at) | (holds ? kLineHoldsWord : 0);
        wordInOpenLine = false;
    }
    if (words != 0) wordInOpenLine = true;
    return count;
}

// ScanLineEnds, with `bytesIn64(p, first, last, span)` giving the ByteBits of 64 bytes.
template <typename BytesIn64>
inline std::size_t ScanLineEndsWith(BytesIn64 bytesIn64, const char* data, std::size_t from,
                                    std::size_t to, std::size_t dataEnd, std::uint32_t* ends,
                                    std::size_t count, LineScanCarry& carry,
                                    LineScanWord word) noexcept {
    constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
    const std::size_t span = word.length == 0 ? 0 : word.length - 1;
    // Without a word, a pair of bytes that never stands: an LF right after a CR on the same place.
    const char first = span != 0 ? word.bytes[0] : '\r';
    const char last = span != 0 ? word.bytes[span] : '\n';
    std::uint64_t crBefore = carry.crBefore ? 1 : 0;
    bool wordInOpenLine = carry.wordInOpenLine;
    for (std::size_t base = from; base < to; base += 64) {
        // May look past `to`, into data not yet looked at or the read-ahead: masked below.
        const ByteBits bits = bytesIn64(data + base, first, last, span);
        // An LF right after a CR belongs to that CR's line end.
        std::uint64_t lineEnds = bits.cr | (bits.lf & ~((bits.cr << 1) | crBefore));
        crBefore = bits.cr >> 63;
        const std::size_t held = to - base;
        if (held < 64) lineEnds &= (std::uint64_t{1} << held) - 1;
        const auto place = static_cast<std::uint32_t>(base);

        // Words that end in the data; one that runs on past it is found with what follows.
        std::uint64_t words = span == 0 ? 0 : bits.words;
        const std::size_t room = dataEnd - base;
        if (room < 64 + span) words &= room > span ? (std::uint64_t{1} << (room - span)) - 1 : 0;
        if ((words != 0) | wordInOpenLine) {
            std::uint64_t found = 0;
            for (; words != 0; words &= words - 1) {
                if (std::memcmp(data + base + LowestBit(words), word.bytes, word.length) == 0) {
                    found |= words & (~words + 1);
                }
            }
            count = WriteEndsMarkingWords(ends, count, place, lineEnds, found, wordInOpenLine);
            continue;
        }

        // Most 64-byte pieces hold one or two line ends: write two places unconditionally
        // (the list has room past its end) so the loop below rarely runs.
        ends[count] = place + LowestBit(lineEnds | kTopBit);
        count += lineEnds != 0;
        lineEnds &= lineEnds - 1;
        ends[count] = place + LowestBit(lineEnds | kTopBit);
        count += lineEnds != 0;
        lineEnds &= lineEnds - 1;
        while (lineEnds != 0) {
            ends[count++] = place + LowestBit(lineEnds);
            lineEnds &= lineEnds - 1;
        }
    }
    carry.crBefore = crBefore != 0;
    carry.wordInOpenLine = wordInOpenLine;
    return count;
}

}  // namespace
}  // namespace logpellmark
