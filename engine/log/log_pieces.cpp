// Positional reads: pread where there is one, ReadFile at an offset on Windows. Neither moves
// the file's own position, so that threads may read pieces of one file side by side.
#include "log_pieces.h"

#include <algorithm>

#include "stream_place.h"

#if defined(_WIN32)
#include <io.h>

#include "windows_api.h"
#else
#include <cerrno>
#include <unistd.h>
#endif

namespace logpellmark {

std::optional<std::uint64_t> LogPieces::SizeNow() const noexcept {
    return RegularFileSize(stream_);
}

std::size_t LogPieces::ReadAt(std::uint64_t start, char* into, std::size_t size) const noexcept {
    std::size_t got = 0;
#if defined(_WIN32)
    const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream_)));
    while (got < size) {
        const std::uint64_t at = start + got;
        OVERLAPPED place{};
        place.Offset = static_cast<DWORD>(at);
        place.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD read = 0;
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size - got, 1u << 30));
        if (!ReadFile(file, into + got, wanted, &read, &place) || read == 0) break;
        got += read;
    }
#else
    const int descriptor = fileno(stream_);
    while (got < size) {
        const ssize_t read =
            pread(descriptor, into + got, size - got, static_cast<off_t>(start + got));
        if (read > 0) {
            got += static_cast<std::size_t>(read);
        } else if (read == 0 || errno != EINTR) {
            break;
        }
    }
#endif
    return got;
}

}  // namespace logpellmark
