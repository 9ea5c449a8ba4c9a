// The formats other than the UI-View extract: names and extensions, and each writer's whole
// output for a handful of records, written through the extract's writer to a file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "extract_writer.h"
#include "log_record.h"
#include "record_formats.h"
#include "test_files.h"

namespace logpellmark {
namespace {

using testing::Header;
using testing::ReadFile;
using testing::TempFolder;

// A record as the log holds it, with the report its decoding gives; the comment starts at
// `commentFrom` in the information line.
struct Sample {
    std::string header;
    std::string information;
    // Written by hand, not decoded from `information`, so a change in the decoder cannot alter
    // what the writers' tests expect.
    AprsReport report;
    // An offset instead of the text itself, so it stays right when the sample is copied or moved
    // into a vector. npos means that no comment is set on the report.
    std::size_t commentFrom = std::string::npos;
};

// Coordinates are signed decimal degrees, south and west negative: 4807.50S is -(48 + 7.5 / 60) =
// -48.125. Speed, course, altitude and comment keep the report's defaults until With or Written
// sets them.
AprsReport Placed(double latitude, double longitude, char table, char code) {
    AprsReport report;
    report.kind = AprsReport::Kind::Position;
    report.position = {latitude, longitude};
    report.symbolTable = table;
    report.symbolCode = code;
    return report;
}

// For reports that give no coordinates. The kind alone says so; `position` is left as AprsReport
// initialises it and must not be read as a place.
AprsReport Unplaced(AprsReport::Kind kind) {
    AprsReport report;
    report.kind = kind;
    return report;
}

// Takes the report by value so that it can wrap Placed in one expression. An empty optional and 0
// mean different things to the writers: in CSV a speed of 0 is written as 0.0, an unknown one as
// an empty field.
AprsReport With(AprsReport report, std::optional<double> speed, std::optional<double> course,
                std::optional<double> altitude) {
    report.speedKmh = speed;
    report.courseDeg = course;
    report.altitudeM = altitude;
    return report;
}

// Seven records of five stations: both header layouts and stamps that are no time; positions,
// a positionless weather report and an undecodable one; a station heard through a digipeater,
// one whose call needs escaping, a Latin-1 comment with a control byte; a return to a station
// after others; a position on the antimeridian.
std::vector<Sample> Samples() {
    // The whole-output tests below spell out what comes of this list, so adding, changing or
    // reordering a sample means changing the expectations of TNC2, CSV, GPX and KML together. The
    // position part of an information line is 20 characters long, which is why comments start at
    // 20. The latitude -0.0000001 is there to round to zero, which must be written without a minus
    // sign.
    return {
        {"2026-07-16 12:34:56 12:34:56R G4ABC>APRS,WIDE2-2 <UI Len=19>:",
         "!5130.00N/00006.00W>Hello, \"world\"",
         With(Placed(51.5, -0.1, '/', '>'), 18.52, 90, 12.3), 20},
        {"46219.5000000000 12:00:00R K1ABC-9*>APRS <UI R Len=26>:", "_07161234c220s004g005t077",
         Unplaced(AprsReport::Kind::NoPosition)},
        {Header("46219.5x00000000", "DL1XYZ", "APU25N,WIDE1-1*,qAR,DB0ABC:"),
         "=4807.50S/01131.25E-Gr\xFC\xDF" "e\x01 tab\there", Placed(-48.125, 11.5208333, '/', '-'),
         20},
        {"2026-07-16 12:40:00 12:40:00R G4ABC>APRS,WIDE2-2 <UI Len=19>:", "!5130.60N/00005.40W>",
         With(Placed(51.51, -0.09, '/', '>'), 0, 0, std::nullopt), 20},
        {"2026-07-16 12:45:00 12:45:00R X&<\"'1>APRS <UI Len=19>:", "!0000.00S/18000.00E,",
         Placed(-0.0000001, 180, '/', ',')},
        {Header("4621x.5000000000", "G4ABC", "APRS:"), "!5131.20N/00004.80W>",
         With(Placed(51.52, -0.08, '/', '>'), std::nullopt, std::nullopt, 14.9352)},
        {"2026-07-16 12:50:00 12:50:00R N0CALL>APRS <UI Len=5>:", "!garb",
         Unplaced(AprsReport::Kind::Undecodable)},
    };
}

// What the format's writer puts in the extract for the samples, by default on a log an hour
// ahead of UTC.
std::string Written(OutputFormat format, const std::vector<Sample>& samples,
                    const FormatSettings& settings = {TimeZone::FixedOffset(3600)}) {
    TempFolder folder;
    // The UI-View format has no record writer and gives null here, so this helper is for the other
    // formats only.
    const auto writer = MakeRecordWriter(format, settings);
    ExtractWriter out = ExtractWriter::Create(folder / "extract");
    for (const Sample& sample : samples) {
        // A copy, since the samples are const and the comment is still to be filled in. It ends
        // with this round of the loop, so a writer that gathers records must take what it needs
        // during Add and not keep the pointer.
        AprsReport report = sample.report;
        // Without this test, substr would throw std::out_of_range for npos. An offset equal to the
        // length is fine and gives an empty comment, as with the sample at 51.51 degrees.
        if (sample.commentFrom != std::string::npos) {
            report.comment = std::string_view(sample.information).substr(sample.commentFrom);
        }
        const std::string_view station = StationOfHeader(sample.header);
        // A writer that does not ask for positions gets a null report, so the TNC2 test also shows
        // that its writer manages on the header and the information line alone.
        const ChosenRecord record{sample.header, sample.information, station,
                                  RouteOfHeader(sample.header, station),
                                  writer->NeedsPositions() ? &report : nullptr};
        writer->Add(record, out);
    }
    // Comes once, after the last Add and before the file is closed: the GPX and KML writers put a
    // station's points together even when other stations lie between them, and their closing tags
    // come after the last track.
    writer->Finish(out);
    // Closed before it is read back, so that nothing still waiting in the writer's buffer is
    // missing from the text compared.
    out.Close();
    return ReadFile(folder / "extract");
}

// Shared by the CSV tests that look at single cells. The test of the whole output spells the
// columns out once more, so a change to them has to be made in both places.
constexpr std::string_view kCsvHeader =
    "time,station,destination,path,type,latitude,longitude,speed_kmh,course_deg,altitude_m,"
    "symbol,comment";

// Ends every line with CR LF, the last one too, so a comparison with it also checks the file's
// final line end.
std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// Two properties go with a format: whether it has a record writer at all, and whether that writer
// needs decoded positions. The UI-View format has none, so its `needsPositions` is never compared.
TEST(OutputFormats, NamesExtensionsAndWriters) {
    const struct {
        const char* name;
        OutputFormat format;
        const char* extension;
        bool hasWriter;
        bool needsPositions;
    } cases[] = {
        {"uiview", OutputFormat::UiView, ".txt", false, false},
        {"tnc2", OutputFormat::Tnc2, ".txt", true, false},
        {"csv", OutputFormat::Csv, ".csv", true, true},
        {"gpx", OutputFormat::Gpx, ".gpx", true, true},
        {"kml", OutputFormat::Kml, ".kml", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OutputFormatOfName(c.name), c.format) << c.name;
        EXPECT_EQ(ExtensionOf(c.format), c.extension) << c.name;
        const auto writer = MakeRecordWriter(c.format, {});
        // Asserts rather than expects, so that a missing writer ends the test here. The check
        // below is still needed for the UI-View format, where null is the right answer.
        ASSERT_EQ(writer != nullptr, c.hasWriter) << c.name;
        if (writer) {
            EXPECT_EQ(writer->NeedsPositions(), c.needsPositions) << c.name;
        }
    }
    // Names in any case: "GPX" was refused.
    EXPECT_EQ(OutputFormatOfName("GPX"), OutputFormat::Gpx);
    EXPECT_EQ(OutputFormatOfName("UiView"), OutputFormat::UiView);
    // Near misses: a trailing blank, a missing or added character, a hyphen, the extension in
    // place of the name. A name is matched as a whole, neither trimmed nor completed.
    for (const char* other : {"", "txt", "kml ", "ui-view", "gpx1", "TNC"}) {
        EXPECT_EQ(OutputFormatOfName(other), std::nullopt) << '"' << other << '"';
    }
}

// A packet is the station, ">", the route, ":" and the information line. The stamp and UI-View's
// tail go, as does the asterisk after K1ABC-9, while the one inside DL1XYZ's path stays. Latin-1
// and control bytes pass unchanged, and since the format has no time, records with an unreadable
// stamp look like the others.
TEST(Tnc2Writer, WritesEachPacketAsTheLogHasIt) {
    EXPECT_EQ(Written(OutputFormat::Tnc2, Samples()),
              Lines({"G4ABC>APRS,WIDE2-2:!5130.00N/00006.00W>Hello, \"world\"",
                     "K1ABC-9>APRS:_07161234c220s004g005t077",
                     "DL1XYZ>APU25N,WIDE1-1*,qAR,DB0ABC:=4807.50S/01131.25E-Gr\xFC\xDF"
                     "e\x01 tab\there",
                     "G4ABC>APRS,WIDE2-2:!5130.60N/00005.40W>",
                     "X&<\"'1>APRS:!0000.00S/18000.00E,",
                     "G4ABC>APRS:!5131.20N/00004.80W>",
                     "N0CALL>APRS:!garb"}));
}

// The time is the log's clock less the hour, 12:34:56 becoming 11:34:56, and is empty for a stamp
// that is no time; the row is still written. The type comes from the information line's first
// character and not from the decoding, so N0CALL's undecodable report is a "position" with empty
// coordinates. Latin-1 turns into UTF-8, the control byte is dropped and the tab stays. A field
// with a comma or a quote is quoted and its quotes doubled.
TEST(CsvWriter, WritesARowPerRecordInUtf8WithQuotedFields) {
    EXPECT_EQ(Written(OutputFormat::Csv, Samples()),
              Lines({"time,station,destination,path,type,latitude,longitude,speed_kmh,course_deg,"
                     "altitude_m,symbol,comment",
                     "2026-07-16T11:34:56Z,G4ABC,APRS,WIDE2-2,position,51.500000,-0.100000,18.5,90.0,12.3,"
                     "/>,\"Hello, \"\"world\"\"\"",
                     "2026-07-16T11:00:00Z,K1ABC-9,APRS,,weather,,,,,,,",
                     ",DL1XYZ,APU25N,\"WIDE1-1*,qAR,DB0ABC\",position-messaging,-48.125000,11.520833,,,,/-,"
                     "Gr\xC3\xBC\xC3\x9F" "e tab\there",
                     "2026-07-16T11:40:00Z,G4ABC,APRS,WIDE2-2,position,51.510000,-0.090000,0.0,0.0,,/>,",
                     "2026-07-16T11:45:00Z,\"X&<\"\"'1\",APRS,,position,0.000000,180.000000,,,,\"/,\",",
                     ",G4ABC,APRS,,position,51.520000,-0.080000,,,14.9,/>,",
                     "2026-07-16T11:50:00Z,N0CALL,APRS,,position,,,,,,,"}));
}

// Text from the air opened in a spreadsheet: a cell that begins like a formula is led by "'",
// and the number columns keep their signs.
TEST(CsvWriter, KeepsTextFromTheAirOutOfFormulas) {
    const std::string header = "2026-07-16 12:34:56 12:34:56R G4ABC>APRS,WIDE2-2 <UI Len=19>:";
    const struct {
        const char* name;
        std::string comment;
        std::string cell;
    } cases[] = {
        // Written as a formula that opened a link, or ran a program through DDE.
        {"equals", "=HYPERLINK(\"http://x\",\"click\")",
         "\"'=HYPERLINK(\"\"http://x\"\",\"\"click\"\")\""},
        {"equals, DDE", "=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"plus", "+1 for the net", "'+1 for the net"},
        {"minus", "-73 dBm", "'-73 dBm"},
        {"at", "@SUM(1)", "'@SUM(1)"},
        {"tab", "\t=1", "'\t=1"},
        {"plain", "Hello", "Hello"},
        {"a sign later on", "QRV 145.500 -600", "QRV 145.500 -600"},
    };
    for (const auto& c : cases) {
        // The position part is 20 characters long, so the comment under test starts at the offset
        // given to the sample below.
        const std::string information = "!5130.00S/00006.00W>" + c.comment;
        // Latitude, longitude, speed and altitude are all negative here and begin with "-", yet
        // carry no apostrophe. A guard applied to every cell alike would turn these numbers into
        // text.
        const std::string row = "2026-07-16T11:34:56Z,G4ABC,APRS,WIDE2-2,position,-51.500000,"
                                "-0.100000,-1.0,,-12.5,/>," + c.cell;
        const Sample sample{header, information,
                            With(Placed(-51.5, -0.1, '/', '>'), -1, std::nullopt, -12.5), 20};
        EXPECT_EQ(Written(OutputFormat::Csv, {sample}), Lines({std::string(kCsvHeader), row}))
            << c.name;
    }
    // The station, the route and the symbol are text from the air too.
    const Sample odd{"2026-07-16 12:34:56 12:34:56R =A>@B,+C <UI Len=19>:", "!5130.00N/00006.00W-",
                     Placed(51.5, -0.1, '-', '-')};
    // Each cell is judged by its own first character, so four cells of this row are led by an
    // apostrophe: station, destination, path and the symbol "--".
    EXPECT_EQ(Written(OutputFormat::Csv, {odd}),
              Lines({std::string(kCsvHeader), "2026-07-16T11:34:56Z,'=A,'@B,'+C,position,"
                                               "51.500000,-0.100000,,,,'--,"}));
}

// A field is written as it stands, quoted, or cleaned, wherever in it the byte lies that
// decides (fields are looked at eight bytes at a time).
TEST(CsvWriter, QuotesAndCleansAFieldWhereverTheDecidingByteLies) {
    const std::string header = "2026-07-16 12:34:56 12:34:56R G4ABC>APRS <UI Len=19>:";
    // The deciding byte is placed past the last whole group of eight: in "Mobile QRV 145.500," the
    // comma is the 19th byte, after two groups. Cleaning comes before the formula check, so with
    // DEL gone the "=" is first and gets its apostrophe. Quoting for a comma still holds once the
    // line end beside it has been left out.
    const struct {
        const char* name;
        std::string comment;
        std::string cell;
    } cases[] = {
        {"plain, longer than eight", "Mobile\tQRV 145.500", "Mobile\tQRV 145.500"},
        {"a comma in the last bytes", "Mobile QRV 145.500,", "\"Mobile QRV 145.500,\""},
        {"a quote in the last bytes", "Mobile QRV 14\"", "\"Mobile QRV 14\"\"\""},
        {"a comma, then Latin-1", "Home, Gr\xFC\xDF" "e", "\"Home, Gr\xC3\xBC\xC3\x9F" "e\""},
        {"a control byte in the last bytes left out", "Mobile QRV 145.5\x01", "Mobile QRV 145.5"},
        {"a line end quoted as the text it leaves", "Mobile,\r\nQRV", "\"Mobile,QRV\""},
        {"DEL first, then a formula's start", "\x7F=1+2", "'=1+2"},
    };
    for (const auto& c : cases) {
        const Sample sample{header, "!5130.00N/00006.00W-" + c.comment,
                            Placed(51.5, -0.1, '/', '-'), 20};
        EXPECT_EQ(Written(OutputFormat::Csv, {sample}),
                  Lines({std::string(kCsvHeader), "2026-07-16T11:34:56Z,G4ABC,APRS,,position,"
                                                  "51.500000,-0.100000,,,,/-," + c.cell}))
            << c.name;
    }
}

// The type column names each kind of report in a word.
TEST(CsvWriter, NamesTheReportKindInAWord) {
    // The first character of the information line, which alone decides the word. Both Mic-E
    // characters share one, and ">" stands for a kind without a word of its own.
    const struct {
        char kind;
        const char* word;
    } cases[] = {
        {'!', "position"}, {'=', "position-messaging"}, {'/', "position-timestamped"},
        {'@', "position-timestamped-messaging"}, {'$', "nmea"}, {'_', "weather"},
        {'`', "mic-e"}, {'\'', "mic-e"}, {'>', "other"},
    };
    for (const auto& c : cases) {
        // The report is undecodable in every case, so the word cannot come from the decoding. That
        // also leaves the seven columns after the type empty.
        const Sample sample{"2026-07-16 12:34:56 12:34:56R G4ABC>APRS <UI Len=2>:",
                            std::string(1, c.kind) + "x", Unplaced(AprsReport::Kind::Undecodable)};
        EXPECT_EQ(Written(OutputFormat::Csv, {sample}),
                  Lines({std::string(kCsvHeader),
                         "2026-07-16T11:34:56Z,G4ABC,APRS,," + std::string(c.word) + ",,,,,,,"}))
            << c.kind;
    }
}

// Points are gathered by station, so G4ABC's three share one track although others were heard
// between them; K1ABC-9 and N0CALL have no position and get no track. What is unknown is left out
// instead of written as 0: the third point has no time element, DL1XYZ's no extensions. A known
// speed of 0 is written. 18.52 km/h / 3.6 gives 5.14.
TEST(GpxWriter, WritesATrackPerStationWithAPositionInTheOrderStationsAppear) {
    EXPECT_EQ(Written(OutputFormat::Gpx, Samples()),
              Lines({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                     "<gpx version=\"1.1\" creator=\"Log Pellmark\" "
                     "xmlns=\"http://www.topografix.com/GPX/1/1\" "
                     "xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\">",
                     "  <trk>",
                     "    <name>G4ABC</name>",
                     "    <trkseg>",
                     // Speed in metres a second, course as given: Garmin's extension.
                     "      <trkpt lat=\"51.500000\" lon=\"-0.100000\"><ele>12.3</ele>"
                     "<time>2026-07-16T11:34:56Z</time><cmt>Hello, &quot;world&quot;</cmt>"
                     "<extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>5.14</gpxtpx:speed>"
                     "<gpxtpx:course>90.0</gpxtpx:course></gpxtpx:TrackPointExtension>"
                     "</extensions></trkpt>",
                     "      <trkpt lat=\"51.510000\" lon=\"-0.090000\">"
                     "<time>2026-07-16T11:40:00Z</time><extensions><gpxtpx:TrackPointExtension>"
                     "<gpxtpx:speed>0.00</gpxtpx:speed><gpxtpx:course>0.0</gpxtpx:course>"
                     "</gpxtpx:TrackPointExtension></extensions></trkpt>",
                     "      <trkpt lat=\"51.520000\" lon=\"-0.080000\"><ele>14.9</ele></trkpt>",
                     "    </trkseg>",
                     "  </trk>",
                     "  <trk>",
                     "    <name>DL1XYZ</name>",
                     "    <trkseg>",
                     "      <trkpt lat=\"-48.125000\" lon=\"11.520833\">"
                     "<cmt>Gr\xC3\xBC\xC3\x9F" "e tab\there</cmt></trkpt>",
                     "    </trkseg>",
                     "  </trk>",
                     "  <trk>",
                     "    <name>X&amp;&lt;&quot;&apos;1</name>",
                     "    <trkseg>",
                     // The schema's longitudes stop short of 180: the same meridian as -180.
                     "      <trkpt lat=\"0.000000\" lon=\"-180.000000\">"
                     "<time>2026-07-16T11:45:00Z</time></trkpt>",
                     "    </trkseg>",
                     "  </trk>",
                     "</gpx>"}));
}

// A track lists its times first and then as many coordinates, paired by order, so a position
// without a time can be in neither list. It can still be the station's last position, as G4ABC's
// is: last in log order, and shown by the Point. With no timed position at all, DL1XYZ has a bare
// Point and no MultiGeometry. Longitude comes before latitude, and 180 stays 180 here, unlike in
// GPX.
TEST(KmlWriter, WritesAPlacemarkPerStationWithATimedTrackAndItsLastPosition) {
    EXPECT_EQ(Written(OutputFormat::Kml, Samples()),
              Lines({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                     "<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
                     "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">",
                     "  <Document>",
                     "    <Folder>",
                     "      <name>Stations</name>",
                     "      <Placemark>",
                     "        <name>G4ABC</name>",
                     "        <Style><IconStyle><color>ff2626f2</color></IconStyle><LineStyle>"
                     "<color>ff2626f2</color><width>3</width></LineStyle></Style>",
                     "        <!-- 1 position without a readable time: not in the track -->",
                     "        <MultiGeometry>",
                     "          <gx:Track>",
                     "            <when>2026-07-16T11:34:56Z</when>",
                     "            <when>2026-07-16T11:40:00Z</when>",
                     // Three values in every coordinate: 0 for an altitude not known.
                     "            <gx:coord>-0.100000 51.500000 12.3</gx:coord>",
                     "            <gx:coord>-0.090000 51.510000 0.0</gx:coord>",
                     "          </gx:Track>",
                     "          <LineString><coordinates>",
                     "            -0.100000,51.500000,12.3",
                     "            -0.090000,51.510000,0.0",
                     "          </coordinates></LineString>",
                     "          <Point><coordinates>-0.080000,51.520000,14.9</coordinates></Point>",
                     "        </MultiGeometry>",
                     "      </Placemark>",
                     "      <Placemark>",
                     "        <name>DL1XYZ</name>",
                     "        <description><![CDATA[Gr\xC3\xBC\xC3\x9F" "e tab\there]]></description>",
                     "        <Style><IconStyle><color>fff26226</color></IconStyle><LineStyle>"
                     "<color>fff26226</color><width>3</width></LineStyle></Style>",
                     "        <!-- 1 position without a readable time: not in the track -->",
                     "        <Point><coordinates>11.520833,-48.125000,0.0</coordinates></Point>",
                     "      </Placemark>",
                     "      <Placemark>",
                     "        <name>X&amp;&lt;&quot;&apos;1</name>",
                     "        <description><![CDATA[Time: 2026-07-16T11:45:00Z]]></description>",
                     "        <Style><IconStyle><color>ff26f29d</color></IconStyle><LineStyle>"
                     "<color>ff26f29d</color><width>3</width></LineStyle></Style>",
                     "        <MultiGeometry>",
                     "          <gx:Track>",
                     "            <when>2026-07-16T11:45:00Z</when>",
                     "            <gx:coord>180.000000 0.000000 0.0</gx:coord>",
                     "          </gx:Track>",
                     // A line needs two points: none for one.
                     "          <Point><coordinates>180.000000,0.000000,0.0</coordinates></Point>",
                     "        </MultiGeometry>",
                     "      </Placemark>",
                     "    </Folder>",
                     "  </Document>",
                     "</kml>"}));
}

// A station's GPX track begins a new segment after a gap of more than the setting; a point
// without a time, or one that goes back in time, never begins one; 0 keeps one segment.
TEST(GpxWriter, BeginsASegmentAfterAGap) {
    // Each point gets a latitude of its own, by which the test below recognises it in the output.
    const auto sample = [](const std::string& time, double latitude) {
        return Sample{"2026-07-16 " + time + " " + time + "R G4ABC>APRS <UI Len=1>:", "!",
                      Placed(latitude, 1, '/', '>')};
    };
    // With a setting of 1800, 12:00:00 to 12:30:00 is exactly 1800 seconds and stays together,
    // while 12:30:00 to 13:00:01 is 1801 and splits. The point without a time and the one that
    // goes back join the running segment. 14:00:00 then lies more than 1800 seconds after both
    // 12:59:00 and 13:00:01, so it splits whichever it is measured from.
    const std::vector<Sample> samples = {
        sample("12:00:00", 50.1), sample("12:30:00", 50.2),  // exactly the gap: one segment
        sample("13:00:01", 50.3),                            // a second more: a new one
        {Header("4621x.5000000000", "G4ABC", "APRS:"), "!", Placed(50.4, 1, '/', '>')},
        sample("12:59:00", 50.5),  // back in time (logs out of order)
        sample("14:00:00", 50.6)};
    const struct {
        std::int64_t gapSeconds;
        std::vector<std::vector<std::string>> segments;
    } cases[] = {
        {1800, {{"50.1", "50.2"}, {"50.3", "50.4", "50.5"}, {"50.6"}}},
        {0, {{"50.1", "50.2", "50.3", "50.4", "50.5", "50.6"}}},
        {7200, {{"50.1", "50.2", "50.3", "50.4", "50.5", "50.6"}}},
    };
    for (const auto& c : cases) {
        FormatSettings settings;
        settings.gapSeconds = c.gapSeconds;
        const std::string text = Written(OutputFormat::Gpx, samples, settings);
        std::vector<std::vector<std::string>> segments;
        // Reads the segments back as lists of latitudes. A closing tag has a slash after the "<"
        // and so is not found as an opening one.
        for (std::size_t at = text.find("<trkseg>"); at != std::string::npos;
             at = text.find("<trkseg>", at + 1)) {
            segments.emplace_back();
            const std::size_t end = text.find("</trkseg>", at);
            // Bounded by the segment's end, or the search would run on into the next segment's
            // points. After the last point find gives npos, the largest value, which ends the loop
            // too.
            for (std::size_t point = text.find("lat=\"", at); point < end;
                 point = text.find("lat=\"", point + 1)) {
                // Skips the five characters of lat=" and takes four, so 50.100000 is read as 50.1.
                segments.back().push_back(text.substr(point + 5, 4));
            }
        }
        EXPECT_EQ(segments, c.segments) << c.gapSeconds;
    }
}

// Each point carries its own comment, however a station's comments and the stations' tracks
// follow each other.
TEST(GpxWriter, GivesEachPointItsOwnComment) {
    const auto sample = [](const std::string& station, const std::string& comment) {
        return Sample{"2026-07-16 12:00:00 12:00:00R " + station + ">APRS <UI Len=1>:",
                      "!5130.00N/00006.00W>" + comment, Placed(51.5, -0.1, '/', '>'), 20};
    };
    // K1ABC's "two" comes between G4ABC's "one<" and "two", and G4ABC repeats both texts later
    // with an empty comment in between. A writer that carried a comment over from the record
    // before, from the other station or past the empty one would show up here.
    const std::string text =
        Written(OutputFormat::Gpx, {sample("G4ABC", "one<"), sample("K1ABC", "two"),
                                    sample("G4ABC", "two"), sample("G4ABC", "one<"),
                                    sample("G4ABC", ""), sample("G4ABC", "two")});
    std::vector<std::string> comments;
    for (std::size_t at = text.find("<trkpt"); at != std::string::npos;
         at = text.find("<trkpt", at + 1)) {
        // Cut at the point's own closing tag, so that a point without a comment cannot pick up the
        // next one's.
        const std::string point = text.substr(at, text.find("</trkpt>", at) - at);
        const std::size_t from = point.find("<cmt>");
        // "-" marks a point with no comment element, which keeps it apart from one that is there
        // but empty.
        comments.push_back(from == std::string::npos
                               ? "-"
                               : point.substr(from + 5, point.find("</cmt>") - from - 5));
    }
    // In track order, not in the order heard: G4ABC's five points come first and K1ABC's one last.
    // The point with the empty comment has no element at all.
    EXPECT_EQ(comments, (std::vector<std::string>{"one&lt;", "two", "one&lt;", "-", "two", "two"}));
}

// The balloon shows the last position's time, speed, course and comment; the comment is text,
// never markup, whatever it holds.
TEST(KmlWriter, BalloonShowsTheLastPositionsDetailsAsText) {
    // The comment begins with the characters that end a CDATA section, then holds markup, an
    // entity already escaped and a control byte.
    const std::string information = "!5130.00N/00006.00W>]]><b onclick=\"x\">&amp;</b>\x01";
    // The earlier position has its own speed and course, 50 and 180, so that values taken from the
    // wrong point would not match.
    Sample first{"2026-07-16 12:00:00 12:00:00R G4ABC>APRS <UI Len=1>:", "!",
                 With(Placed(51.4, -0.1, '/', '>'), 50, 180, std::nullopt), 1};
    Sample last{"2026-07-16 12:34:56 12:34:56R G4ABC>APRS <UI Len=1>:", information,
                With(Placed(51.5, -0.1, '/', '>'), 18.52, 360, 12.3), 20};
    const std::string text = Written(OutputFormat::Kml, {first, last});
    // The text searched for runs from the opening tag of the description to its closing one, so an
    // extra or missing detail fails it. The comment's ampersand is escaped again, so that the
    // balloon shows the characters as sent, and a course of 360 is not turned into 0.
    EXPECT_NE(text.find("        <description><![CDATA[Time: 2026-07-16T11:34:56Z<br/>"
                        "Speed: 18.5 km/h<br/>Course: 360\xC2\xB0<br/>"
                        "]]&gt;&lt;b onclick=&quot;x&quot;&gt;&amp;amp;&lt;/b&gt;]]>"
                        "</description>\r\n"),
              std::string::npos)
        << text;
    // The one occurrence is the section's own end. A second would mean that the comment had closed
    // the section early and what follows it was read as markup.
    EXPECT_EQ(Occurrences(text, "]]>"), 1u) << text;
}

// More than the writers gather before handing a batch on: every point comes out once, and the
// file still ends whole.
TEST(TrackWriters, WriteLongTracksWhole) {
    std::vector<Sample> samples;
    const int count = 3000;
    for (int i = 0; i < count; ++i) {
        // The two stations alternate, so each track of 1500 points has to be put together from
        // records that lie apart in the log.
        const std::string call = i % 2 == 0 ? "G4ABC" : "K1ABC";
        // Steps of 0.0001 degrees stay distinct in six decimals: the last even i, 2998, gives
        // 50.299800, and the first odd one gives 50.000100.
        samples.push_back({"2026-07-16 12:34:56 12:34:56R " + call + ">APRS <UI Len=1>:", "!",
                           Placed(50 + i * 0.0001, 1, '/', '>')});
    }
    const struct {
        OutputFormat format;
        const char* point;
        const char* end;
    } cases[] = {
        {OutputFormat::Gpx, "<trkpt ", "</gpx>\r\n"},
        {OutputFormat::Kml, "<gx:coord>", "</kml>\r\n"},
    };
    for (const auto& c : cases) {
        const std::string text = Written(c.format, samples);
        // Counts an element that appears once for each point. In KML a timed position is repeated
        // in the line and the last one in the Point, so counting coordinates would give more than
        // 3000.
        EXPECT_EQ(Occurrences(text, c.point), static_cast<std::size_t>(count)) << c.end;
        EXPECT_EQ(Occurrences(text, c.end), 1u) << c.end;
        // Together with the count before it, this shows that the closing part is written once and
        // that nothing follows it.
        EXPECT_TRUE(text.ends_with(c.end)) << c.end;
        // G4ABC's last point, then K1ABC's first: the two tracks are apart.
        EXPECT_LT(text.find("50.299800"), text.find("50.000100")) << c.end;
    }
}

}  // namespace
}  // namespace logpellmark
