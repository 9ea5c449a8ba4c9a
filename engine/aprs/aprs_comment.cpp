// Data an APRS report carries inside its free text.
#include "aprs_comment.h"

#include <cmath>

#include "aprs_fields.h"

namespace logpellmark::aprs {

// After a malformed match the search goes on one byte further, so a bad field does not hide a good
// one: "/A=12x456 /A=001000" gives 1000 feet, 304.8 metres.
std::optional<double> AltitudeInComment(std::string_view text) {
    for (std::size_t at = text.find("/A="); at != std::string_view::npos;
         at = text.find("/A=", at + 1)) {
        const std::string_view field = text.substr(at + 3, 6);
        // A later "/A=" would have even fewer bytes behind it, so the search ends here.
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

namespace {

// The minutes one "!DAO!" character adds in the form its datum letter chose; none when the
// character does not belong to that form.
std::optional<double> DaoMinutes(char c, bool base91) {
    // A space is neither a digit nor base 91, so it must be accepted before the form is checked.
    if (c == ' ') return 0.0;
    if (!base91) return IsDigit(c) ? std::optional<double>(DigitOf(c) / 1000.0) : std::nullopt;
    return IsBase91(c) ? std::optional<double>((Byte(c) - 33) / 91.0 * 0.01) : std::nullopt;
}

struct DaoExtra {
    double latitudeMinutes = 0;
    double longitudeMinutes = 0;
};

std::optional<DaoExtra> FirstDao(std::string_view text) {
    // The bound keeps all five bytes inside the text. Moving on by one byte lets the closing "!"
    // of a rejected group open the next.
    for (std::size_t at = text.find('!'); at != std::string_view::npos && at + 4 < text.size();
         at = text.find('!', at + 1)) {
        const char datum = text[at + 1];
        if (text[at + 4] != '!' || (!IsUpper(datum) && !IsLower(datum))) continue;
        const std::optional<double> latitude = DaoMinutes(text[at + 2], IsLower(datum));
        const std::optional<double> longitude = DaoMinutes(text[at + 3], IsLower(datum));
        if (latitude && longitude) return DaoExtra{*latitude, *longitude};
    }
    return std::nullopt;
}

}  // namespace

void ApplyDao(std::string_view text, bool south, bool west, AprsPosition& position) {
    const std::optional<DaoExtra> extra = FirstDao(text);
    if (!extra) return;
    // The extra minutes lengthen the angle away from zero, so south and west subtract. The flags
    // are needed because a position of 0 cannot show its hemisphere by comparison with zero.
    const double north = position.latitude + (south ? -1 : 1) * extra->latitudeMinutes / 60;
    const double east = position.longitude + (west ? -1 : 1) * extra->longitudeMinutes / 60;
    // Both angles are checked before either is stored, so the position never changes by half.
    if (std::fabs(north) > 90 || std::fabs(east) > 180) return;
    position = {north, east};
}

}  // namespace logpellmark::aprs
