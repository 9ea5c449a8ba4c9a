// Counting the records copied per station, and laying the counts out as a table.
#include "station_stats.h"

#include <algorithm>

#include "record_time.h"

namespace logpellmark {

namespace {

void Widen(std::optional<std::int64_t>& first, std::optional<std::int64_t>& last,
           std::optional<std::int64_t> time) {
    if (!time) return;
    if (!first || *time < *first) first = time;
    if (!last || *time > *last) last = time;
}

std::string Padded(std::string text, std::size_t width, bool right) {
    if (text.size() >= width) return text;
    const std::string pad(width - text.size(), ' ');
    return right ? pad + text : text + pad;
}

std::string TimeCell(const std::optional<std::int64_t>& time) {
    return time ? IsoUtcTime(*time) : std::string("-");
}

}  // namespace

void StationStats::Add(const ChosenRecord& record) {
    const std::string name(record.station);
    auto [at, added] = index_.try_emplace(name, stations_.size());
    if (added) {
        stations_.emplace_back();
        stations_.back().name = name;
    }
    Station& station = stations_[at->second];
    ++station.records;
    if (record.report != nullptr && record.report->kind == AprsReport::Kind::Position) {
        ++station.positions;
    }
    Widen(station.first, station.last, UtcSecondsOfHeader(record.header, logClock_));
}

std::string StationStats::Table() const {
    Station total;
    total.name = "total";
    std::size_t nameWidth = std::string_view("station").size();
    for (const Station& station : stations_) {
        nameWidth = std::max(nameWidth, station.name.size());
        total.records += station.records;
        total.positions += station.positions;
        Widen(total.first, total.last, station.first);
        Widen(total.first, total.last, station.last);
    }
    constexpr std::size_t kCount = 9;
    constexpr std::size_t kTime = 20;
    const auto line = [&](const std::string& name, const std::string& records,
                          const std::string& first, const std::string& last,
                          const std::string& positions) {
        return Padded(name, nameWidth, false) + " " + Padded(records, kCount, true) + "  " +
               Padded(first, kTime, false) + "  " + Padded(last, kTime, false) + " " +
               Padded(positions, kCount + 1, true) + "\n";
    };
    const auto row = [&](const Station& station) {
        return line(station.name, std::to_string(station.records), TimeCell(station.first),
                    TimeCell(station.last), std::to_string(station.positions));
    };
    std::string table = line("station", "records", "first", "last", "positions");
    for (const Station& station : stations_) table += row(station);
    table += row(total);
    return table;
}

}  // namespace logpellmark
