// Pieces of a regular file mapped into memory for reading, so that a log is framed where the
// system holds it instead of being copied first. A file cut while a piece of it is mapped
// does not end the process: the pages lost read as zeros, and the mapping tells that it saw
// the file cut, so that nothing read from them is used.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace logpellmark {

class LogMapping {
public:
    // A mapping of the file behind `stream`; none where the system maps no files this way (or
    // `stream` is no regular file). The stream stays the caller's and must stay open.
    static std::unique_ptr<LogMapping> Of(std::FILE* stream);
    ~LogMapping();
    LogMapping(const LogMapping&) = delete;
    LogMapping& operator=(const LogMapping&) = delete;

    // Bytes [start, start + size) of the file, at `data`, and `padding` bytes past them that
    // may be read whatever they hold: the file's own, or zeros past `fileSize` (its size as
    // known). Mapped until Unmap.
    struct View {
        const char* data = nullptr;
        void* base = nullptr;
        std::size_t mapped = 0;
        int guard = -1;
    };
    // False when the piece cannot be mapped (no address space left, say).
    bool Map(std::uint64_t start, std::size_t size, std::size_t padding, std::uint64_t fileSize,
             View& view) noexcept;
    void Unmap(View& view) noexcept;

    // Whether a page of a view was found gone since the mapping was made: the file was cut.
    bool SawCut() const noexcept { return cut_.load(); }

    // The file's size now; none when it cannot be told.
    bool SizeNow(std::uint64_t& size) const noexcept;
    // Reads up to `size` bytes at `start` into `into`; the count read (0 at a failure).
    std::size_t ReadAt(std::uint64_t start, char* into, std::size_t size) const noexcept;

private:
    explicit LogMapping(int descriptor) noexcept : descriptor_(descriptor) {}

    int descriptor_;
    std::atomic<bool> cut_{false};
};

}  // namespace logpellmark
