// Reading a TZif zone file: its list of changes, and the rule its footer gives for later years.
#include "zone_file.h"

#include <cstdint>
#include <vector>

namespace logpellmark {

namespace {

constexpr std::size_t kHeaderSize = 44;
// RFC 8536: a local time type's offset lies in -89999 to 93599 seconds.
constexpr std::int32_t kLeastOffset = -89999;
constexpr std::int32_t kMostOffset = 93599;

std::uint64_t BigEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

struct Counts {
    std::uint64_t isUt, isStd, leaps, times, types, chars;

    // The bytes of the data block after the header, with times of `timeSize` bytes.
    std::uint64_t BlockSize(std::size_t timeSize) const {
        return times * timeSize + times + types * 6 + chars + leaps * (timeSize + 4) + isStd +
               isUt;
    }
};

std::optional<Counts> ReadHeader(std::string_view bytes, std::size_t at) {
    if (bytes.size() < at + kHeaderSize || bytes.substr(at, 4) != "TZif") return std::nullopt;
    const auto count = [&](std::size_t i) { return BigEndian(bytes, at + 20 + 4 * i, 4); };
    Counts counts{count(0), count(1), count(2), count(3), count(4), count(5)};
    if (counts.types == 0 || counts.types > 256) return std::nullopt;
    return counts;
}

}  // namespace

std::optional<TimeZone> TimeZoneOfZoneFile(std::string_view bytes) {
    std::optional<Counts> counts = ReadHeader(bytes, 0);
    if (!counts) return std::nullopt;
    const char version = bytes[4];
    std::size_t at = kHeaderSize;
    std::size_t timeSize = 4;
    if (version >= '2') {
        // The 64-bit block after the 32-bit one is the one to read.
        at += counts->BlockSize(4);
        counts = ReadHeader(bytes, at);
        if (!counts) return std::nullopt;
        at += kHeaderSize;
        timeSize = 8;
    }
    if (bytes.size() - at < counts->BlockSize(timeSize)) return std::nullopt;

    const std::size_t timesAt = at;
    const std::size_t indexesAt = timesAt + counts->times * timeSize;
    const std::size_t typesAt = indexesAt + counts->times;
    std::vector<std::int32_t> offsets;
    for (std::uint64_t i = 0; i < counts->types; ++i) {
        const auto offset = static_cast<std::int32_t>(BigEndian(bytes, typesAt + 6 * i, 4));
        if (offset < kLeastOffset || offset > kMostOffset) return std::nullopt;
        offsets.push_back(offset);
    }
    std::vector<ZoneChange> changes;
    for (std::uint64_t i = 0; i < counts->times; ++i) {
        const std::uint64_t raw = BigEndian(bytes, timesAt + i * timeSize, timeSize);
        const std::int64_t time = timeSize == 8 ? static_cast<std::int64_t>(raw)
                                                : std::int64_t{static_cast<std::int32_t>(raw)};
        const auto type = static_cast<unsigned char>(bytes[indexesAt + i]);
        if (type >= offsets.size() || (!changes.empty() && time <= changes.back().utcSeconds)) {
            return std::nullopt;
        }
        changes.push_back({time, offsets[type]});
    }

    // The footer, "\n" TZ-string "\n", rules the times after the last change.
    std::optional<ZoneRule> after;
    const std::size_t footerAt = at + counts->BlockSize(timeSize);
    if (timeSize == 8 && footerAt < bytes.size() && bytes[footerAt] == '\n') {
        const std::size_t end = bytes.find('\n', footerAt + 1);
        if (end != std::string_view::npos) {
            after = ZoneRuleOfText(bytes.substr(footerAt + 1, end - footerAt - 1));
        }
    }
    // RFC 8536: times before the first change are on the first type's clock.
    return TimeZone(offsets.front(), std::move(changes), std::move(after));
}

}  // namespace logpellmark
