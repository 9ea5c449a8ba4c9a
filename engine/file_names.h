// Which output names the extract may be given, and whether two paths name one file.
#pragma once

#include <filesystem>
#include <string_view>

namespace logpellmark {

// Yes for a bare file name: not empty, and no path separator ("/" or "\") and no NUL in it.
bool IsBareFileName(std::string_view name) noexcept;

// Yes when both paths lead to the same existing file, however they are spelled.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) noexcept;

}  // namespace logpellmark
