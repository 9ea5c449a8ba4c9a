// Output name rules and the same-file test that keeps the extract off the log.
#include "file_names.h"

#include <system_error>

namespace logpellmark {

bool IsBareFileName(std::string_view name) noexcept {
    return !name.empty() &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) noexcept {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace logpellmark
