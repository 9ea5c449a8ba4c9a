// Windows of a regular file mapped for reading, where the system maps files: the chunked
// framer scans a big log through them instead of copying it. A file cut under a window never
// ends the process: the pages it lost read as zeros, and the window tells where they begin.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace logpellmark {

class MappedWindow {
public:
    ~MappedWindow();
    MappedWindow(const MappedWindow&) = delete;
    MappedWindow& operator=(const MappedWindow&) = delete;

    // The file's bytes from Start() on, Length() of them.
    const char* Data() const noexcept { return data_; }
    std::uint64_t Start() const noexcept { return start_; }
    std::size_t Length() const noexcept { return length_; }
    // Whether the file's bytes [from, to) lie in the window.
    bool Holds(std::uint64_t from, std::uint64_t to) const noexcept {
        return from >= start_ && to <= start_ + length_;
    }
    // Whether a page of the window below `end` (a place in it) was found gone, the file cut
    // under it: bytes read from there on may be zeros instead of the file's.
    bool CutBefore(const char* end) const noexcept;

private:
    friend class LogMapping;
    MappedWindow(const char* data, std::uint64_t start, std::size_t length, int guard) noexcept
        : data_(data), start_(start), length_(length), guard_(guard) {}

    const char* data_;
    std::uint64_t start_;
    std::size_t length_;
    int guard_;  // its entry among the windows the bus-error handler looks after
};

class LogMapping {
public:
    // Whether files are mapped here (not on Windows, where the log is read instead).
    static bool Available() noexcept;

    // The windows of the file open as `descriptor`, which stays the caller's and must stay
    // open while a window lives.
    explicit LogMapping(int descriptor) noexcept : descriptor_(descriptor) {}

    // A window that holds the file's bytes [from, to): the last one handed out when it holds
    // them, or else a new one of at least `windowBytes` from the page of `from` on. None when
    // the bytes cannot be mapped. The caller reads no byte of it past the file's end.
    std::shared_ptr<const MappedWindow> Holding(std::uint64_t from, std::uint64_t to,
                                                std::size_t windowBytes) noexcept;

    // Whether the system keeps the pages of the file open as `descriptor` in the page cache in
    // large folios, as XFS does from Linux 5.18 on and ext4 from 6.16 on: such a file is read
    // through a mapping with few faults, at less cost than copying it out, where a file kept in
    // pages of 4 KiB costs more to map than to copy.
    static bool KeepsLargeFolios(int descriptor) noexcept;

private:
    // A new window of the file's bytes [from, from + length), from the page of `from` on.
    std::shared_ptr<const MappedWindow> Map(std::uint64_t from, std::uint64_t length) noexcept;

    int descriptor_;
    std::shared_ptr<const MappedWindow> last_;
};

// The pages found gone under mapped windows, and read as zeros, since the process began.
std::uint64_t MappedPagesFoundGone() noexcept;

}  // namespace logpellmark
