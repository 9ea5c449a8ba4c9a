// Opening the extract at the first copy, after the checks on its name and place.
#include "extract_place.h"

#include <algorithm>
#include <string>

#include "failure.h"
#include "file_names.h"
#include "log_text.h"

namespace logpellmark {

namespace {

// Yes when `path` is the first log or one of the further logs.
bool IsOneOfTheLogs(const ExtractInput& input, const std::filesystem::path& path) {
    if (SameFile(path, input.log)) return true;
    return std::any_of(input.furtherLogs.begin(), input.furtherLogs.end(),
                       [&](const std::filesystem::path& log) { return SameFile(path, log); });
}

}  // namespace

ExtractWriter OpenExtract(const ExtractInput& input, const ExtractOutput& output, std::FILE* log,
                          const std::filesystem::path& logPath,
                          std::filesystem::path& extractPath) {
    if (const auto* onStream = std::get_if<ExtractOnStream>(&output.place)) {
        // Standard output appended to a log would grow the log while it is read.
        const bool onALog =
            SameFile(onStream->stream, log) ||
            std::any_of(input.furtherLogs.begin(), input.furtherLogs.end(),
                        [&](const std::filesystem::path& other) {
                            return SameFile(onStream->stream, other);
                        });
        if (onALog) {
            throw Failure(ErrorNumber::PathFileAccessError,
                          "standard output is the log being read: " + Utf8OfPath(logPath));
        }
        extractPath = "-";
        return ExtractWriter::OnStream(onStream->stream, "standard output");
    }
    if (const auto* path = std::get_if<std::filesystem::path>(&output.place)) {
        extractPath = *path;
    } else {
        const auto& named = std::get<ExtractNamedInFolder>(output.place);
        const std::string name = named.name ? named.name() : std::string();
        if (!IsBareFileName(name)) {
            throw Failure(ErrorNumber::BadFileName, "\"" + name + "\" is not a bare file name");
        }
        extractPath = named.folder / PathOfUtf8(name + ".txt");
    }
    if (IsOneOfTheLogs(input, extractPath)) {
        throw Failure(ErrorNumber::PathFileAccessError,
                      Utf8OfPath(extractPath) + " is the log being read; choose another name");
    }
    return ExtractWriter::Create(extractPath);
}

}  // namespace logpellmark
