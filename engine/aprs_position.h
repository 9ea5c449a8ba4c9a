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
    AprsPosition position;
    std::optional<double> speedKmh;
    std::optional<double> courseDeg;
    std::optional<double> altitudeM;
    // The symbol's table and code characters; '\0' when the report has none.
    char symbolTable = '\0';
    char symbolCode = '\0';
    // The free text after the position and its data extension; a view into the information.
    std::string_view comment;
};

// Decodes one report: `information` is the information line (its first byte the report
// kind), `destination` the destination call of the header's route (Mic-E carries the latitude
// there). Reads nothing outside the two views; never throws.
AprsReport DecodeAprsReport(std::string_view destination, std::string_view information) noexcept;

}  // namespace logpellmark
