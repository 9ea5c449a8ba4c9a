// The destination and digipeater path of a header, after its station.
#include "header_route.h"

#include <cstring>
#include <functional>

namespace logpellmark {

namespace {

// What UI-View writes after the route: " <UI R Len=32>:", " <UI Len=19>:" and the like.
constexpr std::string_view kUiViewTail = " <UI";

// The first place of the tail from `from` on, or `end`: looked for at each blank.
const char* UiViewTailIn(const char* from, const char* end) noexcept {
    while (end - from >= static_cast<std::ptrdiff_t>(kUiViewTail.size())) {
        const auto* blank = static_cast<const char*>(std::memchr(from, ' ', end - from));
        if (blank == nullptr || end - blank < static_cast<std::ptrdiff_t>(kUiViewTail.size())) {
            break;
        }
        if (std::memcmp(blank, kUiViewTail.data(), kUiViewTail.size()) == 0) return blank;
        from = blank + 1;
    }
    return end;
}

}  // namespace

HeaderRoute RouteOfHeader(std::string_view header, std::string_view station) noexcept {
    const char* begin = header.data();
    const char* end = header.data() + header.size();
    const std::less_equal<const char*> atOrBefore;
    if (!atOrBefore(begin, station.data()) || !atOrBefore(station.data() + station.size(), end)) {
        return {};
    }
    const char* at = station.data() + station.size();
    // The one "*" StationOfHeader leaves out of a station heard through a digipeater.
    if (at != end && *at == '*') ++at;
    if (at == end || *at != '>') return {};
    const char* const from = at + 1;
    const char* to = UiViewTailIn(from, end);
    if (to == end && from != end && end[-1] == ':') --to;
    const auto length = static_cast<std::size_t>(to - from);
    HeaderRoute result;
    result.route = std::string_view(from, length);
    if (const auto* comma = static_cast<const char*>(std::memchr(from, ',', length))) {
        result.destination = std::string_view(from, static_cast<std::size_t>(comma - from));
        result.path = std::string_view(comma + 1, static_cast<std::size_t>(to - comma - 1));
    } else {
        result.destination = result.route;
    }
    return result;
}

}  // namespace logpellmark
