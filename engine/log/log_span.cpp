// Reading a log's first and last header times from its two ends.
#include "log_span.h"

#include <cstdio>
#include <memory>
#include <string>

#include "file_names.h"
#include "log_record.h"
#include "record_time.h"

namespace logpellmark {

namespace {

// CR and LF each end a line by themselves, so a CR LF pair leaves an empty line between its two
// bytes; IsHeaderLine turns that down, as it does not begin with a digit.
bool IsLineEnd(char c) noexcept { return c == '\r' || c == '\n'; }

std::optional<std::int64_t> TimeOfLine(std::string_view line) {
    if (!IsHeaderLine(line)) return std::nullopt;
    return LogClockSecondsOfHeader(line);
}

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

}  // namespace

std::optional<std::int64_t> FirstHeaderTime(std::string_view start, bool whole) {
    std::size_t at = 0;
    while (at < start.size()) {
        std::size_t end = at;
        while (end < start.size() && !IsLineEnd(start[end])) ++end;
        // The last line may go on past the bytes read, and a header cut short must not be read for
        // its time.
        if (end == start.size() && !whole) break;
        if (const auto time = TimeOfLine(start.substr(at, end - at))) return time;
        // After a last line without an end this is one past the size; the loop's test stops before
        // substr sees it.
        at = end + 1;
    }
    return std::nullopt;
}

std::optional<std::int64_t> LastHeaderTime(std::string_view end, bool whole) {
    std::size_t stop = end.size();
    while (stop > 0) {
        // With "A\nB\n", stop 4 gives an empty line, stop 3 gives "B" and stop 1 gives "A".
        std::size_t begin = stop;
        while (begin > 0 && !IsLineEnd(end[begin - 1])) --begin;
        if (begin == 0 && !whole) break;
        if (const auto time = TimeOfLine(end.substr(begin, stop - begin))) return time;
        // At 0 there is no line end to step over, and begin - 1 would wrap round to a huge number.
        if (begin == 0) break;
        stop = begin - 1;
    }
    return std::nullopt;
}

LogSpan LogSpanOfFile(const std::filesystem::path& path) {
    LogSpan span;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return span;
    const std::unique_ptr<std::FILE, FileCloser> file(OpenFile(path, "rb"));
    if (!file) return span;
    std::string bytes(kLogSpanLook, '\0');
    std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
    // A log of exactly kLogSpanLook bytes fills the buffer, so it is not taken as whole.
    const bool whole = read < kLogSpanLook;
    span.first = FirstHeaderTime(std::string_view(bytes).substr(0, read), whole);
    if (whole) {
        span.last = LastHeaderTime(std::string_view(bytes).substr(0, read), true);
        return span;
    }
    if (std::fseek(file.get(), -static_cast<long>(kLogSpanLook), SEEK_END) != 0) return span;
    // The buffer can be used again, since span.first holds a number and not a view into it.
    read = std::fread(bytes.data(), 1, bytes.size(), file.get());
    span.last = LastHeaderTime(std::string_view(bytes).substr(0, read), false);
    return span;
}

}  // namespace logpellmark
