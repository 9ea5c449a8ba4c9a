// Reads the position, speed, course and altitude out of an APRS report: positions with and
// without a time stamp (plain and compressed), Mic-E, NMEA sentences and positionless weather.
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
    // With position ambiguity, the centre of the area the report leaves open. A plain or Mic-E
    // position read to the hundredth of a minute takes the extra digits of a "!DAO!" in its
    // comment.
    AprsPosition position;
    // Each only when the report gives it and it can be read; a value that cannot be read or is
    // out of its range (a course past 360) is none, and costs nothing else. An undecodable
    // report gives none. APRS's own formats write course 0 for one not known (none here) and
    // 360 for north (a compressed position's course byte "!" is north, 360); an NMEA course is
    // kept as the receiver gives it. A weather station's wind is not its speed and course.
    std::optional<double> speedKmh;
    std::optional<double> courseDeg;  // degrees clockwise from north
    // Above sea level. A compressed position's own altitude wins over a "/A=" in its comment.
    std::optional<double> altitudeM;
    // The symbol's table and code characters; '\0' when the report has none (NMEA, weather). A
    // compressed position's overlay "a"-"j" is given as its digit.
    char symbolTable = '\0';
    char symbolCode = '\0';
    // The free text after the position and its data extension; a view into the information,
    // always running to its end, holding what was sent (a "/A=" altitude, a "!DAO!" or a Mic-E
    // altitude read from the middle of it stay in it). Plain ("!", "=", and "/", "@" after their
    // time stamp): after the symbol code and a course/speed "CCC/SSS". Compressed: after the 13
    // bytes. Mic-E: after the symbol table, less a leading altitude "xxx}" and the type byte
    // before it. Weather: after the time "MDHM". NMEA and undecodable reports: empty, at the
    // information's end.
    std::string_view comment;
};

// Decodes one report: `information` is the information line (its first byte the report
// kind), `destination` the destination call of the header's route (Mic-E carries the latitude
// there). Never guesses: a report whose position cannot be read (a malformed one, a position
// off the globe, a wrong NMEA checksum, a fix the receiver marks invalid) is Undecodable. A
// position with a time stamp ("/", "@") keeps only its position and data: the report's own
// time is not read. Reads nothing outside the two views; never allocates or throws.
AprsReport DecodeAprsReport(std::string_view destination, std::string_view information) noexcept;

}  // namespace logpellmark
