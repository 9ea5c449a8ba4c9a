// The output formats by name and extension, and the writer of each.
#include "record_formats.h"

#include "format_writers.h"

namespace logpellmark {

namespace {

// Whether the two are the same name, ASCII letters compared in any case.
bool SameName(std::string_view given, std::string_view name) noexcept {
    // Equal lengths keep given[i] in range below, and a mere beginning such as "cs" does not pass
    // for "csv".
    if (given.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = given[i];
        // Only `given` is folded, so "GPX" matches "gpx"; `name` must be lower case already, or
        // its capitals match nothing.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != name[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<OutputFormat> OutputFormatOfName(std::string_view name) noexcept {
    if (SameName(name, "uiview")) return OutputFormat::UiView;
    if (SameName(name, "tnc2")) return OutputFormat::Tnc2;
    if (SameName(name, "csv")) return OutputFormat::Csv;
    if (SameName(name, "gpx")) return OutputFormat::Gpx;
    if (SameName(name, "kml")) return OutputFormat::Kml;
    return std::nullopt;
}

std::string_view ExtensionOf(OutputFormat format) noexcept {
    switch (format) {
    case OutputFormat::UiView:
    case OutputFormat::Tnc2:
        // Two formats share this extension, so the format cannot be told back from it.
        return ".txt";
    case OutputFormat::Csv:
        return ".csv";
    case OutputFormat::Gpx:
        return ".gpx";
    case OutputFormat::Kml:
        return ".kml";
    }
    // Reached only by a value that is none of the enumerators, since each of them returns above.
    return ".txt";
}

std::unique_ptr<RecordWriter> MakeRecordWriter(OutputFormat format,
                                               const FormatSettings& settings) {
    switch (format) {
    case OutputFormat::UiView:
        // Null is a regular result here, not a failure: test the pointer before calling through
        // it.
        return nullptr;
    case OutputFormat::Tnc2:
        // Takes no settings: this writer copies the log's bytes and writes no UTC times or track
        // segments.
        return MakeTnc2Writer();
    case OutputFormat::Csv:
        return MakeCsvWriter(settings);
    case OutputFormat::Gpx:
        return MakeGpxWriter(settings);
    case OutputFormat::Kml:
        return MakeKmlWriter(settings);
    }
    return nullptr;
}

}  // namespace logpellmark
