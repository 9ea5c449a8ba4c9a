// Positions held by station across chunks: each station's own in log order, stations in the
// order they first appeared.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <limits>
#include <string>
#include <vector>

#include "position_store.h"

namespace logpellmark {
namespace {

struct Held {
    std::int32_t latitudeE6;
    std::int32_t longitudeE6;
    bool hasAltitude;
    std::int64_t utcSeconds;
    bool operator==(const Held&) const = default;
};

std::vector<Held> HeldOf(const PositionStore& store, const PositionStore::Station& station) {
    std::vector<Held> held;
    store.ForEachPosition(station, [&](const PositionStore::Position& position) {
        held.push_back({position.latitudeE6, position.longitudeE6,
                        !std::isnan(position.altitudeM), position.utcSeconds});
    });
    return held;
}

// Three stations taking turns over more than two chunks, one of them known before its first
// position: each gets back exactly its own positions, in order.
TEST(PositionStore, KeepsEachStationsPositionsInOrderAcrossChunks) {
    PositionStore store;
    const std::string calls[] = {"G4ABC", "K1ABC-9", "DL1XYZ"};
    store.NoteStation("DL1XYZ");
    std::vector<Held> expected[3];
    const int count = static_cast<int>(PositionStore::kChunkPositions) * 2 + 7;
    for (int i = 0; i < count; ++i) {
        // Runs of one station, then turns, so that both the last-station shortcut and the
        // look-up are taken.
        const int station = (i / 5) % 3;
        const double latitude = -89.5 + i * 0.001;
        const std::optional<double> altitude =
            i % 2 == 0 ? std::optional<double>(i) : std::nullopt;
        const std::optional<std::int64_t> time =
            i % 3 == 0 ? std::nullopt : std::optional<std::int64_t>(i * 60);
        const double longitude = -179.0 + i * 0.01;
        ASSERT_TRUE(store.Add(calls[station], latitude, longitude, altitude, time));
        expected[station].push_back({static_cast<std::int32_t>(std::lround(latitude * 1e6)),
                                     static_cast<std::int32_t>(std::lround(longitude * 1e6)),
                                     altitude.has_value(), time ? *time : PositionStore::kNoTime});
    }
    const auto& stations = store.Stations();
    ASSERT_EQ(stations.size(), 3u);
    const std::string order[] = {"DL1XYZ", "G4ABC", "K1ABC-9"};
    for (std::size_t s = 0; s < 3; ++s) {
        EXPECT_EQ(*stations[s].call, order[s]);
        const std::size_t which = order[s] == "G4ABC" ? 0 : order[s] == "K1ABC-9" ? 1 : 2;
        EXPECT_EQ(stations[s].count, expected[which].size());
        EXPECT_TRUE(HeldOf(store, stations[s]) == expected[which]) << order[s];
    }
}

TEST(PositionStore, HoldsNoPositionOffTheMap) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double latitude;
        double longitude;
        bool held;
    } cases[] = {
        {"the corners", -90, 180, true},
        {"the other corners", 90, -180, true},
        {"latitude past a pole", 90.000001, 0, false},
        {"longitude past the antimeridian", 0, -180.000001, false},
        {"latitude not a number", nan, 0, false},
        {"longitude not a number", 0, nan, false},
    };
    for (const auto& c : cases) {
        PositionStore store;
        EXPECT_EQ(store.Add("W1AW", c.latitude, c.longitude, std::nullopt, std::nullopt), c.held)
            << c.name;
        ASSERT_EQ(store.Stations().size(), 1u) << c.name;
        EXPECT_EQ(store.Stations()[0].count, c.held ? 1u : 0u) << c.name;
    }
}

TEST(PositionStore, HoldsAnAltitudeTooLargeForAFloatAsNone) {
    PositionStore store;
    store.Add("W1AW", 1, 2, 1e300, 0);
    store.Add("W1AW", 1, 2, 8848.86, 0);
    const auto held = HeldOf(store, store.Stations()[0]);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_FALSE(held[0].hasAltitude);
    EXPECT_TRUE(held[1].hasAltitude);
    EXPECT_FLOAT_EQ(store.At(store.Stations()[0].last).altitudeM, 8848.86f);
}

// Calls that share their first or last bytes, of every length around a word's, are stations
// of their own.
TEST(PositionStore, KeepsCallsThatDifferInOneByteApart) {
    PositionStore store;
    std::vector<std::string> calls;
    for (std::size_t length = 1; length <= 17; ++length) {
        std::string call(length, 'A');
        calls.push_back(call);
        call.front() = 'B';
        calls.push_back(call);
        call.front() = 'A';
        call.back() = 'C';
        if (length > 1) calls.push_back(call);
    }
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            store.Add(calls[i], 1, static_cast<double>(i) / 1000, std::nullopt, round);
        }
    }
    ASSERT_EQ(store.Stations().size(), calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const PositionStore::Station& station = store.Stations()[i];
        EXPECT_EQ(*station.call, calls[i]);
        EXPECT_EQ(HeldOf(store, station),
                  (std::vector<Held>{{1'000'000, static_cast<std::int32_t>(i * 1000), false, 0},
                                     {1'000'000, static_cast<std::int32_t>(i * 1000), false, 1}}))
            << calls[i];
    }
}

// Places are held in micro-degrees rounded to nearest, halves away from zero (std::lround).
TEST(PositionStore, RoundsPlacesToTheNearestMicroDegree) {
    const double values[] = {0.0000005,   -0.0000005,  0.0000015,   -0.0000025, 45.1234565,
                             -45.1234565, 89.9999995,  -89.9999995, 179.9999995, -179.9999995,
                             12.3456789,  -0.00000049, 0.00000049,  51.5,        -0.1};
    PositionStore store;
    for (const double value : values) store.Add("G4ABC", value / 2, value, std::nullopt, 0);
    std::vector<Held> expected;
    for (const double value : values) {
        expected.push_back({static_cast<std::int32_t>(std::lround(value / 2 * 1e6)),
                            static_cast<std::int32_t>(std::lround(value * 1e6)), false, 0});
    }
    EXPECT_EQ(HeldOf(store, store.Stations().front()), expected);
}

// Speed, course and comment come back as given, within what they hold; a comment repeated by a
// station is kept once, and two stations' comments stay apart across blocks.
TEST(PositionStore, KeepsSpeedCourseAndComments) {
    PositionStore store;
    using Details = PositionStore::Details;
    const std::string longComment(70 * 1024, 'x');
    const struct {
        const char* call;
        Details details;
        std::optional<double> speed;
        std::optional<double> course;
    } cases[] = {
        {"G4ABC", {18.52, 88, "Mobile"}, 18.5, 88},
        {"G4ABC", {0, 360, "Mobile"}, 0, 360},
        {"K1ABC", {6553.4, 0, "Home"}, 6553.4, 0},
        // Past what is held (6553.4 km/h), or out of range: none.
        {"G4ABC", {6553.5, 360.1, "Mobile"}, std::nullopt, std::nullopt},
        {"G4ABC", {-1, -0.5, ""}, std::nullopt, std::nullopt},
        {"K1ABC", {std::nullopt, std::nullopt, longComment}, std::nullopt, std::nullopt},
        {"G4ABC", {std::nullopt, std::nullopt, "Mobile, QRT"}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) store.Add(c.call, 1, 2, std::nullopt, 0, c.details);
    std::vector<const PositionStore::Position*> held;
    for (const auto& station : store.Stations()) {
        store.ForEachPosition(station, [&](const PositionStore::Position& p) { held.push_back(&p); });
    }
    const int order[] = {0, 1, 3, 4, 6, 2, 5};  // G4ABC's, then K1ABC's
    for (std::size_t i = 0; i < held.size(); ++i) {
        const auto& c = cases[order[i]];
        EXPECT_EQ(PositionStore::SpeedKmh(*held[i]), c.speed) << i;
        EXPECT_EQ(PositionStore::CourseDeg(*held[i]), c.course) << i;
        EXPECT_EQ(store.Comment(held[i]->comment), c.details.comment) << i;
    }
    // "Mobile" three times over is one comment, and so is a text two stations send.
    EXPECT_EQ(held[0]->comment, held[1]->comment);
    EXPECT_EQ(held[0]->comment, held[2]->comment);
    store.Add("DL1XYZ", 1, 2, std::nullopt, 0, Details{std::nullopt, std::nullopt, "Home"});
    EXPECT_EQ(store.At(store.Stations().back().last).comment, held[5]->comment);
    EXPECT_EQ(held[3]->comment, PositionStore::kNone);
}

}  // namespace
}  // namespace logpellmark
