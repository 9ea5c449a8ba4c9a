// Mic-E positions ("`" and "'"): the latitude and hemispheres in the destination call; the
// longitude, speed, course and symbol in the information; an altitude "xxx}" and "!DAO!"
// precision in the status text.
#include <array>

#include "aprs_comment.h"
#include "aprs_fields.h"
#include "aprs_formats.h"

namespace logpellmark::aprs {
namespace {

// What one character of a Mic-E destination stands for: a latitude digit or a blank, and
// whether it is of the "P"-"Z" group (north, longitude offset 100, west, by place).
struct MicEChar {
    int digit = 0;
    bool blank = false;
    bool high = false;
};

// "0"-"9", "L", "P"-"Z" anywhere; "A"-"K" only in the first three places, which carry message
// bits.
std::optional<MicEChar> ReadMicEChar(char c, bool messagePlace) {
    if (IsDigit(c)) return MicEChar{DigitOf(c), false, false};
    if (c == 'L') return MicEChar{0, true, false};
    if (c >= 'P' && c <= 'Y') return MicEChar{c - 'P', false, true};
    if (c == 'Z') return MicEChar{0, true, true};
    if (messagePlace && c >= 'A' && c <= 'J') return MicEChar{c - 'A', false, false};
    if (messagePlace && c == 'K') return MicEChar{0, true, false};
    return std::nullopt;
}

// What the destination call (its SSID apart) gives.
struct MicEDestination {
    int latitudeDegrees = 0;
    MinuteDigits latitudeMinutes;
    bool south = false;
    bool longitudeOffset = false;  // 100 degrees to add
    bool west = false;
};

std::optional<MicEDestination> ReadMicEDestination(std::string_view destination) {
    const std::string_view call = destination.substr(0, destination.find('-'));
    if (call.size() != 6) return std::nullopt;
    std::array<MicEChar, 6> chars;
    std::array<char, 4> minuteText{};
    for (std::size_t i = 0; i < 6; ++i) {
        const std::optional<MicEChar> read = ReadMicEChar(call[i], i < 3);
        if (!read) return std::nullopt;
        chars[i] = *read;
        if (i >= 2) minuteText[i - 2] = read->blank ? ' ' : static_cast<char>('0' + read->digit);
    }
    MicEDestination read;
    if (chars[0].blank || chars[1].blank || !ReadMinuteDigits(minuteText, read.latitudeMinutes)) {
        return std::nullopt;
    }
    read.latitudeDegrees = chars[0].digit * 10 + chars[1].digit;
    read.south = !chars[3].high;
    read.longitudeOffset = chars[4].high;
    read.west = chars[5].high;
    return read;
}

// The first altitude field "xxx}" (base 91, metres above -10000) in the status text from `from`
// on, wherever it stands, and where its digits start.
struct MicEAltitude {
    double metres = 0;
    std::size_t at = 0;
};

std::optional<MicEAltitude> FirstMicEAltitude(std::string_view status, std::size_t from) {
    for (std::size_t brace = status.find('}', from + 3); brace != std::string_view::npos;
         brace = status.find('}', brace + 1)) {
        const std::string_view digits = status.substr(brace - 3, 3);
        if (AllBase91(digits)) {
            return MicEAltitude{static_cast<double>(Base91(digits) - 10000), brace - 3};
        }
    }
    return std::nullopt;
}

// Bytes a radio puts before its status text to name its kind.
bool IsMicETypeByte(char c) { return c == '>' || c == ']' || c == '`' || c == '\''; }

// The altitude from the status text, and the comment: the status text, less the type byte and
// the altitude where the altitude leads it. A leading type byte is always taken as one: read as
// the altitude's first digit it would put the radio hundreds of kilometres up.
void ReadMicEStatus(std::string_view status, AprsReport& report) {
    const std::size_t typeBytes = !status.empty() && IsMicETypeByte(status[0]) ? 1 : 0;
    report.comment = status;
    if (const std::optional<MicEAltitude> altitude = FirstMicEAltitude(status, typeBytes)) {
        report.altitudeM = altitude->metres;
        if (altitude->at == typeBytes) report.comment = status.substr(typeBytes + 4);
    }
}

}  // namespace

AprsReport DecodeMicE(std::string_view destination, std::string_view information) {
    const std::optional<MicEDestination> fromCall = ReadMicEDestination(destination);
    if (!fromCall || information.size() < 9) return Undecodable(information);
    // Each of the next six bytes is a value plus 28; none is below 28 or past 127.
    std::array<int, 6> values{};
    for (std::size_t i = 0; i < 6; ++i) {
        const int byte = Byte(information[1 + i]);
        if (byte < 28 || byte > 127) return Undecodable(information);
        values[i] = byte - 28;
    }
    int longitudeDegrees = values[0] + (fromCall->longitudeOffset ? 100 : 0);
    if (longitudeDegrees >= 180 && longitudeDegrees <= 189) {
        longitudeDegrees -= 80;
    } else if (longitudeDegrees >= 190 && longitudeDegrees <= 199) {
        longitudeDegrees -= 190;
    }
    const int longitudeWholeMinutes = values[1] >= 60 ? values[1] - 60 : values[1];
    MinuteDigits longitudeMinutes;
    longitudeMinutes.digits = {longitudeWholeMinutes / 10, longitudeWholeMinutes % 10,
                               values[2] / 10, values[2] % 10};
    const int ambiguity = fromCall->latitudeMinutes.blanked;
    const std::optional<double> north = Degrees(
        fromCall->latitudeDegrees, fromCall->latitudeMinutes, ambiguity, 90, fromCall->south);
    const std::optional<double> east =
        Degrees(longitudeDegrees, longitudeMinutes, ambiguity, 180, fromCall->west);
    const char code = information[7];
    const char table = information[8];
    if (!north || !east || !IsSymbolCode(code) || !IsPlainSymbolTable(table)) {
        return Undecodable(information);
    }

    AprsReport report;
    report.kind = AprsReport::Kind::Position;
    report.position = {*north, *east};
    report.symbolTable = table;
    report.symbolCode = code;
    // Speed: hundreds and tens in SP (80 added up to 199 knots), units in DC; course: hundreds
    // in DC (400 may be added), tens and units in SE. 0 is a course not known; one past 360 is
    // none.
    report.speedKmh = ((values[3] >= 80 ? values[3] - 80 : values[3]) * 10 + values[4] / 10) *
                      kKmhPerKnot;
    int course = (values[4] % 10) * 100 + values[5];
    if (course >= 400) course -= 400;
    if (course > 0 && course <= 360) report.courseDeg = course;
    ReadMicEStatus(information.substr(9), report);
    if (ambiguity == 0) ApplyDao(report.comment, fromCall->south, fromCall->west, report.position);
    return report;
}

}  // namespace logpellmark::aprs
