// The line-end search 32 bytes at a time, for processors with AVX2. Every function here is
// compiled for AVX2 with BMI and POPCNT (which every processor with AVX2 has), and only called
// once the processor is known to have them.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "line_scan.h"

// The standard headers come first, so that none of their functions is compiled for AVX2.
#if defined(LOGPELLMARK_LINE_SCAN_AVX2)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,bmi,bmi2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2,popcnt")
#endif

#include <immintrin.h>

#include "line_scan_loop.h"

namespace logpellmark {

namespace {

std::uint64_t MaskOf32(__m256i same, int half) noexcept {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(same)))
           << (32 * half);
}

// ByteBits of the 64 bytes at p; a type, so that the loop it is handed to inlines it.
struct BytesIn64Avx2 {
    ByteBits operator()(const char* p, char first, char last, std::size_t span) const noexcept {
        const __m256i cr = _mm256_set1_epi8('\r');
        const __m256i lf = _mm256_set1_epi8('\n');
        const __m256i wordFirst = _mm256_set1_epi8(first);
        const __m256i wordLast = _mm256_set1_epi8(last);
        ByteBits found{0, 0, 0};
        __m256i words[2];
        for (int i = 0; i < 2; ++i) {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
            const __m256i later =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + span + 32 * i));
            found.cr |= MaskOf32(_mm256_cmpeq_epi8(bytes, cr), i);
            found.lf |= MaskOf32(_mm256_cmpeq_epi8(bytes, lf), i);
            words[i] = _mm256_and_si256(_mm256_cmpeq_epi8(bytes, wordFirst),
                                        _mm256_cmpeq_epi8(later, wordLast));
        }
        // The word's bytes seldom stand where it could be: one test for both halves.
        const __m256i either = _mm256_or_si256(words[0], words[1]);
        if (!_mm256_testz_si256(either, either)) [[unlikely]] {
            found.words = MaskOf32(words[0], 0) | MaskOf32(words[1], 1);
        }
        return found;
    }

    // WriteEnds with BMI: two places written whatever the count (a search for no bit gives
    // 64), and the count moved on by the bits there are.
    static std::size_t WriteEnds(std::uint32_t* ends, std::size_t count, std::uint32_t base,
                                 std::uint64_t lineEnds) noexcept {
        const std::uint64_t afterFirst = _blsr_u64(lineEnds);
        ends[count] = base + static_cast<std::uint32_t>(_tzcnt_u64(lineEnds));
        ends[count + 1] = base + static_cast<std::uint32_t>(_tzcnt_u64(afterFirst));
        const std::uint64_t rest = _blsr_u64(afterFirst);
        if (rest == 0) [[likely]] return count + static_cast<std::size_t>(_mm_popcnt_u64(lineEnds));
        return logpellmark::WriteEnds(ends, count + 2, base, rest);
    }
};

}  // namespace

std::size_t ScanLineEndsAvx2(const char* data, std::size_t from, std::size_t to,
                             std::size_t dataEnd, std::uint32_t* ends, std::size_t count,
                             LineScanCarry& carry, LineScanWord word) noexcept {
    return ScanLineEndsEither(BytesIn64Avx2{}, data, from, to, dataEnd, ends, count, carry, word);
}

}  // namespace logpellmark

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif
