// GPX 1.1: one track per station with a position, in the order stations first appear, its
// points in log order with altitude, UTC time, comment, and speed and course in Garmin's
// track-point extension (v2), which gpsbabel and most viewers read; a new segment after a gap.
#include <cmath>
#include <string>
#include <vector>

#include "decimal_text.h"
#include "format_writers.h"
#include "position_store.h"
#include "record_time.h"
#include "text_buffer.h"
#include "xml_text.h"

namespace logpellmark {

namespace {

constexpr std::size_t kBatchBytes = 64 * 1024;
// How every GPX file of ours begins; the creator tells it from another program's.
constexpr std::string_view kGpxHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<gpx version=\"1.1\" creator=\"Log Pellmark\" "
    "xmlns=\"http://www.topografix.com/GPX/1/1\" "
    "xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\">\r\n";

class GpxWriter final : public StationTracksWriter {
public:
    using StationTracksWriter::StationTracksWriter;

    void Finish(ExtractWriter& out) override {
        commentGoesAsItIs_.assign(store_.CommentCount(), kNotLookedAt);
        TextBuffer text;
        text += kGpxHead;
        for (const PositionStore::Station& station : store_.Stations()) {
            if (station.count == 0) continue;
            text += "  <trk>\r\n    <name>";
            AppendXmlText(text, *station.call);
            text += "</name>\r\n    <trkseg>\r\n";
            std::int64_t lastTime = PositionStore::kNoTime;
            store_.ForEachPosition(station, [&](const PositionStore::Position& position) {
                if (StartsSegment(lastTime, position.utcSeconds)) {
                    text += "    </trkseg>\r\n    <trkseg>\r\n";
                }
                if (position.utcSeconds != PositionStore::kNoTime) lastTime = position.utcSeconds;
                AppendPoint(text, position);
                if (text.Size() >= kBatchBytes) {
                    out.Write(text.View());
                    text.Clear();
                }
            });
            text += "    </trkseg>\r\n  </trk>\r\n";
        }
        text += "</gpx>\r\n";
        out.Write(text.View());
    }

    bool BeganFile(std::string_view head) const override { return head.starts_with(kGpxHead); }

private:
    // Whether a point at `time` begins a new segment: more than the gap after the last timed
    // point of its track. Times that run backwards (logs given out of order) join the segment.
    bool StartsSegment(std::int64_t lastTime, std::int64_t time) const {
        return settings_.gapSeconds > 0 && lastTime != PositionStore::kNoTime &&
               time != PositionStore::kNoTime && time - lastTime > settings_.gapSeconds;
    }

    // A point is written in three pieces: up to its comment and after it, each into room for
    // its most length (the tags' 51 and 152 bytes, and the numbers'), and the comment between.
    static constexpr std::size_t kPointHeadMost =
        64 + 2 * kScaledTextMax + kFixedTextMax + kIsoUtcTimeLength;
    static constexpr std::size_t kPointTailMost = 160 + kFixedTextMax + kScaledTextMax;

    // A held comment as XML text. The store holds each text once, and positions carry the same
    // few again and again: whether one needs escaping is looked at once.
    void AppendComment(TextBuffer& text, std::uint32_t index) {
        const std::string_view comment = store_.Comment(index);
        std::uint8_t& asItIs = commentGoesAsItIs_[index];
        if (asItIs == kNotLookedAt) asItIs = GoesIntoXmlAsItIs(comment) ? kYes : kNo;
        if (asItIs == kYes) {
            text += comment;
        } else {
            AppendXmlText(text, comment);
        }
    }

    void AppendPoint(TextBuffer& text, const PositionStore::Position& position) {
        // The schema's longitudes run from -180 up to but not including 180: the same meridian.
        const std::int32_t longitudeE6 =
            position.longitudeE6 == 180'000'000 ? -180'000'000 : position.longitudeE6;
        char* at = text.Room(kPointHeadMost);
        at = PutText(at, "      <trkpt lat=\"");
        at = PutScaled(at, position.latitudeE6, 6);
        at = PutText(at, "\" lon=\"");
        at = PutScaled(at, longitudeE6, 6);
        at = PutText(at, "\">");
        // The schema's order: ele, time, cmt, extensions.
        if (!std::isnan(position.altitudeM)) {
            at = PutText(at, "<ele>");
            at = PutFixed(at, position.altitudeM, 1);
            at = PutText(at, "</ele>");
        }
        if (position.utcSeconds != PositionStore::kNoTime) {
            at = PutText(at, "<time>");
            at = PutIsoUtcTime(at, position.utcSeconds);
            at = PutText(at, "</time>");
        }
        text.Commit(at);
        if (position.comment != PositionStore::kNone) {
            text += "<cmt>";
            AppendComment(text, position.comment);
            text += "</cmt>";
        }
        at = text.Room(kPointTailMost);
        const auto speed = PositionStore::SpeedKmh(position);
        const bool hasCourse = position.courseDeciDeg != PositionStore::kNoValue;
        if (speed || hasCourse) {
            at = PutText(at, "<extensions><gpxtpx:TrackPointExtension>");
            if (speed) {
                at = PutText(at, "<gpxtpx:speed>");
                at = PutFixed(at, *speed / 3.6, 2);
                at = PutText(at, "</gpxtpx:speed>");
            }
            if (hasCourse) {
                // Degrees from 0 up to but not including 360: APRS's 360 (north) is 0 here.
                at = PutText(at, "<gpxtpx:course>");
                at = PutScaled(at, position.courseDeciDeg >= 3600 ? 0 : position.courseDeciDeg, 1);
                at = PutText(at, "</gpxtpx:course>");
            }
            at = PutText(at, "</gpxtpx:TrackPointExtension></extensions>");
        }
        text.Commit(PutText(at, "</trkpt>\r\n"));
    }

    static constexpr std::uint8_t kNotLookedAt = 0;
    static constexpr std::uint8_t kYes = 1;
    static constexpr std::uint8_t kNo = 2;
    // By the comment's index, while Finish runs.
    std::vector<std::uint8_t> commentGoesAsItIs_;
};

}  // namespace

std::unique_ptr<RecordWriter> MakeGpxWriter(const FormatSettings& settings) {
    return std::make_unique<GpxWriter>(settings);
}

}  // namespace logpellmark
