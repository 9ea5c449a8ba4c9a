// Reads the position, speed, course and altitude out of an APRS report of the kinds the
// extract keeps: plain and compressed positions, Mic-E, NMEA sentences and positionless weather.
#pragma once

#include <optional>
#include <string_view>

namespace logpellmark {

// A position on the map, north and east positive, in decimal degrees.
struct AprsPosition {
    double latitude = 0;
    double longitude = 0;
};

struct AprsReport {
    enum class Kind {
        Position,    // a position was read (in `position`)
        NoPosition,  // a report that carries none by its kind: positionless weather ("_")
        Undecodable  // a report that should carry one, but it could not be read
    };
    Kind kind = Kind::Undecodable;
    // With position ambiguity, the centre of the area the report leaves open.
    AprsPosition position;
    // Each only when the report gives it; an undecodable report gives none. APRS's own formats
    // write course 0 for one not known (none here) and 360 for north; an NMEA course is kept as
    // the receiver gives it. A weather station's wind is not its speed and course.
    std::optional<double> speedKmh;
    std::optional<double> courseDeg;  // degrees clockwise from north
    std::optional<double> altitudeM;  // above sea level
    // The symbol's table and code characters; '\0' when the report has none (NMEA, weather). A
    // compressed position's overlay "a"-"j" is given as its digit.
    char symbolTable = '\0';
    char symbolCode = '\0';
    // The free text after the position and its data extension; a view into the information,
    // always running to its end. Plain: after the symbol code and a course/speed "CCC/SSS" ("/A="
    // altitude stays in it). Compressed: after the 13 bytes. Mic-E: after the symbol table, less
    // a leading altitude "xxx}" and the type byte before it. Weather: after the time "MDHM".
    // NMEA and undecodable reports: empty, at the information's end.
    std::string_view comment;
};

// Decodes one report: `information` is the information line (its first byte the report
// kind), `destination` the destination call of the header's route (Mic-E carries the latitude
// there). Never guesses: a malformed or invalid report (a position off the globe, a wrong
// NMEA checksum, a fix the receiver marks invalid) is Undecodable. Reads nothing outside the
// two views; never allocates or throws.
AprsReport DecodeAprsReport(std::string_view destination, std::string_view information) noexcept;

}  // namespace logpellmark
