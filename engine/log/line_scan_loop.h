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

// The rare piece that may hold the word, or ends a line that does: each place where the word's
// first and last bytes stand is compared whole. Kept out of the loop, whose registers it would
// only crowd.
[[gnu::noinline]] inline std::size_t WritePieceWithWords(const char* data, std::size_t base,
                                                         std::uint64_t lineEnds,
                                                         std::uint64_t candidates,
                                                         std::uint32_t* ends, std::size_t count,
                                                         LineScanWord word,
                                                         bool& wordInOpenLine) noexcept {
    std::uint64_t found = 0;
    for (; candidates != 0; candidates &= candidates - 1) {
        if (std::memcmp(data + base + LowestBit(candidates), word.bytes, word.length) == 0) {
            found |= candidates & (~candidates + 1);
        }
    }
    return WriteEndsMarkingWords(ends, count, static_cast<std::uint32_t>(base), lineEnds, found,
                                 wordInOpenLine);
}

// Line ends in ByteBits: a CR, or an LF not right after a CR (it belongs to that CR's end).
inline std::uint64_t LineEndsOf(const ByteBits& bits, std::uint64_t& crBefore) noexcept {
    const std::uint64_t lineEnds = bits.cr | (bits.lf & ~((bits.cr << 1) | crBefore));
    crBefore = bits.cr >> 63;
    return lineEnds;
}

// Writes the places of `lineEnds`, 64 bytes from `base`. Most pieces hold one or two line
// ends: two places are written unconditionally (the list has room past its end), so that the
// loop below rarely runs.
inline std::size_t WriteEnds(std::uint32_t* ends, std::size_t count, std::uint32_t base,
                             std::uint64_t lineEnds) noexcept {
    constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
    ends[count] = base + LowestBit(lineEnds | kTopBit);
    count += lineEnds != 0;
    lineEnds &= lineEnds - 1;
    ends[count] = base + LowestBit(lineEnds | kTopBit);
    count += lineEnds != 0;
    lineEnds &= lineEnds - 1;
    while (lineEnds != 0) {
        ends[count++] = base + LowestBit(lineEnds);
        lineEnds &= lineEnds - 1;
    }
    return count;
}

// ScanLineEnds, with `bytesIn64(p, first, last, span)` giving the ByteBits of 64 bytes (and
// bytesIn64.WriteEnds writing the places of line ends, as WriteEnds does); with
// `kWatching` false there is no word, and its bits are not looked at.
template <bool kWatching, typename BytesIn64>
inline std::size_t ScanLineEndsWith(BytesIn64 bytesIn64, const char* data, std::size_t from,
                                    std::size_t to, std::size_t dataEnd, std::uint32_t* ends,
                                    std::size_t count, LineScanCarry& carry,
                                    LineScanWord word) noexcept {
    const std::size_t span = kWatching ? word.length - 1 : 0;
    const char first = kWatching ? word.bytes[0] : '\r';
    const char last = kWatching ? word.bytes[span] : '\r';
    std::uint64_t crBefore = carry.crBefore ? 1 : 0;
    bool wordInOpenLine = carry.wordInOpenLine;
    std::size_t base = from;
    // Whole pieces whose every word ends inside the data: nothing to mask.
    const std::size_t wordsEndBefore = dataEnd < 64 + span ? from : dataEnd - span;
    const std::size_t wholeTo = to < wordsEndBefore ? to : wordsEndBefore;
    for (; base + 64 <= wholeTo; base += 64) {
        const ByteBits bits = bytesIn64(data + base, first, last, span);
        const std::uint64_t lineEnds = LineEndsOf(bits, crBefore);
        if (kWatching && ((bits.words != 0) | wordInOpenLine)) [[unlikely]] {
            count = WritePieceWithWords(data, base, lineEnds, bits.words, ends, count, word,
                                        wordInOpenLine);
            continue;
        }
        count = bytesIn64.WriteEnds(ends, count, static_cast<std::uint32_t>(base), lineEnds);
    }
    // The last piece or two: may look past `to`, into data not yet looked at or the
    // read-ahead, so ends past `to` and words that run on past the data are masked. A word that
    // runs on is found with what follows.
    for (; base < to; base += 64) {
        const ByteBits bits = bytesIn64(data + base, first, last, span);
        std::uint64_t lineEnds = LineEndsOf(bits, crBefore);
        const std::size_t held = to - base;
        if (held < 64) lineEnds &= (std::uint64_t{1} << held) - 1;
        std::uint64_t words = kWatching ? bits.words : 0;
        const std::size_t room = dataEnd - base;
        if (room < 64 + span) words &= room > span ? (std::uint64_t{1} << (room - span)) - 1 : 0;
        if (kWatching && ((words != 0) | wordInOpenLine)) {
            count = WritePieceWithWords(data, base, lineEnds, words, ends, count, word,
                                        wordInOpenLine);
            continue;
        }
        count = bytesIn64.WriteEnds(ends, count, static_cast<std::uint32_t>(base), lineEnds);
    }
    carry.crBefore = crBefore != 0;
    carry.wordInOpenLine = wordInOpenLine;
    return count;
}

// Both forms of the loop, chosen by whether a word is watched.
template <typename BytesIn64>
inline std::size_t ScanLineEndsEither(BytesIn64 bytesIn64, const char* data, std::size_t from,
                                      std::size_t to, std::size_t dataEnd, std::uint32_t* ends,
                                      std::size_t count, LineScanCarry& carry,
                                      LineScanWord word) noexcept {
    if (word.length == 0) {
        return ScanLineEndsWith<false>(bytesIn64, data, from, to, dataEnd, ends, count, carry,
                                       word);
    }
    return ScanLineEndsWith<true>(bytesIn64, data, from, to, dataEnd, ends, count, carry, word);
}

}  // namespace
}  // namespace logpellmark
