// Calendar dates as day numbers in the log's numbering (day 0 is 30 December 1899).
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace logpellmark {

// Day 0 of the log's numbering, and 1970-01-01 (where Unix time starts) in that numbering.
inline constexpr std::chrono::sys_days kDayZero = std::chrono::year{1899} / 12 / 30;
inline constexpr long kDayNumberOfUnixEpoch =
    (std::chrono::sys_days{std::chrono::year{1970} / 1 / 1} - kDayZero).count();

// The day number of a real calendar date, or none when there is no such date.
// Years 100 to 9999 are accepted, as the log's date type allows.
std::optional<long> DayNumberOfDate(int year, int month, int day) noexcept;

// The day number of a date given as three texts, each a whole number (surrounding blanks
// allowed). Throws Failure 13 ("Type mismatch") when a text is no number or the three make
// no real date.
long DayNumberOfDateTexts(std::string_view month, std::string_view day, std::string_view year);

// The day number of an ISO date "YYYY-MM-DD"; throws Failure 13 when it is no real date.
long DayNumberOfIsoDate(std::string_view isoDate);

}  // namespace logpellmark
