// Pieces of a regular file read at given offsets, from any thread at once, without moving the
// stream it was opened as: what the chunked framer reads its chunks with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace logpellmark {

class LogPieces {
public:
    // The pieces of the regular file behind `stream`, which stays the caller's and must stay
    // open; none for anything else.
    static std::unique_ptr<LogPieces> Of(std::FILE* stream);

    // Reads up to `size` bytes at `start` into `into`: the count read, less than `size` only
    // at the file's end (or when reading fails).
    std::size_t ReadAt(std::uint64_t start, char* into, std::size_t size) const noexcept;

    // The file's size now; false when it cannot be told.
    bool SizeNow(std::uint64_t& size) const noexcept;

private:
    explicit LogPieces(std::FILE* stream) noexcept : stream_(stream) {}

    std::FILE* stream_;
};

}  // namespace logpellmark
