// KML 2.2: a folder of one placemark per station with a position, in the order stations first
// appear, each in a colour of its own: its track with times (gx:Track), the same positions as a
// line for viewers that draw no gx:Track, its last position (a Point), and a balloon telling
// that position's time, speed, course and comment.
#include <cmath>
#include <string>

#include "decimal_text.h"
#include "format_writers.h"
#include "position_store.h"
#include "record_time.h"
#include "text_buffer.h"
#include "xml_text.h"

namespace logpellmark {

namespace {

constexpr std::size_t kBatchBytes = 64 * 1024;

bool HasTime(const PositionStore::Position& position) {
    return position.utcSeconds != PositionStore::kNoTime;
}

// "lon lat alt" for gx:coord (separator ' '), "lon,lat,alt" for coordinates (','). Always three
// values, so that a track has one dimension throughout: an altitude not known is 0, which is
// where KML's default (clampToGround) draws every point anyway.
void AppendCoordinates(TextBuffer& text, const PositionStore::Position& position,
                       char separator) {
    char* at = text.Room(2 * kScaledTextMax + kFixedTextMax + 2);
    at = PutScaled(at, position.longitudeE6, 6);
    *at++ = separator;
    at = PutScaled(at, position.latitudeE6, 6);
    *at++ = separator;
    text.Commit(PutFixed(at, std::isnan(position.altitudeM) ? 0.0 : position.altitudeM, 1));
}

// The station's colour, KML's aabbggrr: hues a golden angle apart, so that stations next to
// each other in the list differ most.
void AppendColour(TextBuffer& text, std::size_t stationIndex) {
    const double hue = std::fmod(static_cast<double>(stationIndex) * 0.6180339887, 1.0) * 6;
    const double rising = hue - std::floor(hue);
    const double low = 0.15;
    const double high = 0.95;
    const double up = low + (high - low) * rising;
    const double down = high - (high - low) * rising;
    double rgb[3];
    switch (static_cast<int>(hue)) {
    case 0: rgb[0] = high, rgb[1] = up, rgb[2] = low; break;
    case 1: rgb[0] = down, rgb[1] = high, rgb[2] = low; break;
    case 2: rgb[0] = low, rgb[1] = high, rgb[2] = up; break;
    case 3: rgb[0] = low, rgb[1] = down, rgb[2] = high; break;
    case 4: rgb[0] = up, rgb[1] = low, rgb[2] = high; break;
    default: rgb[0] = high, rgb[1] = low, rgb[2] = down; break;
    }
    constexpr char kHex[] = "0123456789abcdef";
    text += "ff";
    for (int i = 2; i >= 0; --i) {
        const int value = static_cast<int>(std::lround(rgb[i] * 255));
        text += kHex[value / 16];
        text += kHex[value % 16];
    }
}

// How every KML file of ours begins, up to the folder of stations that names it.
constexpr std::string_view kKmlHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
    "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\r\n"
    "  <Document>\r\n"
    "    <Folder>\r\n"
    "      <name>Stations</name>\r\n";

class KmlWriter final : public StationTracksWriter {
public:
    using StationTracksWriter::StationTracksWriter;

    void Finish(ExtractWriter& out) override {
        TextBuffer text;
        text += kKmlHead;
        std::size_t placed = 0;
        for (const PositionStore::Station& station : store_.Stations()) {
            if (station.count == 0) continue;
            AppendPlacemark(text, station, placed++, out);
        }
        text += "    </Folder>\r\n  </Document>\r\n</kml>\r\n";
        out.Write(text.View());
    }

    bool BeganFile(std::string_view head) const override { return head.starts_with(kKmlHead); }

private:
    // A gx:Track pairs every coordinate with a when, and a when must be a time: positions whose
    // record had no readable time stay out of the track and its line (a comment in the file
    // counts them), though the last of them may still be the station's Point. A station with
    // no timed position at all gets the Point alone, outside a MultiGeometry, which gpsbabel
    // reads as a waypoint (inside one it reads nothing).
    void AppendPlacemark(TextBuffer& text, const PositionStore::Station& station,
                         std::size_t index, ExtractWriter& out) const {
        std::uint32_t timed = 0;
        store_.ForEachPosition(station, [&](const PositionStore::Position& position) {
            timed += HasTime(position);
        });
        text += "      <Placemark>\r\n        <name>";
        AppendXmlText(text, *station.call);
        text += "</name>\r\n";
        AppendBalloon(text, store_.At(station.last));
        text += "        <Style><IconStyle><color>";
        AppendColour(text, index);
        text += "</color></IconStyle><LineStyle><color>";
        AppendColour(text, index);
        text += "</color><width>3</width></LineStyle></Style>\r\n";
        const std::uint32_t untimed = station.count - timed;
        if (untimed != 0) {
            text += "        <!-- ";
            text += std::to_string(untimed);
            text += untimed == 1 ? " position" : " positions";
            text += " without a readable time: not in the track -->\r\n";
        }
        std::string_view indent = "        ";
        if (timed != 0) {
            text += "        <MultiGeometry>\r\n";
            AppendTrack(text, station, out);
            // A line needs two points or more.
            if (timed >= 2) AppendLine(text, station, out);
            indent = "          ";
        }
        text += indent;
        text += "<Point><coordinates>";
        AppendCoordinates(text, store_.At(station.last), ',');
        text += "</coordinates></Point>\r\n";
        if (timed != 0) text += "        </MultiGeometry>\r\n";
        text += "      </Placemark>\r\n";
    }

    // The last position's time, speed, course and comment, as the balloon's HTML. The comment
    // is text from the air: written as HTML text (escaped), never as markup, and the HTML then
    // lies in a CDATA section, which escaped text cannot end.
    void AppendBalloon(TextBuffer& text, const PositionStore::Position& last) const {
        std::string html;
        const auto line = [&](std::string_view label) {
            if (!html.empty()) html += "<br/>";
            html += label;
        };
        if (HasTime(last)) {
            line("Time: ");
            AppendIsoUtcTime(html, last.utcSeconds);
        }
        if (const auto speed = PositionStore::SpeedKmh(last)) {
            line("Speed: ");
            AppendFixed(html, *speed, 1);
            html += " km/h";
        }
        if (const auto course = PositionStore::CourseDeg(last)) {
            line("Course: ");
            AppendFixed(html, *course, 0);
            html += "\xC2\xB0";
        }
        if (const std::string_view comment = store_.Comment(last.comment); !comment.empty()) {
            line("");
            AppendXmlText(html, comment);
        }
        if (html.empty()) return;
        text += "        <description><![CDATA[";
        text += html;
        text += "]]></description>\r\n";
    }

    void AppendTrack(TextBuffer& text, const PositionStore::Station& station,
                     ExtractWriter& out) const {
        text += "          <gx:Track>\r\n";
        // All whens, then all coordinates: the order gx:Track's schema asks for.
        store_.ForEachPosition(station, [&](const PositionStore::Position& position) {
            if (!HasTime(position)) return;
            char* at = text.Room(32 + kIsoUtcTimeLength);
            at = PutText(at, "            <when>");
            at = PutIsoUtcTime(at, position.utcSeconds);
            text.Commit(PutText(at, "</when>\r\n"));
            FlushBatch(text, out);
        });
        AppendTimedCoordinates(text, station, "            <gx:coord>", ' ', "</gx:coord>\r\n", out);
        text += "          </gx:Track>\r\n";
    }

    void AppendLine(TextBuffer& text, const PositionStore::Station& station,
                    ExtractWriter& out) const {
        text += "          <LineString><coordinates>\r\n";
        AppendTimedCoordinates(text, station, "            ", ',', "\r\n", out);
        text += "          </coordinates></LineString>\r\n";
    }

    // The coordinates of each timed position, between `before` and `after`.
    void AppendTimedCoordinates(TextBuffer& text, const PositionStore::Station& station,
                                std::string_view before, char separator, std::string_view after,
                                ExtractWriter& out) const {
        store_.ForEachPosition(station, [&](const PositionStore::Position& position) {
            if (!HasTime(position)) return;
            text += before;
            AppendCoordinates(text, position, separator);
            text += after;
            FlushBatch(text, out);
        });
    }

    static void FlushBatch(TextBuffer& text, ExtractWriter& out) {
        if (text.Size() < kBatchBytes) return;
        out.Write(text.View());
        text.Clear();
    }
};

}  // namespace

std::unique_ptr<RecordWriter> MakeKmlWriter(const FormatSettings& settings) {
    return std::make_unique<KmlWriter>(settings);
}

}  // namespace logpellmark
