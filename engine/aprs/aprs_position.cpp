// Reads an APRS report by its kind: the position reports with and without a time stamp (plain
// or compressed), Mic-E, NMEA sentences, and positionless weather.
#include "aprs_position.h"

#include "aprs_fields.h"
#include "aprs_formats.h"

namespace logpellmark {
namespace {

using aprs::Undecodable;

// A plain position starts with a digit of latitude, which no compressed table is.
AprsReport DecodePositionBody(std::string_view body, std::string_view information) {
    if (!body.empty() && aprs::IsDigit(body[0])) {
        return aprs::DecodePlainPosition(body, information);
    }
    return aprs::DecodeCompressedPosition(body, information);
}

// "/" and "@": six digits and "z" (day, hour, minute in UTC), "/" (the same in the sender's
// local time) or "h" (hour, minute, second in UTC), then the position. The time stamp is only
// checked for its form: a track keeps the time the log received the report.
AprsReport DecodePositionWithTime(std::string_view information) {
    if (information.size() < 8) return Undecodable(information);
    for (std::size_t i = 1; i <= 6; ++i) {
        if (!aprs::IsDigit(information[i])) return Undecodable(information);
    }
    const char zone = information[7];
    if (zone != 'z' && zone != '/' && zone != 'h') return Undecodable(information);
    return DecodePositionBody(information.substr(8), information);
}

// "_MMDDHHMM" and the weather data after it.
AprsReport DecodePositionlessWeather(std::string_view information) {
    if (information.size() < 9) return Undecodable(information);
    int stamp[4] = {};
    for (std::size_t i = 0; i < 8; ++i) {
        if (!aprs::IsDigit(information[1 + i])) return Undecodable(information);
        stamp[i / 2] = stamp[i / 2] * 10 + aprs::DigitOf(information[1 + i]);
    }
    if (stamp[0] < 1 || stamp[0] > 12 || stamp[1] < 1 || stamp[1] > 31 || stamp[2] > 23 ||
        stamp[3] > 59) {
        return Undecodable(information);
    }
    AprsReport report;
    report.kind = AprsReport::Kind::NoPosition;
    report.comment = information.substr(9);
    return report;
}

}  // namespace

AprsReport DecodeAprsReport(std::string_view destination, std::string_view information) noexcept {
    if (information.empty()) return Undecodable(information);
    switch (information[0]) {
        case '!':
        case '=':
            return DecodePositionBody(information.substr(1), information);
        case '/':
        case '@':
            return DecodePositionWithTime(information);
        case '`':
        case '\'':
            return aprs::DecodeMicE(destination, information);
        case '$':
            return aprs::DecodeNmea(information);
        case '_':
            return DecodePositionlessWeather(information);
        default:
            return Undecodable(information);
    }
}

}  // namespace logpellmark
