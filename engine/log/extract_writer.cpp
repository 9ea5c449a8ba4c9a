// The extract's output with every write checked.
#include "extract_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "failure.h"
#include "file_names.h"
#include "log_text.h"

#ifdef _WIN32
#include "windows_api.h"
#endif

namespace logpellmark {

namespace {
// A file is written 256 KiB at a time: the system takes its bytes in fewer, larger pieces than
// from writes of 64 KiB, which cost the run of a 1 GiB log about a fortieth more on one
// processor. A stream (a pipe above all) keeps blocks of 64 KiB: under wine a larger write to a
// pipe whose reader is gone fails as a bad handle, not as the reader gone.
constexpr std::size_t kFileBlockSize = 256 * 1024;
constexpr std::size_t kStreamBlockSize = 64 * 1024;
}  // namespace

[[noreturn]] void ExtractWriter::FailWriting(int error) const {
    if (!owned_) {
        // A pipe closed at its other end: EPIPE where SIGPIPE is not taken; on Windows the
        // system's own codes, which its C library only calls EINVAL.
#ifdef _WIN32
        const DWORD system = GetLastError();
        if (system == ERROR_NO_DATA || system == ERROR_BROKEN_PIPE ||
            system == ERROR_PIPE_NOT_CONNECTED) {
            throw ReaderGone(name_);
        }
#endif
        if (error == EPIPE) throw ReaderGone(name_);
    }
    throw FailureFromErrno(error, name_);
}

ExtractWriter::ExtractWriter(std::FILE* file, std::string name, bool owned)
    : file_(file),
      name_(std::move(name)),
      owned_(owned),
      blockSize_(owned ? kFileBlockSize : kStreamBlockSize) {
    pending_.reserve(blockSize_);
}

ExtractWriter ExtractWriter::Create(const std::filesystem::path& path) {
    errno = 0;
    std::FILE* file = OpenFile(path, "wb");
    if (file == nullptr) throw FailureFromErrno(errno, Utf8OfPath(path));
    // Our own block is the only buffer, so every failed write shows at once.
    std::setvbuf(file, nullptr, _IONBF, 0);
    return ExtractWriter(file, Utf8OfPath(path), true);
}

ExtractWriter ExtractWriter::Replacing(const std::filesystem::path& path) {
    auto replacement = std::make_unique<FileReplacement>(path);
    ExtractWriter writer(replacement->File(), Utf8OfPath(path), true);
    writer.replacement_ = std::move(replacement);
    return writer;
}

ExtractWriter ExtractWriter::OnStream(std::FILE* stream, std::string name) {
    return ExtractWriter(stream, std::move(name), false);
}

ExtractWriter::ExtractWriter(ExtractWriter&& other) noexcept
    : file_(other.file_), name_(std::move(other.name_)), owned_(other.owned_),
      blockSize_(other.blockSize_),
      pending_(std::move(other.pending_)), replacement_(std::move(other.replacement_)) {
    other.file_ = nullptr;
}

ExtractWriter::~ExtractWriter() {
    // A replacement not closed is incomplete: dropping it removes it.
    if (file_ == nullptr || replacement_ != nullptr) return;
    if (!pending_.empty()) std::fwrite(pending_.data(), 1, pending_.size(), file_);
    if (owned_) {
        std::fclose(file_);
    } else {
        std::fflush(file_);
    }
}

void ExtractWriter::Flush() {
    if (pending_.empty()) return;
    errno = 0;
    const std::size_t written = std::fwrite(pending_.data(), 1, pending_.size(), file_);
    if (written != pending_.size()) {
        const int error = errno != 0 ? errno : EIO;
        // What did reach the file stays there; what did not is dropped with the failure.
        pending_.clear();
        FailWriting(error);
    }
    pending_.clear();
}

void ExtractWriter::WriteLine(std::string_view line) {
    Write(line);
    Write("\r\n");
}

void ExtractWriter::Write(std::string_view bytes) {
    if (pending_.size() + bytes.size() > blockSize_) {
        Flush();
        if (bytes.size() > blockSize_) {
            // Bytes longer than the block go out on their own, not copied, a block at a time
            // (a pipe's reader gone shows as such only on writes no larger than a block).
            for (std::size_t at = 0; at < bytes.size(); at += blockSize_) {
                const std::size_t piece = std::min(blockSize_, bytes.size() - at);
                errno = 0;
                if (std::fwrite(bytes.data() + at, 1, piece, file_) != piece) {
                    FailWriting(errno != 0 ? errno : EIO);
                }
            }
            return;
        }
    }
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
}

void ExtractWriter::Close() {
    std::FILE* file = file_;
    Flush();
    file_ = nullptr;
    if (replacement_ != nullptr) {
        replacement_->Commit();
        return;
    }
    errno = 0;
    const int result = owned_ ? std::fclose(file) : std::fflush(file);
    if (result != 0) FailWriting(errno != 0 ? errno : EIO);
}

}  // namespace logpellmark
