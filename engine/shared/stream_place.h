// Where an open stream stands in the file behind it, and how long that file is: what the
// readers of a log ask before they read it and when they take over from each other.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

namespace logpellmark {

// The size of the regular file behind `stream`; none for anything else.
std::optional<std::uint64_t> RegularFileSize(std::FILE* stream) noexcept;

// The offset in its file that `stream` (unbuffered) reads next; 0 where it cannot be told.
std::uint64_t StreamPosition(std::FILE* stream) noexcept;

// Puts `stream` at `offset` of its file; false when it cannot be put there.
bool SeekStream(std::FILE* stream, std::uint64_t offset) noexcept;

}  // namespace logpellmark
