// Expanding "*" and "?" in LOG arguments on Windows, as a POSIX shell would have done, and
// telling logs given out of order.
#include "log_arguments.h"

#include <cstdint>
#include <optional>

#include "log_span.h"
#include "log_text.h"

#ifdef _WIN32
#include <algorithm>
#include <string_view>

#include "windows_api.h"
#endif

namespace logpellmark {

#ifdef _WIN32

namespace {

// The files (not folders) a pattern matches, folder part kept as written; empty when none.
std::vector<std::string> Matches(const std::string& pattern) {
    const std::wstring wide = WideOfBytes(pattern, CP_UTF8);
    const std::size_t slash = wide.find_last_of(L"\\/:");
    const std::wstring folder = slash == std::wstring::npos ? L"" : wide.substr(0, slash + 1);
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return {};
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.emplace_back(found.cFileName);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // Daily logs named by date come out in date order.
    std::sort(names.begin(), names.end());
    std::vector<std::string> files;
    for (const std::wstring& name : names) files.push_back(BytesOfWide(folder + name, CP_UTF8));
    return files;
}

}  // namespace

std::vector<std::string> ExpandLogArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> logs;
    for (const std::string& argument : arguments) {
        const std::size_t lastPart = argument.find_last_of("\\/:");
        const std::string_view name = lastPart == std::string::npos
                                          ? std::string_view(argument)
                                          : std::string_view(argument).substr(lastPart + 1);
        std::vector<std::string> files;
        if (name.find_first_of("*?") != std::string_view::npos) files = Matches(argument);
        if (files.empty()) {
            logs.push_back(argument);
        } else {
            logs.insert(logs.end(), files.begin(), files.end());
        }
    }
    return logs;
}

#else

std::vector<std::string> ExpandLogArguments(const std::vector<std::string>& arguments) {
    return arguments;
}

#endif

std::vector<std::size_t> LogsBeginningEarly(const std::vector<std::string>& logs) {
    std::vector<std::size_t> early;
    std::optional<std::int64_t> lastEnd;
    for (std::size_t i = 0; i < logs.size(); ++i) {
        const LogSpan span = LogSpanOfFile(PathOfUtf8(logs[i]));
        if (i > 0 && span.first && lastEnd && *span.first < *lastEnd) early.push_back(i);
        lastEnd = span.last;
    }
    return early;
}

}  // namespace logpellmark
