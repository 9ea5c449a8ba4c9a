// Calendar dates to day numbers, with the Type mismatch failure for texts that are no date.
#include "day_number.h"

#include <charconv>
#include <chrono>

#include "failure.h"

namespace logpellmark {

namespace {

// Converts dates given as three texts or as one ISO text into day numbers counted from kDayZero.
// Both routes read their parts with WholeNumber and leave the calendar check to DayNumberOfDate.
// Those helpers report a bad value as an empty optional, which the two text functions turn into a
// thrown TypeMismatch failure.
std::string_view Trimmed(std::string_view text) noexcept {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A whole number made of digits only, or none.
std::optional<int> WholeNumber(std::string_view text) noexcept {
    // Nine digits at most, 999999999, always fit a 32-bit int.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "12a" is caught by the end
    // test. It does accept a minus sign, hence the separate test that also refuses "-0".
    if (error != std::errc{} || end != text.data() + text.size() || text.front() == '-') {
        return std::nullopt;
    }
    return value;
}

Failure NoDate(std::string_view what) {
    std::string detail = "\"";
    detail.append(what);
    detail.append("\" is no date");
    return Failure(ErrorNumber::TypeMismatch, detail);
}

}  // namespace

std::optional<long> DayNumberOfDate(int year, int month, int day) noexcept {
    // The ranges are checked before the chrono types are built, because those hold only small
    // values and a large number could turn into a valid-looking one.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // Catches days the month lacks: 30 February passes the range test above but is refused here.
    if (!date.ok()) return std::nullopt;
    return static_cast<long>((std::chrono::sys_days{date} - kDayZero).count());
}

long DayNumberOfDateTexts(std::string_view month, std::string_view day, std::string_view year) {
    const auto m = WholeNumber(Trimmed(month));
    const auto d = WholeNumber(Trimmed(day));
    const auto y = WholeNumber(Trimmed(year));
    std::optional<long> number;
    if (m && d && y) number = DayNumberOfDate(*y, *m, *d);
    if (!number) {
        // Named as the window shows the three boxes: day, month, year.
        throw Failure(ErrorNumber::TypeMismatch, "day " + std::string(day) + ", month "
                                                     + std::string(month) + ", year "
                                                     + std::string(year) + " is no date");
    }
    return *number;
}

long DayNumberOfIsoDate(std::string_view isoDate) {
    std::optional<long> number;
    // The fixed length and dash positions keep the substr calls below in range. Nothing is
    // trimmed, so "2024-2-01" and "2024- 2-01" are both refused.
    if (isoDate.size() == 10 && isoDate[4] == '-' && isoDate[7] == '-') {
        const auto y = WholeNumber(isoDate.substr(0, 4));
        const auto m = WholeNumber(isoDate.substr(5, 2));
        const auto d = WholeNumber(isoDate.substr(8, 2));
        if (y && m && d) number = DayNumberOfDate(*y, *m, *d);
    }
    if (!number) throw NoDate(isoDate);
    return *number;
}

}  // namespace logpellmark
