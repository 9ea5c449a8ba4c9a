// Positions by station in fixed-size chunks, linked station by station.
#include "position_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "failure.h"
#include "record_time.h"

namespace logpellmark {

namespace {

constexpr std::size_t kCommentBlockBytes = 64 * 1024;

// The whole number nearest to `value`, halves away from zero, as std::lround rounds; for
// values well inside the range of int32 (the caller checks), without a call into the library.
std::int32_t Rounded(double value) noexcept {
    auto whole = static_cast<std::int32_t>(value);
    // Exact: the cut-off part of a value this small is a double itself.
    const double fraction = value - whole;
    if (fraction >= 0.5) ++whole;
    if (fraction <= -0.5) --whole;
    return whole;
}

// A value in tenths, from 0 up to `most` tenths; kNoValue outside that or for none.
std::uint16_t Tenths(std::optional<double> value, double most) {
    if (!value || !(*value >= 0 && *value * 10 <= most)) return PositionStore::kNoValue;
    return static_cast<std::uint16_t>(Rounded(*value * 10));
}

std::uint64_t Mixed(std::uint64_t value) noexcept {
    value *= 0x9E3779B97F4A7C15;
    return value ^ (value >> 29);
}

std::uint64_t Word(const char* at) noexcept {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    return word;
}

std::uint64_t HalfWord(const char* at) noexcept {
    std::uint32_t half;
    std::memcpy(&half, at, 4);
    return half;
}

}  // namespace

std::size_t PositionStore::TextHash::operator()(std::string_view text) const noexcept {
    const char* at = text.data();
    std::size_t left = text.size();
    std::uint64_t hash = Mixed(left);
    if (left >= 8) {
        for (; left > 8; at += 8, left -= 8) hash = Mixed(hash ^ Word(at));
        // The last eight bytes, some of them perhaps mixed in already.
        return Mixed(hash ^ Word(text.data() + text.size() - 8));
    }
    if (left >= 4) return Mixed(hash ^ HalfWord(at) ^ (HalfWord(at + left - 4) << 32));
    std::uint64_t bytes = 0;
    for (; left > 0; ++at, --left) bytes = (bytes << 8) | static_cast<unsigned char>(*at);
    return Mixed(hash ^ bytes);
}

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

std::uint32_t PositionStore::KeepComment(Station& station, std::string_view comment) {
    if (comment.empty()) return kNone;
    // A station most often repeats its own last comment: found without hashing.
    if (station.lastComment != kNone && Comment(station.lastComment) == comment) {
        return station.lastComment;
    }
    comment = comment.substr(0, UINT32_MAX);
    if (const auto found = indexOfComment_.find(comment); found != indexOfComment_.end()) {
        station.lastComment = found->second;
        return found->second;
    }
    if (comments_.size() >= kNone) throw Failure(ErrorNumber::OutOfMemory, "too many comments");
    if (commentBlocks_.empty() ||
        commentBlocks_.back().capacity() - commentBlocks_.back().size() < comment.size()) {
        commentBlocks_.emplace_back();
        commentBlocks_.back().reserve(std::max(kCommentBlockBytes, comment.size()));
    }
    std::string& block = commentBlocks_.back();
    comments_.push_back({static_cast<std::uint32_t>(commentBlocks_.size() - 1),
                         static_cast<std::uint32_t>(block.size()),
                         static_cast<std::uint32_t>(comment.size())});
    block.append(comment);
    const auto index = static_cast<std::uint32_t>(comments_.size() - 1);
    try {
        indexOfComment_.emplace(Comment(index), index);
    } catch (...) {
        comments_.pop_back();
        block.erase(block.size() - comment.size());
        throw;
    }
    station.lastComment = index;
    return index;
}

std::string_view PositionStore::Comment(std::uint32_t index) const noexcept {
    if (index == kNone) return {};
    const CommentPlace& place = comments_[index];
    return std::string_view(commentBlocks_[place.block]).substr(place.offset, place.length);
}

std::optional<double> PositionStore::SpeedKmh(const Position& position) noexcept {
    if (position.speedDeciKmh == kNoValue) return std::nullopt;
    return position.speedDeciKmh / 10.0;
}

std::optional<double> PositionStore::CourseDeg(const Position& position) noexcept {
    if (position.courseDeciDeg == kNoValue) return std::nullopt;
    return position.courseDeciDeg / 10.0;
}

bool PositionStore::Add(std::string_view call, double latitude, double longitude,
                        std::optional<double> altitudeM, std::optional<std::int64_t> utcSeconds,
                        const Details& details) {
    Station& station = StationOf(call);
    // Written as "not within" so that NaN fails too.
    if (!(std::fabs(latitude) <= 90) || !(std::fabs(longitude) <= 180)) return false;
    if (size_ == kNone) throw Failure(ErrorNumber::OutOfMemory, "too many positions to hold");
    // Before the position is taken: a failure here leaves the store as it was.
    const std::uint32_t comment = KeepComment(station, details.comment);
    if (size_ % kChunkPositions == 0) {
        chunks_.push_back(std::make_unique_for_overwrite<Position[]>(kChunkPositions));
    }
    const std::uint32_t index = size_++;
    Position& position = chunks_.back()[index % kChunkPositions];
    position.latitudeE6 = Rounded(latitude * 1e6);
    position.longitudeE6 = Rounded(longitude * 1e6);
    position.altitudeM = altitudeM && std::fabs(*altitudeM) <= std::numeric_limits<float>::max()
                             ? static_cast<float>(*altitudeM)
                             : std::numeric_limits<float>::quiet_NaN();
    position.next = kNone;
    position.utcSeconds = utcSeconds ? *utcSeconds : kNoTime;
    position.speedDeciKmh = Tenths(details.speedKmh, kNoValue - 1);
    position.courseDeciDeg = Tenths(details.courseDeg, 3600);
    position.comment = comment;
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
        report->altitudeM, UtcSecondsOfHeader(record.header, logClock),
        Details{report->speedKmh, report->courseDeg, report->comment});
}

}  // namespace logpellmark
