// Pieces of a regular file read at given offsets, from any thread at once, without moving the
// stream it was opened as: what the chunked framer reads its chunks with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace logpellmark {

class LogPieces {
public:
    // The pieces of the regular file behind `stream`, which stays the caller's and must stay
    // open.
    explicit LogPieces(std::FILE* stream) noexcept : stream_(stream) {}

    // Reads up to `size` bytes at `start` into `into`: the count read, less than `size` only
    // at the file's end (or when reading fails).
    std::size_t ReadAt(std::uint64_t start, char* into, std::size_t size) const noexcept;

    // The file's size now; none when it cannot be told.
    std::optional<std::uint64_t> SizeNow() const noexcept;

private:
    std::FILE* stream_;
};

}  // namespace logpellmark
