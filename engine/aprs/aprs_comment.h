// Data an APRS report carries inside its free text: a "/A=" altitude and the "!DAO!" extension
// of a position's precision.
#pragma once

#include <optional>
#include <string_view>

#include "aprs_position.h"

namespace logpellmark::aprs {

// The first well-formed "/A=NNNNNN" (feet, six digits or "-" and five) in the text, in metres.
std::optional<double> AltitudeInComment(std::string_view text);

// Adds the extra digits of the first well-formed "!DAO!" in the text to a position read to the
// hundredth of a minute, away from the equator and the prime meridian (`south` and `west` say
// the hemispheres the position was written in). "!W12!": a datum letter in capitals, then one
// more digit of the minutes for latitude and longitude; "!w\"4!": a small letter, then base-91
// digits giving 0 to 90/91 of a hundredth of a minute. A space adds nothing. The position stays
// as it was when there is none, or when the digits would take it off the globe.
void ApplyDao(std::string_view text, bool south, bool west, AprsPosition& position);

}  // namespace logpellmark::aprs
