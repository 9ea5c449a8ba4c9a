// The destination and digipeater path of a header, after its station.
#include "header_route.h"

#include <functional>

namespace logpellmark {

namespace {
// What UI-View writes after the route: " <UI R Len=32>:", " <UI Len=19>:" and the like.
constexpr std::string_view kUiViewTail = " <UI";
}  // namespace

HeaderRoute RouteOfHeader(std::string_view header, std::string_view station) noexcept {
    const char* begin = header.data();
    const char* end = header.data() + header.size();
    const std::less_equal<const char*> atOrBefore;
    if (!atOrBefore(begin, station.data()) || !atOrBefore(station.data() + station.size(), end)) {
        return {};
    }
    std::size_t at = static_cast<std::size_t>(station.data() - begin) + station.size();
    // The one "*" StationOfHeader leaves out of a station heard through a digipeater.
    if (at < header.size() && header[at] == '*') ++at;
    if (at >= header.size() || header[at] != '>') return {};
    std::string_view route = header.substr(at + 1);
    if (const std::size_t tail = route.find(kUiViewTail); tail != std::string_view::npos) {
        route = route.substr(0, tail);
    } else if (!route.empty() && route.back() == ':') {
        route.remove_suffix(1);
    }
    HeaderRoute result;
    result.route = route;
    const std::size_t comma = route.find(',');
    result.destination = route.substr(0, comma);
    if (comma != std::string_view::npos) result.path = route.substr(comma + 1);
    return result;
}

}  // namespace logpellmark
