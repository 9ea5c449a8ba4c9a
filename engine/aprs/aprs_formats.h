// The decoders of the APRS position formats, each in a file of its own; DecodeAprsReport picks
// one by the report's kind. Each returns an undecodable report (see aprs_fields.h) when the
// position cannot be read, and reads nothing outside its views.
#pragma once

#include <string_view>

#include "aprs_position.h"

namespace logpellmark::aprs {

// "DDMM.hhN" table "DDDMM.hhW" code, then the course/speed extension and the comment. `body` is
// the information from the latitude on (after the kind and any time stamp).
AprsReport DecodePlainPosition(std::string_view body, std::string_view information);

// Table, four base-91 bytes of latitude and four of longitude, code, "csT", then the comment.
// `body` is the information from the table on.
AprsReport DecodeCompressedPosition(std::string_view body, std::string_view information);

// "`" and "'": the latitude in the destination call, the rest in the information.
AprsReport DecodeMicE(std::string_view destination, std::string_view information);

// "$": an RMC, GGA or GLL sentence of a GPS receiver.
AprsReport DecodeNmea(std::string_view information);

}  // namespace logpellmark::aprs
