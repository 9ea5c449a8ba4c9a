// The UI-View log's record format: which line is a header, the fields taken from it,
// and which information lines carry a report kind that is worth considering.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace logpellmark {

// A header line and the information line right after it.
struct LogRecord {
    std::string header;
    std::string information;
};

// Where the station starts in a header: column 28, counted from 0.
inline constexpr std::size_t kStationStart = 27;

// A line that holds this word (upper case, exact) is never a header.
inline constexpr std::string_view kNotHeaderWord = "START";

// Yes when the line is not empty and begins with a digit: the first half of the header test.
inline bool BeginsWithDigit(std::string_view line) noexcept {
    return !line.empty() && line.front() >= '0' && line.front() <= '9';
}

// Yes when the line is not empty, holds no "START" (upper case, exact) and begins with a digit.
bool IsHeaderLine(std::string_view line) noexcept;

// The station: from column 28 up to the first ">" at or after it, less one trailing "*".
// The view points into `header`. Throws Failure 5 when there is no ">" at or after column 28,
// or when it stands at column 28 itself.
std::string_view StationOfHeader(std::string_view header);

// The number the first five characters spell, read from the left: blanks, tabs and line feeds
// are skipped, digits and one decimal point with its digits make the number, any other
// character ends it. Day 0 is 30 December 1899.
double DayNumberOfHeader(std::string_view header) noexcept;

// The same look at a line held where `kHeaderReadAhead` bytes past its end may be read (the
// line reader's buffer): it reads a whole 16-byte piece, whatever the line's length.
inline constexpr std::size_t kHeaderReadAhead = 16;

// The length of the station that StationOfHeader takes from this header, which starts at
// kStationStart. Throws Failure 5 as StationOfHeader does.
std::size_t StationLengthInBuffer(const char* header, std::size_t length);

// Yes when the information line begins with one of ! = $ _ ` ' (the report kinds that put
// a station on a map); an empty line is not considered.
bool IsConsideredReport(std::string_view information) noexcept;

}  // namespace logpellmark
