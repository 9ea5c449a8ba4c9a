// CSV (RFC 4180, CR LF line ends, UTF-8): a header row, then one row per chosen record with its
// UTC time, route, report type and what the report's decoding gave.
#include <optional>
#include <string>

#include "decimal_text.h"
#include "format_writers.h"
#include "header_route.h"
#include "output_text.h"
#include "record_time.h"

namespace logpellmark {

namespace {

constexpr std::string_view kHeaderRow =
    "time,station,destination,path,type,latitude,longitude,speed_kmh,course_deg,altitude_m,"
    "symbol,comment";

// Appends one field of text already made printable: quoted, its quotes doubled, where it holds
// a comma, a quote or a line end.
void AppendField(std::string& row, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        row += text;
        return;
    }
    row += '"';
    for (const char c : text) {
        if (c == '"') row += '"';
        row += c;
    }
    row += '"';
}

class CsvWriter final : public RecordWriter {
public:
    explicit CsvWriter(const FormatSettings& settings) : settings_(settings) {}

    bool NeedsPositions() const override { return true; }

    void Add(const ChosenRecord& record, ExtractWriter& out) override {
        if (!headerWritten_) {
            out.WriteLine(kHeaderRow);
            headerWritten_ = true;
        }
        row_.clear();
        if (const auto seconds = UtcSecondsOfHeader(record.header, settings_.logClock)) {
            row_ += IsoUtcTime(*seconds);
        }
        const HeaderRoute route = RouteOfHeader(record.header, record.station);
        AddText(record.station);
        AddText(route.destination);
        AddText(route.path);
        AddText(record.information.substr(0, 1));
        const AprsReport* report = record.report;
        const bool placed = report != nullptr && report->kind == AprsReport::Kind::Position;
        AddNumber(placed ? std::optional<double>(report->position.latitude) : std::nullopt, 6);
        AddNumber(placed ? std::optional<double>(report->position.longitude) : std::nullopt, 6);
        AddNumber(report ? report->speedKmh : std::nullopt, 1);
        AddNumber(report ? report->courseDeg : std::nullopt, 1);
        AddNumber(report ? report->altitudeM : std::nullopt, 1);
        row_ += ',';
        if (report && report->symbolTable != '\0' && report->symbolCode != '\0') {
            const char symbol[2] = {report->symbolTable, report->symbolCode};
            text_.clear();
            AppendOutputText(text_, std::string_view(symbol, 2));
            AppendField(row_, text_);
        }
        AddText(report ? report->comment : std::string_view());
        out.WriteLine(row_);
    }

    void Finish(ExtractWriter&) override {}

private:
    void AddText(std::string_view logBytes) {
        row_ += ',';
        text_.clear();
        AppendOutputText(text_, logBytes);
        AppendField(row_, text_);
    }

    void AddNumber(std::optional<double> value, int decimals) {
        row_ += ',';
        if (value) AppendFixed(row_, *value, decimals);
    }

    FormatSettings settings_;
    bool headerWritten_ = false;
    // Kept between records, so that a row costs no allocation once the longest has been seen.
    std::string row_;
    std::string text_;
};

}  // namespace

std::unique_ptr<RecordWriter> MakeCsvWriter(const FormatSettings& settings) {
    return std::make_unique<CsvWriter>(settings);
}

}  // namespace logpellmark
