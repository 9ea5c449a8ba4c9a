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

// The word the type column holds for a report kind: a spreadsheet would take a bare "=" or "'"
// for a formula or a text mark.
std::string_view KindWord(char kind) noexcept {
    switch (kind) {
    case '!': return "position";
    case '=': return "position-messaging";
    case '/': return "position-timestamped";
    case '@': return "position-timestamped-messaging";
    case '$': return "nmea";
    case '_': return "weather";
    case '`':
    case '\'': return "mic-e";
    default: return "other";
    }
}

// Whether a spreadsheet would read a cell beginning so as a formula (or drop the first byte and
// then do so): text from the air must stay text.
bool StartsLikeAFormula(std::string_view text) noexcept {
    constexpr std::string_view kFormulaStarts = "=+-@\t\r";
    return !text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos;
}

// Whether a field must be quoted: it holds a comma, a quote or a line end.
bool NeedsQuotes(std::string_view text) noexcept {
    for (const char c : text) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    }
    return false;
}

// Appends one text field already made printable: led by "'" where it begins like a formula,
// quoted, its quotes doubled, where it holds a comma, a quote or a line end.
void AppendField(std::string& row, std::string_view text) {
    const bool quoted = NeedsQuotes(text);
    if (quoted) row += '"';
    if (StartsLikeAFormula(text)) row += '\'';
    if (!quoted) {
        row.append(text);
        return;
    }
    // Each quote written twice: the run up to and with it, then the quote again.
    for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos;) {
        row.append(text.substr(0, quote + 1));
        row += '"';
        text.remove_prefix(quote + 1);
    }
    row.append(text);
    row += '"';
}

// Whether the log's bytes make a field as they stand: printable ASCII or tabs, no comma and no
// quote, and no formula's start. Most stations, routes and comments do, and then cost one look.
bool GoesInAsItIs(std::string_view logBytes) noexcept {
    for (const char c : logBytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte >= 0x7F || byte == ',' || byte == '"') {
            return false;
        }
    }
    return !StartsLikeAFormula(logBytes);
}

class CsvWriter final : public RecordWriter {
public:
    explicit CsvWriter(const FormatSettings& settings) : settings_(settings) {}

    bool NeedsPositions() const override { return true; }

    void Add(const ChosenRecord& record, ExtractWriter& out) override {
        WriteHeaderRow(out);
        row_.clear();
        if (const auto seconds = UtcSecondsOfHeader(record.header, settings_.logClock)) {
            AppendIsoUtcTime(row_, *seconds);
        }
        const HeaderRoute route = RouteOfHeader(record.header, record.station);
        AddText(record.station);
        AddText(route.destination);
        AddText(route.path);
        row_ += ',';
        row_ += KindWord(record.information.empty() ? '\0' : record.information.front());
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

    // A CSV with no record still has its header row.
    void Finish(ExtractWriter& out) override { WriteHeaderRow(out); }

    // A file of ours begins with the header row; a table with other columns is another's.
    bool BeganFile(std::string_view head) const override {
        return head.starts_with(kHeaderRow) && head.substr(kHeaderRow.size()).starts_with("\r\n");
    }

private:
    void WriteHeaderRow(ExtractWriter& out) {
        if (headerWritten_) return;
        out.WriteLine(kHeaderRow);
        headerWritten_ = true;
    }

    void AddText(std::string_view logBytes) {
        row_ += ',';
        if (GoesInAsItIs(logBytes)) {
            row_.append(logBytes);
            return;
        }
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
