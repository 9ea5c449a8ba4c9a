// CSV (RFC 4180, CR LF line ends, UTF-8): a header row, then one row per chosen record with its
// UTC time, route, report type and what the report's decoding gave.
#include <optional>
#include <string>

#include "decimal_text.h"
#include "format_writers.h"
#include "output_text.h"
#include "plain_text.h"
#include "record_time.h"
#include "text_buffer.h"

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

// The most a field of text from the air takes in a row: its separator, the quotes, the "'"
// against a formula, and each byte twice (a quote doubled).
std::size_t MostOfField(std::string_view text) noexcept { return 4 + 2 * text.size(); }

// Writes a separator and one text field already made printable at `at`, where there is room
// for MostOfField: led by "'" where it begins like a formula, quoted where `quoted`, with its
// quotes doubled. Returns the end.
char* PutField(char* at, std::string_view text, bool quoted) noexcept {
    *at++ = ',';
    if (quoted) *at++ = '"';
    if (StartsLikeAFormula(text)) *at++ = '\'';
    if (quoted) {
        // Each quote written twice: the run up to and with it, then the quote again.
        for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos;) {
            at = PutText(at, text.substr(0, quote + 1));
            *at++ = '"';
            text.remove_prefix(quote + 1);
        }
    }
    at = PutText(at, text);
    if (quoted) *at++ = '"';
    return at;
}

class CsvWriter final : public RecordWriter {
public:
    explicit CsvWriter(const FormatSettings& settings) : settings_(settings) {}

    bool NeedsPositions() const override { return true; }

    void Add(const ChosenRecord& record, ExtractWriter& out) override {
        WriteHeaderRow(out);
        row_.Clear();
        if (const auto seconds = UtcSecondsOfHeader(record.header, settings_.logClock)) {
            row_.Commit(PutIsoUtcTime(row_.Room(kIsoUtcTimeLength), *seconds));
        }
        AddText(record.station);
        AddText(record.route.destination);
        AddText(record.route.path);
        const AprsReport* report = record.report;
        AddKindAndNumbers(record.information, report);
        if (report && report->symbolTable != '\0' && report->symbolCode != '\0') {
            const char symbol[2] = {report->symbolTable, report->symbolCode};
            AddText(std::string_view(symbol, 2));
        } else {
            row_ += ',';
        }
        AddText(report ? report->comment : std::string_view());
        out.WriteLine(row_.View());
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
        const std::size_t plain = PlainRunLength<',', '"'>(logBytes);
        if (plain == logBytes.size() && !StartsLikeAFormula(logBytes)) {
            char* const at = row_.Room(1 + logBytes.size());
            *at = ',';
            row_.Commit(PutText(at + 1, logBytes));
            return;
        }
        std::string_view text = logBytes;
        bool quoted = plain != logBytes.size();
        // What stopped the look may be a comma or a quote in printable ASCII, which needs no
        // conversion, or a byte that does.
        const std::string_view rest = logBytes.substr(plain);
        if (PlainRunLength<>(rest) != rest.size()) {
            text_.clear();
            AppendOutputText(text_, logBytes);
            text = text_;
            quoted = NeedsQuotes(text);
        }
        row_.Commit(PutField(row_.Room(MostOfField(text)), text, quoted));
    }

    // The report kind's word, then latitude, longitude, speed, course and altitude.
    void AddKindAndNumbers(std::string_view information, const AprsReport* report) {
        const std::string_view kind = KindWord(information.empty() ? '\0' : information.front());
        char* at = row_.Room(1 + kind.size() + 5 * (1 + kFixedTextMax));
        *at++ = ',';
        at = PutText(at, kind);
        const bool placed = report != nullptr && report->kind == AprsReport::Kind::Position;
        const auto number = [&](std::optional<double> value, int decimals) {
            *at++ = ',';
            if (value) at = PutFixed(at, *value, decimals);
        };
        number(placed ? std::optional<double>(report->position.latitude) : std::nullopt, 6);
        number(placed ? std::optional<double>(report->position.longitude) : std::nullopt, 6);
        number(report ? report->speedKmh : std::nullopt, 1);
        number(report ? report->courseDeg : std::nullopt, 1);
        number(report ? report->altitudeM : std::nullopt, 1);
        row_.Commit(at);
    }

    FormatSettings settings_;
    bool headerWritten_ = false;
    // Kept between records, so that a row costs no allocation once the longest has been seen;
    // text_ holds a field's converted text.
    TextBuffer row_;
    std::string text_;
};

}  // namespace

std::unique_ptr<RecordWriter> MakeCsvWriter(const FormatSettings& settings) {
    return std::make_unique<CsvWriter>(settings);
}

}  // namespace logpellmark
