// Fields of the UI-View log's header and information lines.
#include "log_record.h"

#include "failure.h"

namespace logpellmark {

namespace {
constexpr std::size_t kStationColumn = 27;  // column 28, counted from 0
constexpr std::size_t kDayFieldWidth = 5;

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
}  // namespace

bool IsHeaderLine(std::string_view line) noexcept {
    // The cheap test first: almost every line that is not a header fails on its first byte.
    return !line.empty() && IsDigit(line.front()) &&
           line.find("START") == std::string_view::npos;
}

std::string_view StationOfHeader(std::string_view header) {
    const std::size_t routeStart =
        header.size() > kStationColumn ? header.find('>', kStationColumn) : std::string_view::npos;
    if (routeStart == std::string_view::npos || routeStart == kStationColumn) {
        throw Failure(ErrorNumber::InvalidArgument);
    }
    std::string_view station = header.substr(kStationColumn, routeStart - kStationColumn);
    if (station.back() == '*') station.remove_suffix(1);
    return station;
}

double DayNumberOfHeader(std::string_view header) noexcept {
    const std::string_view field = header.substr(0, kDayFieldWidth);
    double whole = 0;
    double fraction = 0;
    double scale = 1;
    bool afterPoint = false;
    for (const char c : field) {
        if (c == ' ' || c == '\t' || c == '\n') continue;
        if (IsDigit(c)) {
            if (afterPoint) {
                scale /= 10;
                fraction += (c - '0') * scale;
            } else {
                whole = whole * 10 + (c - '0');
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else {
            break;
        }
    }
    return whole + fraction;
}

bool IsConsideredReport(std::string_view information) noexcept {
    if (information.empty()) return false;
    switch (information.front()) {
    case '!':
    case '=':
    case '$':
    case '_':
    case '`':
    case '\'':
        return true;
    default:
        return false;
    }
}

}  // namespace logpellmark
