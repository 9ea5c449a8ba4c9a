// The UI-View log's record format: which line is a header, the fields taken from it,
// and which information lines carry a report kind that is worth considering.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace logpellmark {

// A header line and the information line right after it.
struct LogRecord {
    std::string header;
    std::string information;
};

// Where the station starts in a header of the older layout, which opens with a day number:
// column 28, counted from 0.
inline constexpr std::size_t kStationStart = 27;

// Later UI-View versions open a header with an ISO date and two times, then the mark "R"
// (received) or "T" (sent) at this column, counted from 0:
//     2009-01-02 12:34:56 12:34:56R G4ABC>APRS,WIDE2-2 <UI Len=19>:
// A header is in this ISO layout when it opens with "YYYY-MM-DD HH:MM:SS HH:MM:SS", one blank
// between the three, a real date (years 100 to 9999), hours 00 to 23, minutes and seconds 00
// to 59, and then the mark. Its station follows the mark and the one blank after it, where
// there is one. Every other header is read in the older layout.
inline constexpr std::size_t kIsoMarkAt = 28;

// Where a header's station lies in it: its first byte, and its length less the trailing "*".
struct StationPlace {
    std::size_t start = kStationStart;
    std::size_t length = 0;
};

// A line that holds this word (upper case, exact) is never a header.
inline constexpr std::string_view kNotHeaderWord = "START";

// Yes when the line is not empty and begins with a digit: the first half of the header test.
inline bool BeginsWithDigit(std::string_view line) noexcept {
    return !line.empty() && line.front() >= '0' && line.front() <= '9';
}

// Yes when the line is not empty, holds no "START" (upper case, exact) and begins with a digit.
bool IsHeaderLine(std::string_view line) noexcept;

// The station: from its start (column 28, or in the ISO layout after the mark) up to the
// first ">" at or after it, less one trailing "*". The view points into `header`. Throws
// Failure 5 when there is no ">" at or after the start, or when it stands at the start itself.
std::string_view StationOfHeader(std::string_view header);

// The record's day, day 0 being 30 December 1899. In the ISO layout the day of its date;
// otherwise the number the first five characters spell, read from the left: blanks, tabs and
// line feeds are skipped, digits and one decimal point with its digits make the number, any
// other character ends it.
double DayNumberOfHeader(std::string_view header) noexcept;

// The date and first time a header in the ISO layout opens with, on the log's clock.
struct IsoLayoutStamp {
    long day = 0;          // day 0 being 30 December 1899
    long secondOfDay = 0;  // 0 to 86399
};

// The stamp of a header in the ISO layout; none for any other header.
std::optional<IsoLayoutStamp> IsoLayoutStampOfHeader(std::string_view header) noexcept;

// Whether `start`, a log's first bytes, begins as UTF-16 text does: a byte order mark, or a
// zero byte at every second place of at least the first few characters. UI-View writes 8-bit
// logs, so such a file holds no record.
bool LooksLikeUtf16(std::string_view start) noexcept;

// The same look at a line held where `kHeaderReadAhead` bytes past its end may be read (the
// line reader's buffer): it reads a whole 16-byte piece, whatever the line's length.
inline constexpr std::size_t kHeaderReadAhead = 16;

// Where the station that StationOfHeader takes from this header lies. Throws Failure 5 as
// StationOfHeader does.
StationPlace StationInBuffer(const char* header, std::size_t length);

}  // namespace logpellmark
