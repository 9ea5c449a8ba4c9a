// Failures of the extract engine: one error type, carrying what the error report shows
// (number, source, description, help file, help context) in the numbering Windows users know.
#pragma once

#include <stdexcept>
#include <string>

namespace logpellmark {

// The classic run-time error numbers used for the conditions the engine meets.
enum class ErrorNumber : int {
    InvalidArgument = 5,       // malformed header line
    OutOfMemory = 7,
    TypeMismatch = 13,         // a start date that is no date
    BadFileName = 52,          // output name empty or not a bare name
    FileNotFound = 53,
    DeviceIoError = 57,
    DiskFull = 61,
    InputPastEndOfFile = 62,   // the log became shorter while it was read
    PermissionDenied = 70,
    PathFileAccessError = 75,
    PathNotFound = 76,
};

// The name every failure of this program gives as its source.
inline constexpr const char* kErrorSource = "logpellmark";

// The text Windows users know for a classic error number ("File not found", ...).
std::string ClassicErrorText(ErrorNumber number);

class Failure : public std::runtime_error {
public:
    // A failure of our own: the classic text, then ": " and the detail when there is one.
    Failure(ErrorNumber number, const std::string& detail = {});
    // A failure passed on from elsewhere, with all fields as they come.
    Failure(int number, std::string source, std::string description,
            std::string helpFile = {}, long helpContext = 0);

    int number() const noexcept { return number_; }
    const std::string& source() const noexcept { return source_; }
    const std::string& description() const noexcept { return description_; }
    const std::string& helpFile() const noexcept { return helpFile_; }
    long helpContext() const noexcept { return helpContext_; }

private:
    int number_;
    std::string source_;
    std::string description_;
    std::string helpFile_;
    long helpContext_;
};

// The extract was going to a stream whose reader has gone (a pipe closed at its other end, as
// by `| head`): 75, which a program writing to a pipe may take as its cue to end quietly.
class ReaderGone : public Failure {
public:
    explicit ReaderGone(const std::string& stream)
        : Failure(ErrorNumber::PathFileAccessError, stream + ": its reader has gone") {}
};

// The failure for a C library error code met while working on `path` (opening, reading,
// writing or closing): ENOENT gives 53 or 76, EACCES 70, ENOSPC 61, EIO 57, others 75.
Failure FailureFromErrno(int errnoValue, const std::string& path);

}  // namespace logpellmark
