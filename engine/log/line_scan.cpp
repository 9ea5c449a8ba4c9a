// The line-end search in its plain form (16 bytes at a time where the processor has SSE2),
// and the choice, made once, of the widest form the processor runs.
#include "line_scan.h"

#include "line_scan_loop.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace logpellmark {

namespace {

// ByteBits of the 64 bytes at p; a type, so that the loop it is handed to inlines it.
struct BytesIn64 {
    // `span` is the word's length less one, so a call reads 64 + `span` bytes from `p`, all of
    // which must be readable. With no word watched, the loop passes CR twice and a span of 0, and
    // ignores `words`.
    ByteBits operator()(const char* p, char first, char last, std::size_t span) const noexcept {
        ByteBits found{0, 0, 0};
#if defined(__SSE2__) || defined(_M_X64)
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i wordFirst = _mm_set1_epi8(first);
        const __m128i wordLast = _mm_set1_epi8(last);
        for (int i = 0; i < 4; ++i) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            const __m128i later =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + span + 16 * i));
            // Moves the 16 compare results of piece `i` to their place in the 64-bit mask: a match
            // at byte 5 of piece 2 becomes bit 37. Widening comes before the shift, which reaches
            // 48.
            const auto bits = [i](__m128i same) {
                return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(same)))
                       << (16 * i);
            };
            found.cr |= bits(_mm_cmpeq_epi8(bytes, cr));
            found.lf |= bits(_mm_cmpeq_epi8(bytes, lf));
            // Only candidates: for a word "abcd", "axxd" sets a bit too, and WritePieceWithWords
            // compares the bytes in between.
            found.words |= bits(_mm_and_si128(_mm_cmpeq_epi8(bytes, wordFirst),
                                              _mm_cmpeq_epi8(later, wordLast)));
        }
#else
        for (int i = 0; i < 64; ++i) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            if (p[i] == '\r') found.cr |= bit;
            if (p[i] == '\n') found.lf |= bit;
            if (p[i] == first && p[i + span] == last) found.words |= bit;
        }
#endif
        return found;
    }
    static std::size_t WriteEnds(std::uint32_t* ends, std::size_t count, std::uint32_t base,
                                 std::uint64_t lineEnds) noexcept {
        // The qualified name reaches the shared function; unqualified, it would find this member
        // and call itself.
        return logpellmark::WriteEnds(ends, count, base, lineEnds);
    }
};

std::size_t ScanLineEndsPlain(const char* data, std::size_t from, std::size_t to,
                              std::size_t dataEnd, std::uint32_t* ends, std::size_t count,
                              LineScanCarry& carry, LineScanWord word) noexcept {
    return ScanLineEndsEither(BytesIn64{}, data, from, to, dataEnd, ends, count, carry, word);
}

}  // namespace

// Stretches must come in order with the same `carry`: with a CR at 63 ending one stretch, an LF at
// 64 opening the next adds no second end.
std::size_t ScanLineEnds(const char* data, std::size_t from, std::size_t to, std::size_t dataEnd,
                         std::uint32_t* ends, std::size_t count, LineScanCarry& carry,
                         LineScanWord word) noexcept {
#if defined(LOGPELLMARK_LINE_SCAN_AVX2)
    // Tested on the first call and kept. All four features are asked for because the AVX2 form is
    // compiled to use any of them.
    static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                             __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    if (avx2) return ScanLineEndsAvx2(data, from, to, dataEnd, ends, count, carry, word);
#endif
    return ScanLineEndsPlain(data, from, to, dataEnd, ends, count, carry, word);
}

}  // namespace logpellmark
