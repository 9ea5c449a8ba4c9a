// The system's zone files (TZif, RFC 8536), as Linux keeps them under /usr/share/zoneinfo.
#pragma once

#include <optional>
#include <string_view>

#include "time_zone.h"

namespace logpellmark {

// The zone of a zone file's bytes (versions 1 to 4); none when they are not one. Leap seconds,
// where a file lists them, are not counted: the log's clock has none.
std::optional<TimeZone> TimeZoneOfZoneFile(std::string_view bytes);

}  // namespace logpellmark
