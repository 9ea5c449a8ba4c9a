// The output formats by name and extension, and the writer of each.
#include "record_formats.h"

#include "format_writers.h"

namespace logpellmark {

// Turns a format's name into its enum value, and that value into a file extension and a writer.
// Names must match exactly, in lower case; other text gives no value. UiView has an extension but
// a null writer, so a caller must test the pointer before using it.
std::optional<OutputFormat> OutputFormatOfName(std::string_view name) noexcept {
    if (name == "uiview") return OutputFormat::UiView;
    if (name == "tnc2") return OutputFormat::Tnc2;
    if (name == "csv") return OutputFormat::Csv;
    if (name == "gpx") return OutputFormat::Gpx;
    if (name == "kml") return OutputFormat::Kml;
    return std::nullopt;
}

std::string_view ExtensionOf(OutputFormat format) noexcept {
    switch (format) {
    case OutputFormat::UiView:
    case OutputFormat::Tnc2:
        return ".txt";
    case OutputFormat::Csv:
        return ".csv";
    case OutputFormat::Gpx:
        return ".gpx";
    case OutputFormat::Kml:
        return ".kml";
    }
    // Reached only by a value that no case names; the switch has no default, which lets compilers
    // warn about an enumerator left out.
    return ".txt";
}

std::unique_ptr<RecordWriter> MakeRecordWriter(OutputFormat format,
                                               const FormatSettings& settings) {
    switch (format) {
    case OutputFormat::UiView:
        return nullptr;
    case OutputFormat::Tnc2:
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
