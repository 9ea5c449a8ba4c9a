// Compressed APRS positions: base-91 latitude and longitude, then course and speed, a GGA
// fix's altitude or the radio range in "csT".
#include <cmath>

#include "aprs_comment.h"
#include "aprs_fields.h"
#include "aprs_formats.h"

namespace logpellmark::aprs {
namespace {

// "csT": course and speed, the altitude of a GGA fix, or the radio range, as T and c say. A blank
// c says nothing. A byte that is no base-91 digit costs what it stands for only: a T that cannot
// be read names no GGA fix, an s that cannot be read no speed.
void ReadCourseSpeedOrAltitude(std::string_view cst, char code, AprsReport& report) {
    const char c = cst[0];
    const char s = cst[1];
    const char type = cst[2];
    if (c == ' ' || c == '{') return;  // '{': the radio range the station worked out
    const bool fromGga = IsBase91(type) && (((Byte(type) - 33) >> 3) & 3) == 2;
    if (fromGga) {
        if (IsBase91(c) && IsBase91(s)) {
            const double feet = std::pow(1.002, static_cast<double>(Base91(cst.substr(0, 2))));
            report.altitudeM = feet * kMetresPerFoot;
        }
        return;
    }
    // A weather station's course and speed are the wind's.
    if (code == '_' || Byte(c) < '!' || Byte(c) > 'z') return;
    // Courses come in steps of 4 degrees; c = '!' is north, 360, as no course is "not known"
    // here. Speed is 1.08^s - 1 knots.
    const int course = (Byte(c) - 33) * 4;
    report.courseDeg = course == 0 ? 360 : course;
    if (IsBase91(s)) report.speedKmh = (std::pow(1.08, Byte(s) - 33) - 1.0) * kKmhPerKnot;
}

}  // namespace

// The table is "/", "\", a capital overlay, or "a"-"j" for the digits.
AprsReport DecodeCompressedPosition(std::string_view body, std::string_view information) {
    if (body.size() < 13) return Undecodable(information);
    char table = body[0];
    if (table >= 'a' && table <= 'j') {
        table = static_cast<char>('0' + (table - 'a'));
    } else if (table != '/' && table != '\\' && !IsUpper(table)) {
        return Undecodable(information);
    }
    const std::string_view latitude = body.substr(1, 4);
    const std::string_view longitude = body.substr(5, 4);
    const char code = body[9];
    if (!AllBase91(latitude) || !AllBase91(longitude) || !IsSymbolCode(code)) {
        return Undecodable(information);
    }
    // 90 degrees take 380926 steps of latitude, 180 degrees 380926 steps of longitude.
    const std::int64_t southward = Base91(latitude);
    const std::int64_t eastward = Base91(longitude);
    if (southward > 180 * 380926LL || eastward > 360 * 190463LL) return Undecodable(information);

    AprsReport report;
    report.kind = AprsReport::Kind::Position;
    report.position = {90.0 - static_cast<double>(southward) / 380926.0,
                       -180.0 + static_cast<double>(eastward) / 190463.0};
    report.symbolTable = table;
    report.symbolCode = code;
    report.comment = body.substr(13);
    ReadCourseSpeedOrAltitude(body.substr(10, 3), code, report);
    // The altitude of the compressed form, where it gives one, wins over one in the comment.
    if (!report.altitudeM) report.altitudeM = AltitudeInComment(report.comment);
    return report;
}

}  // namespace logpellmark::aprs
