// Telling a record heard twice within the window from one heard anew.
#include "duplicate_filter.h"

#include <algorithm>

namespace logpellmark {

bool DuplicateFilter::IsRepeat(std::string_view station, std::string_view destination,
                               std::string_view information, std::optional<std::int64_t> time) {
    if (!time) return false;
    std::vector<Heard>& heard = heard_[std::string(station)];
    // Records too old to be repeated again; the log runs forward, mostly.
    const auto stale = std::find_if(heard.begin(), heard.end(), [&](const Heard& h) {
        return h.time >= *time - seconds_;
    });
    heard.erase(heard.begin(), stale);
    const auto same = [&](const Heard& h) {
        return (h.time > *time ? h.time - *time : *time - h.time) <= seconds_ &&
               h.packet.size() == destination.size() + 1 + information.size() &&
               h.packet.compare(0, destination.size(), destination) == 0 &&
               h.packet[destination.size()] == '\n' &&
               h.packet.compare(destination.size() + 1, std::string::npos, information) == 0;
    };
    if (std::any_of(heard.begin(), heard.end(), same)) return true;
    std::string packet(destination);
    packet += '\n';
    packet += information;
    heard.push_back({*time, std::move(packet)});
    return false;
}

}  // namespace logpellmark
