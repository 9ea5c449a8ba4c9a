// The offsets and sizes of open streams, in the 64-bit calls of each system.
#include "stream_place.h"

#include <sys/stat.h>
#if !defined(_WIN32)
#include <sys/types.h>
#include <unistd.h>
#else
#include <io.h>
#endif

namespace logpellmark {

// Asks the descriptor for its status, so the stream's position stays where it is; a pipe or a
// device gives none, an empty regular file 0.
std::optional<std::uint64_t> RegularFileSize(std::FILE* stream) noexcept {
#ifdef _WIN32
    struct _stat64 status;
    if (_fstat64(_fileno(stream), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        return std::nullopt;
    }
#else
    struct stat status;
    if (fstat(fileno(stream), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
#endif
    return static_cast<std::uint64_t>(status.st_size);
}

// Moves the descriptor by 0 and takes the offset it reports. With a buffered stream that offset
// would lie past the bytes handed out so far.
std::uint64_t StreamPosition(std::FILE* stream) noexcept {
#ifdef _WIN32
    const auto at = _lseeki64(_fileno(stream), 0, SEEK_CUR);
#else
    const auto at = lseek(fileno(stream), 0, SEEK_CUR);
#endif
    // A failed seek gives -1, as on a pipe, and becomes 0, which callers cannot tell from the
    // start of a file.
    return at > 0 ? static_cast<std::uint64_t>(at) : 0;
}

// Goes through the stream, not the descriptor, so that its end-of-file mark is cleared too.
bool SeekStream(std::FILE* stream, std::uint64_t offset) noexcept {
#ifdef _WIN32
    return _fseeki64(stream, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
    return fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

}  // namespace logpellmark
