// The times a log begins and ends with, from its first and last headers, read without reading
// the rest of it: enough to tell logs given out of order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace logpellmark {

struct LogSpan {
    // Seconds since 1970 on the log's clock of its first and last header with a time.
    std::optional<std::int64_t> first;
    std::optional<std::int64_t> last;
};

// The span of the log file at `path`, from at most kLogSpanLook bytes at each end; a bound is
// none where no header with a time lies there, or where the file cannot be read.
inline constexpr std::size_t kLogSpanLook = 64 * 1024;
LogSpan LogSpanOfFile(const std::filesystem::path& path);

// The time of the first header with one among the whole lines of `start` (the log's first
// bytes; a last line without its end is left out unless `whole`), and of the last among the
// whole lines of `end` (the log's last bytes; a first line is left out unless `whole`, as it
// may be the end of a longer one).
std::optional<std::int64_t> FirstHeaderTime(std::string_view start, bool whole);
std::optional<std::int64_t> LastHeaderTime(std::string_view end, bool whole);

}  // namespace logpellmark
