// Finding line ends, and a watched word, in the data the line reader reads: the one search
// that runs over every byte of the log, in the widest form the processor offers.
#pragma once

#include <cstddef>
#include <cstdint>

// x86-64 processors may have AVX2, and then the search uses it; other processors and systems
// use the plain form alone. (GCC on Windows does not keep 32-byte values aligned on the stack.)
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && !defined(_WIN32)
#define LOGPELLMARK_LINE_SCAN_AVX2 1
#endif

namespace logpellmark {

// What the search carries from one stretch of the log to the next.
struct LineScanCarry {
    bool crBefore = false;        // the byte before the stretch is a CR
    bool wordInOpenLine = false;  // the line not yet ended holds the watched word
};

// The watched word: 2 to 64 bytes, none of them CR or LF; no bytes for none.
struct LineScanWord {
    const char* bytes = nullptr;
    std::size_t length = 0;
};

// Set in a line end when its line holds the watched word; places stay below it.
inline constexpr std::uint32_t kLineHoldsWord = std::uint32_t{1} << 31;

// Room a search needs in the list of ends past one place for each byte it looks at.
inline constexpr std::size_t kLineScanSlack = 2;

// Writes the ends of the lines in data[from, to) to `ends`, from `count` on, and returns the
// new count. An end is the place of a CR, or of an LF not right after a CR, with kLineHoldsWord
// set when its line holds the word. `to` - `from` is a multiple of 64 unless `to` is `dataEnd`,
// the end of the data; a word is found where it ends before `dataEnd`. Reads up to 128 bytes
// past `to`.
std::size_t ScanLineEnds(const char* data, std::size_t from, std::size_t to, std::size_t dataEnd,
                         std::uint32_t* ends, std::size_t count, LineScanCarry& carry,
                         LineScanWord word) noexcept;

}  // namespace logpellmark
