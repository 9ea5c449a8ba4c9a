// Decodes the position, motion and altitude of an APRS report: the plain and compressed
// positions, Mic-E, the GPS receiver's NMEA sentences, and positionless weather.
#include "aprs_position.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace logpellmark {
namespace {

constexpr double kKmhPerKnot = 1.852;
constexpr double kMetresPerFoot = 0.3048;

using Kind = AprsReport::Kind;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitOf(char c) { return c - '0'; }

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// A base-91 digit is one of the 91 printable bytes from '!' to '{'.
bool IsBase91(char c) { return Byte(c) >= 33 && Byte(c) <= 123; }

std::int64_t Base91(std::string_view digits) {
    std::int64_t value = 0;
    for (const char c : digits) value = value * 91 + (Byte(c) - 33);
    return value;
}

bool AllBase91(std::string_view digits) {
    for (const char c : digits) {
        if (!IsBase91(c)) return false;
    }
    return true;
}

bool IsSymbolCode(char c) { return Byte(c) >= '!' && Byte(c) <= '~'; }

// The primary table, the alternate table, or an overlay on the alternate one.
bool IsPlainSymbolTable(char c) { return c == '/' || c == '\\' || IsDigit(c) || IsUpper(c); }

// A report that should carry a position but does not: no data, the comment an empty view at the
// end of the information, so that it still lies within it.
AprsReport Undecodable(std::string_view information) {
    AprsReport report;
    report.kind = Kind::Undecodable;
    report.comment = information.substr(information.size());
    return report;
}

// ---- Angles in degrees and minutes --------------------------------------------------------

// The minutes of an angle as its four digits (tens, units, tenths, hundredths of a minute); a
// report may blank out the last few from the right (position ambiguity).
struct MinuteDigits {
    std::array<int, 4> digits{};
    int blanked = 0;
};

// The minutes in hundredths, the centre of the area that `ambiguity` blanked digits leave.
int CentreHundredths(const MinuteDigits& minutes, int ambiguity) {
    static constexpr int kPlace[4] = {1000, 100, 10, 1};
    if (ambiguity >= 4) return 3000;
    int hundredths = 0;
    for (int i = 0; i < 4 - ambiguity; ++i) hundredths += minutes.digits[i] * kPlace[i];
    if (ambiguity > 0) hundredths += kPlace[4 - ambiguity] * 5;
    return hundredths;
}

// Reads four minute characters, each a digit or, from the right, a space. Fails on any other
// byte or a digit after a space.
bool ReadMinuteDigits(const std::array<char, 4>& text, MinuteDigits& minutes) {
    minutes.blanked = 0;
    for (int i = 0; i < 4; ++i) {
        if (text[i] == ' ') {
            ++minutes.blanked;
        } else if (IsDigit(text[i]) && minutes.blanked == 0) {
            minutes.digits[i] = DigitOf(text[i]);
        } else {
            return false;
        }
    }
    return true;
}

// Degrees and minutes to signed decimal degrees; none past `limit` degrees or with 60 minutes
// or more in the digits that are read.
std::optional<double> Degrees(int degrees, const MinuteDigits& minutes, int ambiguity,
                              int limit, bool negative) {
    if (ambiguity < 4 && minutes.digits[0] > 5) return std::nullopt;
    const int hundredths = degrees * 6000 + CentreHundredths(minutes, ambiguity);
    if (hundredths > limit * 6000) return std::nullopt;
    const double value = hundredths / 6000.0;
    return negative ? -value : value;
}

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

// ---- Data in the comment ------------------------------------------------------------------

// The first well-formed "/A=NNNNNN" (feet, six digits or "-" and five) in the text, in metres.
std::optional<double> AltitudeInComment(std::string_view text) {
    for (std::size_t at = text.find("/A="); at != std::string_view::npos;
         at = text.find("/A=", at + 1)) {
        const std::string_view field = text.substr(at + 3, 6);
        if (field.size() < 6) return std::nullopt;
        const bool negative = field[0] == '-';
        int feet = 0;
        bool wellFormed = true;
        for (std::size_t i = negative ? 1 : 0; i < field.size() && wellFormed; ++i) {
            wellFormed = IsDigit(field[i]);
            feet = feet * 10 + DigitOf(field[i]);
        }
        if (wellFormed) return (negative ? -feet : feet) * kMetresPerFoot;
    }
    return std::nullopt;
}

// Three digits, or "..." or three spaces for a value not known.
enum class Triple { Value, Unknown, NotOne };

Triple ReadTriple(std::string_view text, int& value) {
    if (text == "..." || text == "   ") return Triple::Unknown;
    value = 0;
    for (const char c : text) {
        if (!IsDigit(c)) return Triple::NotOne;
        value = value * 10 + DigitOf(c);
    }
    return Triple::Value;
}

// The course/speed data extension "CCC/SSS" at the front of `text`: degrees (000 for a course not
// known, 360 for north) and knots. Leaves the text as it is when it does not start with one;
// fails on a course past 360.
bool TakeCourseSpeed(std::string_view& text, AprsReport& report) {
    if (text.size() < 7 || text[3] != '/') return true;
    int course = 0;
    int speed = 0;
    const Triple courseRead = ReadTriple(text.substr(0, 3), course);
    const Triple speedRead = ReadTriple(text.substr(4, 3), speed);
    if (courseRead == Triple::NotOne || speedRead == Triple::NotOne) return true;
    if (courseRead == Triple::Value) {
        if (course > 360) return false;
        if (course != 0) report.courseDeg = course;
    }
    if (speedRead == Triple::Value) report.speedKmh = speed * kKmhPerKnot;
    text.remove_prefix(7);
    return true;
}

// ---- "!" and "=": positions without a time stamp ------------------------------------------

// "DDMM.hhN" table "DDDMM.hhW" code, then an optional course/speed and the comment. The
// longitude takes the latitude's ambiguity; its own blanks may not go further.
AprsReport DecodePlain(std::string_view information) {
    const std::string_view body = information.substr(1);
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
    const std::optional<double> north = Degrees(latitude->degrees, latitude->minutes, ambiguity,
                                                90, latitude->hemisphere == 'S');
    const std::optional<double> east = Degrees(longitude->degrees, longitude->minutes, ambiguity,
                                               180, longitude->hemisphere == 'W');
    if (!north || !east) return Undecodable(information);

    AprsReport report;
    report.kind = Kind::Position;
    report.position = {*north, *east};
    report.symbolTable = table;
    report.symbolCode = code;
    std::string_view rest = body.substr(19);
    // A weather station ("_") writes the wind's direction and speed where others write their own.
    if (code != '_' && !TakeCourseSpeed(rest, report)) return Undecodable(information);
    report.comment = rest;
    report.altitudeM = AltitudeInComment(rest);
    return report;
}

// Table, four base-91 digits of latitude, four of longitude, code, then c, s and the
// compression type T. The table is "/", "\", a capital overlay, or "a"-"j" for the digits.
AprsReport DecodeCompressed(std::string_view information) {
    const std::string_view body = information.substr(1);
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
    report.kind = Kind::Position;
    report.position = {90.0 - static_cast<double>(southward) / 380926.0,
                       -180.0 + static_cast<double>(eastward) / 190463.0};
    report.symbolTable = table;
    report.symbolCode = code;
    report.comment = body.substr(13);

    const char c = body[10];
    const char s = body[11];
    const char type = body[12];
    if (c != ' ') {  // a blank c: nothing in c, s and T
        if (!IsBase91(c) || !IsBase91(s) || !IsBase91(type)) return Undecodable(information);
        const bool fromGga = (((Byte(type) - 33) >> 3) & 3) == 2;
        if (c == '{') {
            // The radio range the station worked out: not this report's concern.
        } else if (fromGga) {
            const double feet = std::pow(1.002, static_cast<double>(Base91(body.substr(10, 2))));
            report.altitudeM = feet * kMetresPerFoot;
        } else if (code != '_') {
            // Courses come in steps of 4 degrees, 0 for one not known; speed is 1.08^s - 1 knots.
            const int course = (Byte(c) - 33) * 4;
            if (course != 0) report.courseDeg = course;
            report.speedKmh = (std::pow(1.08, Byte(s) - 33) - 1.0) * kKmhPerKnot;
        }
    }
    if (!report.altitudeM) report.altitudeM = AltitudeInComment(report.comment);
    return report;
}

// A plain position starts with a digit of latitude, which no compressed table is.
AprsReport DecodePositionWithoutTime(std::string_view information) {
    if (information.size() > 1 && IsDigit(information[1])) return DecodePlain(information);
    return DecodeCompressed(information);
}

// ---- Mic-E ----------------------------------------------------------------------------------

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

// The altitude field "xxx}" (base 91, metres above -10000) at `at` in the text, when there.
std::optional<double> MicEAltitudeAt(std::string_view text, std::size_t at) {
    if (text.size() < at + 4 || text[at + 3] != '}' || !AllBase91(text.substr(at, 3))) {
        return std::nullopt;
    }
    return static_cast<double>(Base91(text.substr(at, 3)) - 10000);
}

// Bytes a radio puts before its status text to name its kind.
bool IsMicETypeByte(char c) { return c == '>' || c == ']' || c == '`' || c == '\''; }

// The latitude, its hemisphere, the longitude offset and its hemisphere from the destination
// (its SSID apart); the longitude, speed, course and symbol from the information's next eight
// bytes; the altitude from a "xxx}" that leads the status text.
AprsReport DecodeMicE(std::string_view destination, std::string_view information) {
    const std::string_view call = destination.substr(0, destination.find('-'));
    if (call.size() != 6 || information.size() < 9) return Undecodable(information);
    std::array<MicEChar, 6> chars;
    std::array<char, 4> minuteText{};
    for (std::size_t i = 0; i < 6; ++i) {
        const std::optional<MicEChar> read = ReadMicEChar(call[i], i < 3);
        if (!read) return Undecodable(information);
        chars[i] = *read;
        if (i >= 2) minuteText[i - 2] = read->blank ? ' ' : static_cast<char>('0' + read->digit);
    }
    MinuteDigits latitudeMinutes;
    if (chars[0].blank || chars[1].blank || !ReadMinuteDigits(minuteText, latitudeMinutes)) {
        return Undecodable(information);
    }
    const int ambiguity = latitudeMinutes.blanked;
    const bool south = !chars[3].high;
    const bool offset = chars[4].high;
    const bool west = chars[5].high;

    // Each of the next six bytes is a value plus 28; none is below 28 or past 127.
    std::array<int, 6> values{};
    for (std::size_t i = 0; i < 6; ++i) {
        const int byte = Byte(information[1 + i]);
        if (byte < 28 || byte > 127) return Undecodable(information);
        values[i] = byte - 28;
    }
    int longitudeDegrees = values[0] + (offset ? 100 : 0);
    if (longitudeDegrees >= 180 && longitudeDegrees <= 189) {
        longitudeDegrees -= 80;
    } else if (longitudeDegrees >= 190 && longitudeDegrees <= 199) {
        longitudeDegrees -= 190;
    }
    const int longitudeWholeMinutes = values[1] >= 60 ? values[1] - 60 : values[1];
    const int longitudeHundredths = values[2];
    MinuteDigits longitudeMinutes;
    longitudeMinutes.digits = {longitudeWholeMinutes / 10, longitudeWholeMinutes % 10,
                               longitudeHundredths / 10, longitudeHundredths % 10};

    const int latitudeDegrees = chars[0].digit * 10 + chars[1].digit;
    const std::optional<double> north =
        Degrees(latitudeDegrees, latitudeMinutes, ambiguity, 90, south);
    const std::optional<double> east =
        Degrees(longitudeDegrees, longitudeMinutes, ambiguity, 180, west);
    if (!north || !east) return Undecodable(information);

    // Speed: hundreds and tens in SP (80 added up to 199 knots), units in DC; course: hundreds
    // in DC (400 may be added), tens and units in SE.
    int speed = (values[3] >= 80 ? values[3] - 80 : values[3]) * 10 + values[4] / 10;
    if (speed >= 800) speed -= 800;
    int course = (values[4] % 10) * 100 + values[5];
    if (course >= 400) course -= 400;
    if (course > 360) return Undecodable(information);

    const char code = information[7];
    const char table = information[8];
    if (!IsSymbolCode(code) || !IsPlainSymbolTable(table)) return Undecodable(information);

    AprsReport report;
    report.kind = Kind::Position;
    report.position = {*north, *east};
    report.speedKmh = speed * kKmhPerKnot;
    if (course != 0) report.courseDeg = course;
    report.symbolTable = table;
    report.symbolCode = code;
    const std::string_view status = information.substr(9);
    report.comment = status;
    // A leading type byte is always taken as one: read as the altitude's first digit it would
    // put the radio hundreds of kilometres up.
    const std::size_t altitudeAt = !status.empty() && IsMicETypeByte(status[0]) ? 1 : 0;
    if (const std::optional<double> altitude = MicEAltitudeAt(status, altitudeAt)) {
        report.altitudeM = altitude;
        report.comment = status.substr(altitudeAt + 4);
    }
    return report;
}

// ---- NMEA sentences ---------------------------------------------------------------------------

constexpr std::size_t kMostNmeaFields = 20;

struct NmeaFields {
    std::array<std::string_view, kMostNmeaFields> field;
    std::size_t count = 0;
};

int HexDigit(char c) {
    if (IsDigit(c)) return DigitOf(c);
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The comma-separated fields between "$" and the checksum, which must match where there is one
// ("*hh", the exclusive-or of those bytes, ending the sentence). None for a wrong checksum or
// too many fields.
std::optional<NmeaFields> SplitNmea(std::string_view sentence) {
    const std::size_t star = sentence.find('*');
    if (star != std::string_view::npos) {
        if (sentence.size() != star + 3) return std::nullopt;
        const int high = HexDigit(sentence[star + 1]);
        const int low = HexDigit(sentence[star + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        unsigned sum = 0;
        for (std::size_t i = 0; i < star; ++i) sum ^= Byte(sentence[i]);
        if (sum != static_cast<unsigned>(high * 16 + low)) return std::nullopt;
        sentence = sentence.substr(0, star);
    }
    NmeaFields fields;
    for (std::size_t from = 0;;) {
        if (fields.count == kMostNmeaFields) return std::nullopt;
        const std::size_t comma = sentence.find(',', from);
        fields.field[fields.count++] = sentence.substr(from, comma - from);
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    return fields;
}

// A number "123" or "123.45" (with "-" in front when `signedNumber`), at most 15 digits.
std::optional<double> ReadDecimal(std::string_view text, bool signedNumber) {
    const bool negative = signedNumber && !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    std::int64_t mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    bool point = false;
    bool digitAfterPoint = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            mantissa = mantissa * 10 + DigitOf(text[i]);
            ++digits;
            if (point) {
                ++fractionDigits;
                digitAfterPoint = true;
            }
        } else if (text[i] == '.' && !point && digits > 0) {
            point = true;
        } else {
            return std::nullopt;
        }
        if (digits > 15) return std::nullopt;
    }
    if (digits == 0 || (point && !digitAfterPoint)) return std::nullopt;
    double value = static_cast<double>(mantissa);
    double scale = 1;
    for (int k = 0; k < fractionDigits; ++k) scale *= 10;
    value /= scale;
    return negative ? -value : value;
}

// "ddmm.mmmm" or "dddmm.mmmm" (the fraction optional) and its hemisphere field.
std::optional<double> ReadNmeaAngle(std::string_view text, std::size_t degreeDigits,
                                    std::string_view hemisphere, char positive, char negative,
                                    int limit) {
    if (text.size() < degreeDigits + 2 || hemisphere.size() != 1 ||
        (hemisphere[0] != positive && hemisphere[0] != negative)) {
        return std::nullopt;
    }
    int degrees = 0;
    for (std::size_t i = 0; i < degreeDigits; ++i) {
        if (!IsDigit(text[i])) return std::nullopt;
        degrees = degrees * 10 + DigitOf(text[i]);
    }
    const std::string_view minuteText = text.substr(degreeDigits);
    if (!IsDigit(minuteText[0]) || !IsDigit(minuteText[1]) ||
        (minuteText.size() > 2 && minuteText[2] != '.')) {
        return std::nullopt;
    }
    const std::optional<double> minutes = ReadDecimal(minuteText, false);
    if (!minutes || *minutes >= 60) return std::nullopt;
    const double value = degrees + *minutes / 60.0;
    if (value > limit) return std::nullopt;
    return hemisphere[0] == negative ? -value : value;
}

// A time of day "hhmmss" with an optional fraction of a second, or nothing.
bool IsNmeaTime(std::string_view text) {
    if (text.empty()) return true;
    if (text.size() < 6) return false;
    for (std::size_t i = 0; i < 6; ++i) {
        if (!IsDigit(text[i])) return false;
    }
    const int hours = DigitOf(text[0]) * 10 + DigitOf(text[1]);
    const int minutes = DigitOf(text[2]) * 10 + DigitOf(text[3]);
    const int seconds = DigitOf(text[4]) * 10 + DigitOf(text[5]);
    if (hours > 23 || minutes > 59 || seconds > 60) return false;
    if (text.size() == 6) return true;
    if (text[6] != '.' || text.size() == 7) return false;
    for (const char c : text.substr(7)) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

bool IsEmptyOrDecimal(std::string_view text) { return text.empty() || ReadDecimal(text, false); }

// A mode indicator (NMEA 2.3 on): one capital, "N" for data not valid.
bool IsValidMode(std::string_view text) {
    return text.empty() || (text.size() == 1 && IsUpper(text[0]) && text[0] != 'N');
}

// RMC: time, status, latitude, longitude, speed (knots), course, date, variation[, mode].
AprsReport DecodeRmc(const NmeaFields& f, std::string_view information) {
    if (f.count < 12 || f.count > 14 || f.field[2] != "A" || !IsNmeaTime(f.field[1])) {
        return Undecodable(information);
    }
    const std::optional<double> north = ReadNmeaAngle(f.field[3], 2, f.field[4], 'N', 'S', 90);
    const std::optional<double> east = ReadNmeaAngle(f.field[5], 3, f.field[6], 'E', 'W', 180);
    const std::string_view date = f.field[9];
    bool dateOk = date.empty() || date.size() == 6;
    for (const char c : date) dateOk = dateOk && IsDigit(c);
    if (!north || !east || !dateOk || !IsEmptyOrDecimal(f.field[7]) ||
        !IsEmptyOrDecimal(f.field[8]) || !IsEmptyOrDecimal(f.field[10]) ||
        (f.count > 12 && !IsValidMode(f.field[12]))) {
        return Undecodable(information);
    }
    AprsReport report;
    report.kind = Kind::Position;
    report.position = {*north, *east};
    if (!f.field[7].empty()) report.speedKmh = *ReadDecimal(f.field[7], false) * kKmhPerKnot;
    if (!f.field[8].empty()) {
        const double course = *ReadDecimal(f.field[8], false);
        if (course > 360) return Undecodable(information);
        report.courseDeg = course;
    }
    report.comment = information.substr(information.size());
    return report;
}

// GGA: time, latitude, longitude, fix quality (0: none), satellites, HDOP, altitude and "M",
// geoid separation and "M", age and station of the differential data.
AprsReport DecodeGga(const NmeaFields& f, std::string_view information) {
    if (f.count != 15 || !IsNmeaTime(f.field[1]) || f.field[6].size() != 1 ||
        !IsDigit(f.field[6][0]) || f.field[6] == "0") {
        return Undecodable(information);
    }
    const std::optional<double> north = ReadNmeaAngle(f.field[2], 2, f.field[3], 'N', 'S', 90);
    const std::optional<double> east = ReadNmeaAngle(f.field[4], 3, f.field[5], 'E', 'W', 180);
    const std::string_view altitude = f.field[9];
    const bool altitudeOk = altitude.empty() ? f.field[10].empty() || f.field[10] == "M"
                                             : ReadDecimal(altitude, true) && f.field[10] == "M";
    if (!north || !east || !altitudeOk || !IsEmptyOrDecimal(f.field[7]) ||
        !IsEmptyOrDecimal(f.field[8])) {
        return Undecodable(information);
    }
    AprsReport report;
    report.kind = Kind::Position;
    report.position = {*north, *east};
    if (!altitude.empty()) report.altitudeM = ReadDecimal(altitude, true);
    report.comment = information.substr(information.size());
    return report;
}

// GLL: latitude, longitude, then (NMEA 2.0 on) time and status, and (2.3 on) a mode.
AprsReport DecodeGll(const NmeaFields& f, std::string_view information) {
    if (f.count != 5 && f.count != 7 && f.count != 8) return Undecodable(information);
    if (f.count >= 7 && (f.field[6] != "A" || !IsNmeaTime(f.field[5]))) {
        return Undecodable(information);
    }
    if (f.count == 8 && !IsValidMode(f.field[7])) return Undecodable(information);
    const std::optional<double> north = ReadNmeaAngle(f.field[1], 2, f.field[2], 'N', 'S', 90);
    const std::optional<double> east = ReadNmeaAngle(f.field[3], 3, f.field[4], 'E', 'W', 180);
    if (!north || !east) return Undecodable(information);
    AprsReport report;
    report.kind = Kind::Position;
    report.position = {*north, *east};
    report.comment = information.substr(information.size());
    return report;
}

// "$GPRMC", "$GPGGA" and "$GPGLL" (or from a receiver of several systems, "$GN…"); no other
// sentence carries a position the extract reads.
AprsReport DecodeNmea(std::string_view information) {
    const std::optional<NmeaFields> fields = SplitNmea(information.substr(1));
    if (!fields) return Undecodable(information);
    const std::string_view name = fields->field[0];
    if (name.size() != 5 || (!name.starts_with("GP") && !name.starts_with("GN"))) {
        return Undecodable(information);
    }
    const std::string_view type = name.substr(2);
    if (type == "RMC") return DecodeRmc(*fields, information);
    if (type == "GGA") return DecodeGga(*fields, information);
    if (type == "GLL") return DecodeGll(*fields, information);
    return Undecodable(information);
}

// ---- "_": weather without a position ----------------------------------------------------------

// "_MMDDHHMM" and the weather data after it.
AprsReport DecodePositionlessWeather(std::string_view information) {
    if (information.size() < 9) return Undecodable(information);
    int stamp[4] = {};
    for (std::size_t i = 0; i < 8; ++i) {
        if (!IsDigit(information[1 + i])) return Undecodable(information);
        stamp[i / 2] = stamp[i / 2] * 10 + DigitOf(information[1 + i]);
    }
    if (stamp[0] < 1 || stamp[0] > 12 || stamp[1] < 1 || stamp[1] > 31 || stamp[2] > 23 ||
        stamp[3] > 59) {
        return Undecodable(information);
    }
    AprsReport report;
    report.kind = Kind::NoPosition;
    report.comment = information.substr(9);
    return report;
}

}  // namespace

AprsReport DecodeAprsReport(std::string_view destination, std::string_view information) noexcept {
    if (information.empty()) return Undecodable(information);
    switch (information[0]) {
        case '!':
        case '=':
            return DecodePositionWithoutTime(information);
        case '`':
        case '\'':
            return DecodeMicE(destination, information);
        case '$':
            return DecodeNmea(information);
        case '_':
            return DecodePositionlessWeather(information);
        default:
            return Undecodable(information);
    }
}

}  // namespace logpellmark
