// Writing a file under a temporary name beside it and renaming it over the file at the end.
#include "file_replacement.h"

#include <cerrno>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "failure.h"
#include "log_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include "windows_api.h"
#else
#include <unistd.h>
#endif

namespace logpellmark {

namespace {

namespace fs = std::filesystem;

// The file a link leads to, or `path` itself: a link to the extract stays a link.
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    if (!fs::is_symlink(path, error)) return path;
    const fs::path resolved = fs::canonical(path, error);
    return error ? path : resolved;
}

// A name for the temporary beside `target`, hidden where names with a leading dot are.
fs::path TemporaryBeside(const fs::path& target) {
    static std::random_device random;
    fs::path name(".");
    name += target.filename();
    name += "." + std::to_string(random()) + ".part";
    return target.parent_path() / name;
}

// Opens `path` for writing only when no file of that name exists; null (errno set) when it
// cannot. A new file gets the permissions files get; `mode`, when given, is set instead.
std::FILE* CreateNew(const fs::path& path, std::optional<unsigned> mode) {
#ifdef _WIN32
    (void)mode;
    const int fd = _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY,
                          _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* file = _wfdopen(fd, L"wb");
#else
    const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = mode && fchmod(fd, *mode) != 0 ? nullptr : fdopen(fd, "wb");
#endif
    if (file == nullptr) {
        const int error = errno;
#ifdef _WIN32
        _close(fd);
        _wunlink(path.c_str());
#else
        close(fd);
        unlink(path.c_str());
#endif
        errno = error;
    }
    return file;
}

// Whether a new version of `target` may be written (errno set when not); `mode` is then the
// older file's permission bits, none when there is no older file.
bool MayReplace(const fs::path& target, std::optional<unsigned>& mode) {
#ifdef _WIN32
    (void)mode;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        errno = EACCES;
        return false;
    }
    return true;
#else
    struct stat status {};
    if (stat(target.c_str(), &status) != 0) return true;
    // A file its owner may not write is not replaced behind their back.
    if (access(target.c_str(), W_OK) != 0) return false;
    mode = status.st_mode & 07777;
    return true;
#endif
}

bool Synced(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    // A file system that cannot sync (a pipe-like target never gets here) is no failure.
    return fsync(fileno(file)) == 0 || errno == EINVAL;
#endif
}

bool RenamedOver(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    const DWORD error = GetLastError();
    errno = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? EACCES
            : error == ERROR_DISK_FULL                                       ? ENOSPC
                                                                             : EIO;
    return false;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

bool FileReplacement::Suits(const fs::path& target) {
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    return status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular;
}

FileReplacement::FileReplacement(const fs::path& target)
    : target_(Resolved(target)), name_(Utf8OfPath(target)) {
    std::optional<unsigned> mode;
    errno = 0;
    if (!MayReplace(target_, mode)) throw FailureFromErrno(errno, name_);
    for (int attempt = 0; file_ == nullptr; ++attempt) {
        temporary_ = TemporaryBeside(target_);
        errno = 0;
        file_ = CreateNew(temporary_, mode);
        if (file_ == nullptr && (errno != EEXIST || attempt == 16)) {
            temporary_.clear();
            throw FailureFromErrno(errno, name_);
        }
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

FileReplacement::~FileReplacement() {
    if (file_ != nullptr) std::fclose(file_);
    if (!temporary_.empty()) {
        std::error_code ignored;
        fs::remove(temporary_, ignored);
    }
}

void FileReplacement::Commit() {
    std::FILE* file = file_;
    file_ = nullptr;
    errno = 0;
    const bool synced = Synced(file);
    int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (synced && !closed) error = errno;
    errno = 0;
    if (synced && closed && RenamedOver(temporary_, target_)) {
        temporary_.clear();
        return;
    }
    if (synced && closed) error = errno;
    throw FailureFromErrno(error != 0 ? error : EIO, name_);
}

}  // namespace logpellmark
