// Plain APRS positions, "4903.50N/07201.75W>", with their course/speed extension, a "/A="
// altitude and "!DAO!" precision from the comment.
#include "aprs_comment.h"
#include "aprs_fields.h"
#include "aprs_formats.h"

namespace logpellmark::aprs {
namespace {

// One angle of a plain position, "DDMM.hhN" or "DDDMM.hhW".
struct PlainAngle {
    int degrees = 0;
    MinuteDigits minutes;
    char hemisphere = '\0';
};

std::optional<PlainAngle> ReadPlainAngle(std::string_view text, std::size_t degreeDigits) {
    PlainAngle angle;
    for (std::size_t i = 0; i < degreeDigits; ++i) {
        if (!IsDigit(text[i])) return std::nullopt;
        angle.degrees = angle.degrees * 10 + DigitOf(text[i]);
    }
    const std::string_view rest = text.substr(degreeDigits);
    if (rest[2] != '.') return std::nullopt;
    if (!ReadMinuteDigits({rest[0], rest[1], rest[3], rest[4]}, angle.minutes)) {
        return std::nullopt;
    }
    angle.hemisphere = rest[5];
    return angle;
}

// Three digits; none for "...", three spaces, or anything else.
std::optional<int> ReadTriple(std::string_view text) {
    int value = 0;
    for (const char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + DigitOf(c);
    }
    return value;
}

// The bytes a course/speed extension is written with: digits, and dots or spaces for not known.
bool IsCourseSpeedByte(char c) { return IsDigit(c) || c == '.' || c == ' '; }

// The course/speed extension "CCC/SSS" at the front of `text`, taken from it: degrees (000 for
// a course not known, 360 for north) and knots. A half that is no three digits, and a course
// past 360, is none; the other half still counts. Text of other bytes is left as it is.
void TakeCourseSpeed(std::string_view& text, AprsReport& report) {
    if (text.size() < 7 || text[3] != '/') return;
    for (const std::size_t i : {0, 1, 2, 4, 5, 6}) {
        if (!IsCourseSpeedByte(text[i])) return;
    }
    const std::optional<int> course = ReadTriple(text.substr(0, 3));
    const std::optional<int> speed = ReadTriple(text.substr(4, 3));
    if (course && *course > 0 && *course <= 360) report.courseDeg = *course;
    if (speed) report.speedKmh = *speed * kKmhPerKnot;
    text.remove_prefix(7);
}

}  // namespace

// The longitude takes the latitude's ambiguity; its own blanks may not go further.
AprsReport DecodePlainPosition(std::string_view body, std::string_view information) {
    if (body.size() < 19) return Undecodable(information);
    const std::optional<PlainAngle> latitude = ReadPlainAngle(body.substr(0, 8), 2);
    const std::optional<PlainAngle> longitude = ReadPlainAngle(body.substr(9, 9), 3);
    const char table = body[8];
    const char code = body[18];
    if (!latitude || !longitude || !IsPlainSymbolTable(table) || !IsSymbolCode(code) ||
        (latitude->hemisphere != 'N' && latitude->hemisphere != 'S') ||
        (longitude->hemisphere != 'E' && longitude->hemisphere != 'W') ||
        longitude->minutes.blanked > latitude->minutes.blanked) {
        return Undecodable(information);
    }
    const int ambiguity = latitude->minutes.blanked;
    const bool south = latitude->hemisphere == 'S';
    const bool west = longitude->hemisphere == 'W';
    const std::optional<double> north =
        Degrees(latitude->degrees, latitude->minutes, ambiguity, 90, south);
    const std::optional<double> east =
        Degrees(longitude->degrees, longitude->minutes, ambiguity, 180, west);
    if (!north || !east) return Undecodable(information);

    AprsReport report;
    report.kind = AprsReport::Kind::Position;
    report.position = {*north, *east};
    report.symbolTable = table;
    report.symbolCode = code;
    std::string_view rest = body.substr(19);
    // A weather station ("_") writes the wind's direction and speed where others write their own.
    if (code != '_') TakeCourseSpeed(rest, report);
    report.comment = rest;
    report.altitudeM = AltitudeInComment(rest);
    // Extra digits make no sense after blanked ones.
    if (ambiguity == 0) ApplyDao(rest, south, west, report.position);
    return report;
}

}  // namespace logpellmark::aprs
