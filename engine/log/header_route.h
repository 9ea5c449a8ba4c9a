// The route a header line names after its station: destination and digipeater path.
#pragma once

#include <string_view>

namespace logpellmark {

struct HeaderRoute {
    // The text after the station's ">" up to UI-View's " <UI" tail (or the line's end), the
    // destination up to the first ",", the path after it; views into the header.
    std::string_view route;
    std::string_view destination;
    std::string_view path;
};

// The route of a header whose station (as StationOfHeader gives it) is the view `station`
// into it.
HeaderRoute RouteOfHeader(std::string_view header, std::string_view station) noexcept;

}  // namespace logpellmark
