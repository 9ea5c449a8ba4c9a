// Positions held by station across chunks: each station's own in log order, stations in the
// order they first appeared.
#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
}  // namespace logpellmark
