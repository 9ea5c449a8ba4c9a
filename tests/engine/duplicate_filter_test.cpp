// Records heard twice within the window are repeats; others, and records without a time, are not.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "duplicate_filter.h"

namespace logpellmark {
namespace {

TEST(DuplicateFilter, TakesAPacketOnceWithinTheWindow) {
    struct Heard {
        const char* station;
        const char* destination;
        const char* information;
        std::optional<std::int64_t> time;
        bool repeat;
        const char* why;
    };
    const std::vector<Heard> heard = {
        {"DL1ABC-9", "APRS", "!5130.00N/00700.00E>", 1000, false, "first heard"},
        {"DL1ABC-9", "APRS", "!5130.00N/00700.00E>", 1010, true, "again through a digipeater"},
        {"DL1ABC-9", "APRS", "!5130.00N/00700.00E>", 1030, true, "30 s after the first"},
        {"DL1ABC-9", "APRS", "!5130.00N/00700.00E>", 1031, false, "31 s after the first kept"},
        {"G4XYZ", "APRS", "!5130.00N/00700.00E>", 1032, false, "another station"},
        // Mic-E carries the latitude in the destination: another destination, another place.
        {"DL1ABC-9", "S32U6T", "!5130.00N/00700.00E>", 1033, false, "another destination"},
        {"DL1ABC-9", "APRS", "!5130.01N/00700.00E>", 1034, false, "another report"},
        {"DL1ABC-9", "APRS\n!5130", ".00N/00700.00E>", 1035, false, "no join of the two fits"},
        {"DL1ABC-9", "APRS", "!5130.01N/00700.00E>", std::nullopt, false, "no time"},
        {"DL1ABC-9", "APRS", "!5130.01N/00700.00E>", 1020, true, "a log given out of order"},
    };
    DuplicateFilter filter(DuplicateFilter::kDefaultSeconds);
    for (const Heard& h : heard) {
        EXPECT_EQ(filter.IsRepeat(h.station, h.destination, h.information, h.time), h.repeat)
            << h.why;
    }
    // A window of 0: only the same second.
    DuplicateFilter strict(0);
    EXPECT_FALSE(strict.IsRepeat("W1AW", "APRS", "=x", 5));
    EXPECT_TRUE(strict.IsRepeat("W1AW", "APRS", "=x", 5));
    EXPECT_FALSE(strict.IsRepeat("W1AW", "APRS", "=x", 6));
}

}  // namespace
}  // namespace logpellmark
