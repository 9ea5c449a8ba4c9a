// GPX 1.1: one track per station with a position, in the order stations first appear, its
// points in log order with altitude, UTC time, comment, and speed and course in Garmin's
// track-point extension (v2), which gpsbabel and most viewers read; a new segment after a gap.
#include <cmath>
#include <string>

#include "decimal_text.h"
#include "format_writers.h"
#include "position_store.h"
#include "record_time.h"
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
        std::string text(kGpxHead);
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
                if (text.size() >= kBatchBytes) {
                    out.Write(text);
                    text.clear();
                }
            });
            text += "    </trkseg>\r\n  </trk>\r\n";
        }
        text += "</gpx>\r\n";
        out.Write(text);
    }

    bool BeganFile(std::string_view head) const override { return head.starts_with(kGpxHead); }

private:
    // Whether a point at `time` begins a new segment: more than the gap after the last timed
    // point of its track. Times that run backwards (logs given out of order) join the segment.
    bool StartsSegment(std::int64_t lastTime, std::int64_t time) const {
        return settings_.gapSeconds > 0 && lastTime != PositionStore::kNoTime &&
               time != PositionStore::kNoTime && time - lastTime > settings_.gapSeconds;
    }

    // The comment as its element: a station mostly sends one comment again and again, so the
    // last one made is kept.
    std::string_view CommentElement(std::uint32_t comment) {
        if (comment != lastComment_) {
            commentElement_ = "<cmt>";
            AppendXmlText(commentElement_, store_.Comment(comment));
            commentElement_ += "</cmt>";
            lastComment_ = comment;
        }
        return commentElement_;
    }

    void AppendPoint(std::string& text, const PositionStore::Position& position) {
        // The schema's longitudes run from -180 up to but not including 180: the same meridian.
        const std::int32_t longitudeE6 =
            position.longitudeE6 == 180'000'000 ? -180'000'000 : position.longitudeE6;
        text += "      <trkpt lat=\"";
        AppendScaled(text, position.latitudeE6, 6);
        text += "\" lon=\"";
        AppendScaled(text, longitudeE6, 6);
        text += "\">";
        // The schema's order: ele, time, cmt, extensions.
        if (!std::isnan(position.altitudeM)) {
            text += "<ele>";
            AppendFixed(text, position.altitudeM, 1);
            text += "</ele>";
        }
        if (position.utcSeconds != PositionStore::kNoTime) {
            text += "<time>";
            AppendIsoUtcTime(text, position.utcSeconds);
            text += "</time>";
        }
        if (position.comment != PositionStore::kNone) text += CommentElement(position.comment);
        const auto speed = PositionStore::SpeedKmh(position);
        const bool hasCourse = position.courseDeciDeg != PositionStore::kNoValue;
        if (speed || hasCourse) {
            text += "<extensions><gpxtpx:TrackPointExtension>";
            if (speed) {
                text += "<gpxtpx:speed>";
                AppendFixed(text, *speed / 3.6, 2);
                text += "</gpxtpx:speed>";
            }
            if (hasCourse) {
                // Degrees from 0 up to but not including 360: APRS's 360 (north) is 0 here.
                text += "<gpxtpx:course>";
                AppendScaled(text, position.courseDeciDeg >= 3600 ? 0 : position.courseDeciDeg, 1);
                text += "</gpxtpx:course>";
            }
            text += "</gpxtpx:TrackPointExtension></extensions>";
        }
        text += "</trkpt>\r\n";
    }

    std::uint32_t lastComment_ = PositionStore::kNone;
    std::string commentElement_;
};

}  // namespace

std::unique_ptr<RecordWriter> MakeGpxWriter(const FormatSettings& settings) {
    return std::make_unique<GpxWriter>(settings);
}

}  // namespace logpellmark
