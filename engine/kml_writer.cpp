// KML 2.2: a folder of one placemark per station with a position, in the order stations first
// appear, holding its track with times (gx:Track) and its last position (a Point).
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

bool HasTime(const PositionStore::Position& position) {
    return position.utcSeconds != PositionStore::kNoTime;
}

// "lon lat alt" for gx:coord (separator ' '), "lon,lat,alt" for coordinates (','); the
// altitude left out where unknown, which gpsbabel reads back as a point without one.
void AppendCoordinates(std::string& text, const PositionStore::Position& position,
                       char separator) {
    AppendFixed(text, position.longitudeE6 / 1e6, 6);
    text += separator;
    AppendFixed(text, position.latitudeE6 / 1e6, 6);
    if (!std::isnan(position.altitudeM)) {
        text += separator;
        AppendFixed(text, position.altitudeM, 1);
    }
}

class KmlWriter final : public StationTracksWriter {
public:
    using StationTracksWriter::StationTracksWriter;

    void Finish(ExtractWriter& out) override {
        std::string text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
            "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\r\n"
            "  <Document>\r\n"
            "    <Folder>\r\n"
            "      <name>Stations</name>\r\n";
        for (const PositionStore::Station& station : store_.Stations()) {
            if (station.count == 0) continue;
            AppendPlacemark(text, station, out);
        }
        text += "    </Folder>\r\n  </Document>\r\n</kml>\r\n";
        out.Write(text);
    }

private:
    // A gx:Track pairs every coordinate with a when, and a when must be a time: positions whose
    // record had no readable time stay out of the track (a comment in the file counts them),
    // though the last of them may still be the station's Point. A station with no timed
    // position at all gets the Point alone, outside a MultiGeometry, which gpsbabel reads as a
    // waypoint (inside one it reads nothing).
    void AppendPlacemark(std::string& text, const PositionStore::Station& station,
                         ExtractWriter& out) const {
        std::uint32_t timed = 0;
        store_.ForEachPosition(station, [&](const PositionStore::Position& position) {
            timed += HasTime(position);
        });
        text += "      <Placemark>\r\n        <name>";
        AppendXmlText(text, *station.call);
        text += "</name>\r\n";
        const std::uint32_t untimed = station.count - timed;
        if (untimed != 0) {
            text += "        <!-- ";
            text += std::to_string(untimed);
            text += untimed == 1 ? " position" : " positions";
            text += " without a readable time: not in the track -->\r\n";
        }
        std::string_view indent = "        ";
        if (timed != 0) {
            text += "        <MultiGeometry>\r\n          <gx:Track>\r\n";
            // All whens, then all coordinates: the order gx:Track's schema asks for.
            store_.ForEachPosition(station, [&](const PositionStore::Position& position) {
                if (!HasTime(position)) return;
                text += "            <when>";
                text += IsoUtcTime(position.utcSeconds);
                text += "</when>\r\n";
                FlushBatch(text, out);
            });
            store_.ForEachPosition(station, [&](const PositionStore::Position& position) {
                if (!HasTime(position)) return;
                text += "            <gx:coord>";
                AppendCoordinates(text, position, ' ');
                text += "</gx:coord>\r\n";
                FlushBatch(text, out);
            });
            text += "          </gx:Track>\r\n";
            indent = "          ";
        }
        text += indent;
        text += "<Point><coordinates>";
        AppendCoordinates(text, store_.At(station.last), ',');
        text += "</coordinates></Point>\r\n";
        if (timed != 0) text += "        </MultiGeometry>\r\n";
        text += "      </Placemark>\r\n";
    }

    static void FlushBatch(std::string& text, ExtractWriter& out) {
        if (text.size() < kBatchBytes) return;
        out.Write(text);
        text.clear();
    }
};

}  // namespace

std::unique_ptr<RecordWriter> MakeKmlWriter(const FormatSettings& settings) {
    return std::make_unique<KmlWriter>(settings);
}

}  // namespace logpellmark
