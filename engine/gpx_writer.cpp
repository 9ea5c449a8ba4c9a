// GPX 1.1: one track per station with a position, in the order stations first appear, its
// points in log order with altitude and UTC time where known.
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

class GpxWriter final : public StationTracksWriter {
public:
    using StationTracksWriter::StationTracksWriter;

    void Finish(ExtractWriter& out) override {
        std::string text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<gpx version=\"1.1\" creator=\"Log Pellmark\" "
            "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n";
        for (const PositionStore::Station& station : store_.Stations()) {
            if (station.count == 0) continue;
            text += "  <trk>\r\n    <name>";
            AppendXmlText(text, *station.call);
            text += "</name>\r\n    <trkseg>\r\n";
            store_.ForEachPosition(station, [&](const PositionStore::Position& position) {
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

private:
    static void AppendPoint(std::string& text, const PositionStore::Position& position) {
        // The schema's longitudes run from -180 up to but not including 180: the same meridian.
        const std::int32_t longitudeE6 =
            position.longitudeE6 == 180'000'000 ? -180'000'000 : position.longitudeE6;
        text += "      <trkpt lat=\"";
        AppendFixed(text, position.latitudeE6 / 1e6, 6);
        text += "\" lon=\"";
        AppendFixed(text, longitudeE6 / 1e6, 6);
        text += "\">";
        // The schema's order: ele before time.
        if (!std::isnan(position.altitudeM)) {
            text += "<ele>";
            AppendFixed(text, position.altitudeM, 1);
            text += "</ele>";
        }
        if (position.utcSeconds != PositionStore::kNoTime) {
            text += "<time>";
            text += IsoUtcTime(position.utcSeconds);
            text += "</time>";
        }
        text += "</trkpt>\r\n";
    }
};

}  // namespace

std::unique_ptr<RecordWriter> MakeGpxWriter(const FormatSettings& settings) {
    return std::make_unique<GpxWriter>(settings);
}

}  // namespace logpellmark
