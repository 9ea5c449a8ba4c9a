// The chosen positions, held by station until the extract's end, for the formats that group
// them by station (GPX, KML).
//
// What a held position costs: 32 bytes. Latitude and longitude are whole micro-degrees (int32
// each, at most 6 cm off), the altitude a float (NaN for none), the UTC time int64 seconds
// (kNoTime for none), the speed in tenths of km/h and the course in tenths of a degree (uint16
// each, kNoValue for none), the index of its comment (uint32), and a uint32 index to the
// station's next position, so that one sequence serves all stations. Positions lie in chunks of
// kChunkPositions (128 KiB) allocated one at a time: growing never copies them or holds twice
// their memory. Each text of a comment is kept once, however many positions of however many
// stations carry it (trackers send the same few texts again and again): its bytes in blocks,
// 12 bytes to find them and an entry of a table to find it by its text (about 50 bytes). A
// station's call is kept once, with the index of its first and last position and its last
// comment; a station costs about 100 bytes (the README gives the figures measured).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "record_writer.h"
#include "time_zone.h"

namespace logpellmark {

class PositionStore {
public:
    static constexpr std::int64_t kNoTime = INT64_MIN;
    static constexpr std::uint32_t kNone = UINT32_MAX;
    static constexpr std::uint16_t kNoValue = UINT16_MAX;
    static constexpr std::size_t kChunkPositions = 4096;

    struct Position {
        std::int64_t utcSeconds;
        std::int32_t latitudeE6;
        std::int32_t longitudeE6;
        float altitudeM;
        std::uint32_t next;
        std::uint32_t comment;         // kNone for none
        std::uint16_t speedDeciKmh;    // kNoValue for none
        std::uint16_t courseDeciDeg;   // kNoValue for none
    };

    // What a report tells besides where and when.
    struct Details {
        std::optional<double> speedKmh;
        std::optional<double> courseDeg;
        std::string_view comment;  // the log's bytes
    };

    struct Station {
        const std::string* call;
        std::uint32_t first = kNone;
        std::uint32_t last = kNone;
        std::uint32_t count = 0;
        std::uint32_t lastComment = kNone;
    };

    // Makes the station known, so that it keeps its place in the order stations first appear
    // in, whether or not a position of its own comes later.
    void NoteStation(std::string_view call);
    // Holds a position of the station; one with a latitude or longitude out of range (or not a
    // number) is not held. Returns whether it was. Throws Failure 7 (out of memory) past
    // 2^32 - 1 positions, and std::bad_alloc as allocation does.
    bool Add(std::string_view call, double latitude, double longitude,
             std::optional<double> altitudeM, std::optional<std::int64_t> utcSeconds,
             const Details& details = {});

    // Holds the record's position (a report of Kind::Position) with its UTC time read on the
    // log's clock, or only notes its station. Throws as Add does.
    void AddRecord(const ChosenRecord& record, const TimeZone& logClock);

    // The stations in the order they first appeared, with and without positions.
    const std::vector<Station>& Stations() const noexcept { return stations_; }
    const Position& At(std::uint32_t index) const noexcept {
        return chunks_[index / kChunkPositions][index % kChunkPositions];
    }

    // The comment of a position, as the log's bytes; empty for none.
    std::string_view Comment(std::uint32_t index) const noexcept;
    // How many texts of comments are held: their indexes run from 0 up to this.
    std::uint32_t CommentCount() const noexcept {
        return static_cast<std::uint32_t>(comments_.size());
    }
    // The speed and course held, or none.
    static std::optional<double> SpeedKmh(const Position& position) noexcept;
    static std::optional<double> CourseDeg(const Position& position) noexcept;

    // Calls `visit` with each of the station's positions in the order they were added.
    template <typename Visit>
    void ForEachPosition(const Station& station, Visit&& visit) const {
        for (std::uint32_t at = station.first; at != kNone; at = At(at).next) visit(At(at));
    }

private:
    // A text's bytes mixed a word at a time: calls and comments are short, and looked up once
    // a record.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept;
    };

    Station& StationOf(std::string_view call);
    std::uint32_t KeepComment(Station& station, std::string_view comment);

    struct CommentPlace {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t length;
    };

    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> indexOfCall_;
    std::vector<Station> stations_;
    std::vector<std::unique_ptr<Position[]>> chunks_;
    std::vector<CommentPlace> comments_;
    // Blocks are reserved whole and never grow past that, so views into them stay valid.
    std::vector<std::string> commentBlocks_;
    std::unordered_map<std::string_view, std::uint32_t, TextHash> indexOfComment_;
    std::uint32_t size_ = 0;
    // Records of one station often follow each other: the last one found is looked at first.
    std::uint32_t lastStation_ = kNone;
};

static_assert(sizeof(PositionStore::Position) == 32);

}  // namespace logpellmark
