// Positions by station in fixed-size chunks, linked station by station.
#include "position_store.h"

#include <cmath>
#include <limits>

#include "failure.h"
#include "record_time.h"

namespace logpellmark {

// Keeps positions of all stations in one sequence of chunks, in the order they were added, and
// links those of one station through next. A station holds the first and last index of its chain
// and a count, so appending needs no walk. AddRecord passes a record on to Add or NoteStation, and
// both go through StationOf, which finds the station or creates it. kNone stands for "no index" in
// links and in lastStation_.
PositionStore::Station& PositionStore::StationOf(std::string_view call) {
    if (lastStation_ != kNone && *stations_[lastStation_].call == call) {
        return stations_[lastStation_];
    }
    auto found = indexOfCall_.find(call);
    if (found == indexOfCall_.end()) {
        const auto index = static_cast<std::uint32_t>(stations_.size());
        found = indexOfCall_.emplace(std::string(call), index).first;
        // The map's nodes stay where they are, so the station may point at its key.
        stations_.push_back(Station{&found->first});
    }
    lastStation_ = found->second;
    return stations_[lastStation_];
}

void PositionStore::NoteStation(std::string_view call) { StationOf(call); }

bool PositionStore::Add(std::string_view call, double latitude, double longitude,
                        std::optional<double> altitudeM, std::optional<std::int64_t> utcSeconds) {
    // Looked up before the range test, so a station whose position is refused is still listed, its
    // count unchanged.
    Station& station = StationOf(call);
    // Written as "not within" so that NaN fails too.
    if (!(std::fabs(latitude) <= 90) || !(std::fabs(longitude) <= 180)) return false;
    // An index equal to kNone would read as the end of a chain, so it is never given out.
    if (size_ == kNone) throw Failure(ErrorNumber::OutOfMemory, "too many positions to hold");
    // The new chunk's numbers start uninitialised; the assignments below must fill each entry.
    if (size_ % kChunkPositions == 0) {
        chunks_.push_back(std::make_unique_for_overwrite<Position[]>(kChunkPositions));
    }
    const std::uint32_t index = size_++;
    Position& position = chunks_.back()[index % kChunkPositions];
    // Stored in millionths of a degree: 51.5 becomes 51500000, and the extreme 180 gives
    // 180000000, which fits 32 bits.
    position.latitudeE6 = static_cast<std::int32_t>(std::lround(latitude * 1e6));
    position.longitudeE6 = static_cast<std::int32_t>(std::lround(longitude * 1e6));
    position.altitudeM = altitudeM && std::fabs(*altitudeM) <= std::numeric_limits<float>::max()
                             ? static_cast<float>(*altitudeM)
                             : std::numeric_limits<float>::quiet_NaN();
    position.next = kNone;
    position.utcSeconds = utcSeconds ? *utcSeconds : kNoTime;
    if (station.last == kNone) {
        station.first = index;
    } else {
        chunks_[station.last / kChunkPositions][station.last % kChunkPositions].next = index;
    }
    station.last = index;
    ++station.count;
    return true;
}

void PositionStore::AddRecord(const ChosenRecord& record, const TimeZone& logClock) {
    const AprsReport* report = record.report;
    if (report == nullptr || report->kind != AprsReport::Kind::Position) {
        NoteStation(record.station);
        return;
    }
    Add(record.station, report->position.latitude, report->position.longitude,
        report->altitudeM, UtcSecondsOfHeader(record.header, logClock));
}

}  // namespace logpellmark
