// The output formats of an extract: their names, file extensions and writers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "record_writer.h"
#include "time_zone.h"

namespace logpellmark {

enum class OutputFormat { UiView, Tnc2, Csv, Gpx, Kml };

// The format a name on the command line stands for ("uiview", "tnc2", "csv", "gpx", "kml", in
// any case); none for any other name.
std::optional<OutputFormat> OutputFormatOfName(std::string_view name) noexcept;

// The extension an extract of the format is named with: ".txt", ".txt", ".csv", ".gpx", ".kml".
std::string_view ExtensionOf(OutputFormat format) noexcept;

struct FormatSettings {
    // The clock the log was stamped on, for the UTC times written.
    TimeZone logClock;
    // GPX: a station's track begins a new segment after more than this many seconds without
    // a position; 0: never.
    std::int64_t gapSeconds = 30 * 60;
};

// The writer for the format; none for UiView, which the run writes itself.
std::unique_ptr<RecordWriter> MakeRecordWriter(OutputFormat format, const FormatSettings& settings);

}  // namespace logpellmark
