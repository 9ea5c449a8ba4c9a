// NMEA sentences of a GPS receiver sent as APRS reports ("$"): RMC, GGA and GLL, their checksum
// checked where present.
#include <array>
#include <cstdint>

#include "aprs_fields.h"
#include "aprs_formats.h"

namespace logpellmark::aprs {
namespace {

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

// RMC: time, status, latitude, longitude, speed (knots), course, date, variation[, mode]. A
// speed or course that cannot be read, or a course past 360, is none; the position stays.
AprsReport DecodeRmc(const NmeaFields& f, std::string_view information) {
    if (f.count < 12 || f.count > 14 || f.field[2] != "A" || !IsNmeaTime(f.field[1])) {
        return Undecodable(information);
    }
    const std::optional<double> north = ReadNmeaAngle(f.field[3], 2, f.field[4], 'N', 'S', 90);
    const std::optional<double> east = ReadNmeaAngle(f.field[5], 3, f.field[6], 'E', 'W', 180);
    const std::string_view date = f.field[9];
    bool dateOk = date.empty() || date.size() == 6;
    for (const char c : date) dateOk = dateOk && IsDigit(c);
    if (!north || !east || !dateOk || !IsEmptyOrDecimal(f.field[10]) ||
        (f.count > 12 && !IsValidMode(f.field[12]))) {
        return Undecodable(information);
    }
    AprsReport report;
    report.kind = AprsReport::Kind::Position;
    report.position = {*north, *east};
    if (const std::optional<double> knots = ReadDecimal(f.field[7], false)) {
        report.speedKmh = *knots * kKmhPerKnot;
    }
    const std::optional<double> course = ReadDecimal(f.field[8], false);
    if (course && *course <= 360) report.courseDeg = course;
    report.comment = information.substr(information.size());
    return report;
}

// GGA: time, latitude, longitude, fix quality (0: none), satellites, HDOP, altitude and "M",
// geoid separation and "M", age and station of the differential data. An altitude that cannot
// be read, or not in metres, is none; the position stays.
AprsReport DecodeGga(const NmeaFields& f, std::string_view information) {
    if (f.count != 15 || !IsNmeaTime(f.field[1]) || f.field[6].size() != 1 ||
        !IsDigit(f.field[6][0]) || f.field[6] == "0") {
        return Undecodable(information);
    }
    const std::optional<double> north = ReadNmeaAngle(f.field[2], 2, f.field[3], 'N', 'S', 90);
    const std::optional<double> east = ReadNmeaAngle(f.field[4], 3, f.field[5], 'E', 'W', 180);
    if (!north || !east || !IsEmptyOrDecimal(f.field[7]) || !IsEmptyOrDecimal(f.field[8])) {
        return Undecodable(information);
    }
    AprsReport report;
    report.kind = AprsReport::Kind::Position;
    report.position = {*north, *east};
    if (f.field[10] == "M") report.altitudeM = ReadDecimal(f.field[9], true);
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
    report.kind = AprsReport::Kind::Position;
    report.position = {*north, *east};
    report.comment = information.substr(information.size());
    return report;
}

}  // namespace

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

}  // namespace logpellmark::aprs
