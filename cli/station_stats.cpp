// Counting the records copied per station, and laying the counts out as a table.
#include "station_stats.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "decimal_text.h"
#include "output_text.h"
#include "record_time.h"
#include "report_line.h"

namespace logpellmark {

namespace {

// Stretches the span from first to last just far enough to take in the time. A bound still unset
// takes the time as it is, and a missing time changes nothing, so records may come in any time
// order.
void Widen(std::optional<std::int64_t>& first, std::optional<std::int64_t>& last,
           std::optional<std::int64_t> time) {
    if (!time) return;
    if (!first || *time < *first) first = time;
    if (!last || *time > *last) last = time;
}

// The text made `width` characters wide with blanks, on the right or the left.
std::string Padded(std::string text, std::size_t width, bool right) {
    // Measured in characters shown, not bytes, so that multi-byte names line up. Text already too
    // wide comes back whole and pushes its row to the right instead of being cut.
    const std::size_t shown = ShownCharacters(text);
    if (shown >= width) return text;
    const std::string pad(width - shown, ' ');
    return right ? pad + text : text + pad;
}

// A station's name as the table shows it: from the air, so its control bytes in caret notation.
std::string ShownName(std::string_view name) {
    std::string shown;
    AppendVisible(shown, name);
    return shown;
}

std::string TimeCell(const std::optional<std::int64_t>& time) {
    return time ? IsoUtcTime(*time) : std::string("-");
}

std::string DecimalCell(std::optional<double> value) {
    if (!value) return "-";
    std::string text;
    AppendFixed(text, *value, 1);
    return text;
}

// The distance along the great circle between two positions, in km, on a sphere of the
// Earth's mean radius (haversine: sound for short steps as for long ones).
double GreatCircleKm(const AprsPosition& a, const AprsPosition& b) {
    constexpr double kEarthRadiusKm = 6371.0088;
    constexpr double kRadians = std::numbers::pi / 180;
    const double sinLatitude = std::sin((b.latitude - a.latitude) * kRadians / 2);
    const double sinLongitude = std::sin((b.longitude - a.longitude) * kRadians / 2);
    const double h = sinLatitude * sinLatitude + std::cos(a.latitude * kRadians) *
                                                     std::cos(b.latitude * kRadians) *
                                                     sinLongitude * sinLongitude;
    // Rounding can lift the root just above 1, where asin would give NaN, hence the min. One
    // degree of latitude on the same meridian gives h = sin²(0.5°), so the result is 2 * 6371.0088
    // * 0.00873, about 111.2 km.
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(h)));
}

// A missing value leaves the top alone, so it stays unset until some report gives a speed.
void TakeHigher(std::optional<double>& top, std::optional<double> value) {
    if (value && (!top || *value > *top)) top = value;
}

}  // namespace

void StationStats::Add(const ChosenRecord& record) {
    auto at = index_.find(record.station);
    if (at == index_.end()) {
        stations_.emplace_back();
        stations_.back().name = record.station;
        // The key is a view, so it must point at the name the deque owns, not at the record's
        // text. That is why the station is stored and named before it is indexed.
        at = index_.emplace(stations_.back().name, stations_.size() - 1).first;
    }
    Station& station = stations_[at->second];
    ++station.records;
    const AprsReport* report = record.report;
    if (report != nullptr && report->kind == AprsReport::Kind::Position) {
        ++station.positions;
        // A station's first position has nothing to be measured from, so three positions add two
        // distances. Records without a position in between leave the last one standing.
        if (station.lastPosition) {
            station.distanceKm += GreatCircleKm(*station.lastPosition, report->position);
        }
        station.lastPosition = report->position;
    }
    // Taken from a report of any kind, not just a position.
    if (report != nullptr) TakeHigher(station.topSpeedKmh, report->speedKmh);
    Widen(station.first, station.last, UtcSecondsOfHeader(record.header, logClock_));
}

void StationStats::WriteTable(const std::function<void(std::string_view)>& write) const {
    Station total;
    total.name = "total";
    std::size_t nameWidth = std::string_view("station").size();
    for (const Station& station : stations_) {
        // Measured on the name as shown, since caret notation lengthens it: the byte 0x01 takes
        // two characters, ^A. The starting width of 7, from the heading, already has room for
        // "total".
        nameWidth = std::max(nameWidth, ShownCharacters(ShownName(station.name)));
        total.records += station.records;
        total.positions += station.positions;
        total.distanceKm += station.distanceKm;
        TakeHigher(total.topSpeedKmh, station.topSpeedKmh);
        // Both ends go through Widen, so the total spans the earliest to the latest time, and
        // stations without times don't affect it.
        Widen(total.first, total.last, station.first);
        Widen(total.first, total.last, station.last);
    }
    constexpr std::size_t kCount = 9;
    constexpr std::size_t kTime = 20;
    constexpr std::size_t kDistance = 11;
    constexpr std::size_t kSpeed = 7;
    // The heading, the stations and the total all pass through here, which keeps their columns
    // aligned.
    const auto line = [&](const std::string& name, const std::string& records,
                          const std::string& first, const std::string& last,
                          const std::string& positions, const std::string& distance,
                          const std::string& speed) {
        write(Padded(name, nameWidth, false) + " " + Padded(records, kCount, true) + "  " +
              Padded(first, kTime, false) + "  " + Padded(last, kTime, false) + " " +
              Padded(positions, kCount + 1, true) + " " + Padded(distance, kDistance + 1, true) +
              " " + Padded(speed, kSpeed + 1, true) + "\n");
    };
    // The distance is a plain double and so becomes a filled optional: a station without positions
    // shows a zero distance, while one without speeds shows "-".
    const auto row = [&](const Station& station) {
        line(ShownName(station.name), std::to_string(station.records), TimeCell(station.first),
             TimeCell(station.last), std::to_string(station.positions),
             DecimalCell(station.distanceKm), DecimalCell(station.topSpeedKmh));
    };
    line("station", "records", "first", "last", "positions", "distance_km", "top_kmh");
    for (const Station& station : stations_) row(station);
    row(total);
}

}  // namespace logpellmark
