// Opening the extract at the first copy, after the checks on its name and place.
#include "extract_place.h"

#include <algorithm>
#include <string>

#include "failure.h"
#include "file_names.h"
#include "file_replacement.h"
#include "log_text.h"
#include "start_marker.h"

namespace logpellmark {

namespace {

// Yes when `path` is the first log or one of the further logs.
bool IsOneOfTheLogs(const ExtractInput& input, const std::filesystem::path& path) {
    if (SameFile(path, input.log)) return true;
    return std::any_of(input.furtherLogs.begin(), input.furtherLogs.end(),
                       [&](const std::filesystem::path& log) { return SameFile(path, log); });
}

// Yes when a file is at `path` that the format (`writer`'s, or the extract's when null) did
// not write. A file that cannot be read counts as another's.
bool IsOtherFile(const std::filesystem::path& path, const RecordWriter* writer) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
        return false;
    }
    std::string head(kOutputHeadBytes, '\0');
    std::FILE* file = OpenFile(path, "rb");
    if (file == nullptr) return true;
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::fclose(file);
    return writer != nullptr ? !writer->BeganFile(head) : !BeginsWithStartMarker(head);
}

[[noreturn]] void RefuseLogAsExtract(const std::filesystem::path& extractPath) {
    throw Failure(ErrorNumber::PathFileAccessError,
                  Utf8OfPath(extractPath) + " is the log being read; choose another name");
}

// Standard output appended to a log would grow the log while it is read.
void CheckStreamIsNoLog(const ExtractInput& input, std::FILE* stream) {
    const auto refuse = [](const std::string& logName) {
        throw Failure(ErrorNumber::PathFileAccessError,
                      "standard output is the log being read: " + logName);
    };
    if (input.stream != nullptr ? SameFile(stream, input.stream) : SameFile(stream, input.log)) {
        refuse(input.stream != nullptr ? std::string("standard input") : Utf8OfPath(input.log));
    }
    for (const std::filesystem::path& log : input.furtherLogs) {
        if (SameFile(stream, log)) refuse(Utf8OfPath(log));
    }
}

}  // namespace

bool WrittenWholeOrNotAtAll(const ExtractOutput& output) noexcept {
    return output.recordWriter != nullptr && !std::holds_alternative<ExtractOnStream>(output.place);
}

void CheckExtractPlace(const ExtractInput& input, const ExtractOutput& output) {
    if (const auto* onStream = std::get_if<ExtractOnStream>(&output.place)) {
        CheckStreamIsNoLog(input, onStream->stream);
        return;
    }
    const auto* path = std::get_if<std::filesystem::path>(&output.place);
    if (path == nullptr) return;
    const std::filesystem::path folder = path->parent_path();
    std::error_code error;
    if (!folder.empty() && folder != input.log.parent_path() &&
        !std::filesystem::is_directory(folder, error)) {
        throw Failure(ErrorNumber::PathNotFound, Utf8OfPath(*path));
    }
    if (std::filesystem::is_directory(*path, error)) {
        throw Failure(ErrorNumber::PathFileAccessError, Utf8OfPath(*path) + " is a folder");
    }
    if (IsOneOfTheLogs(input, *path)) RefuseLogAsExtract(*path);
}

std::optional<ExtractWriter> OpenExtract(const ExtractInput& input,
                                         const ExtractOutput& output,
                                         std::filesystem::path& extractPath) {
    // A stream or a path was checked before the first log was read (CheckExtractPlace).
    if (const auto* onStream = std::get_if<ExtractOnStream>(&output.place)) {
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
        extractPath = named.folder / PathOfUtf8(name + named.extension);
        if (IsOneOfTheLogs(input, extractPath)) RefuseLogAsExtract(extractPath);
        if (named.replaceOther && IsOtherFile(extractPath, output.recordWriter) &&
            !named.replaceOther(extractPath)) {
            return std::nullopt;
        }
    }
    if (WrittenWholeOrNotAtAll(output) && FileReplacement::Suits(extractPath)) {
        return ExtractWriter::Replacing(extractPath);
    }
    return ExtractWriter::Create(extractPath);
}

}  // namespace logpellmark
