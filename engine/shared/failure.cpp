// Failure values and the mapping from C library error codes to the classic numbers.
#include "failure.h"

#include <cerrno>
#include <filesystem>

namespace logpellmark {

// Turns error numbers and C library error codes into Failure values with readable descriptions.
// FailureFromErrno picks the number, the short constructor builds the description from the classic
// text plus the detail, and the long constructor stores the fields. The path handed to
// FailureFromErrno becomes that detail, so ENOSPC on "a.txt" reads "Disk full: a.txt".
std::string ClassicErrorText(ErrorNumber number) {
    switch (number) {
    case ErrorNumber::InvalidArgument: return "Invalid procedure call or argument";
    case ErrorNumber::OutOfMemory: return "Out of memory";
    case ErrorNumber::TypeMismatch: return "Type mismatch";
    case ErrorNumber::BadFileName: return "Bad file name or number";
    case ErrorNumber::FileNotFound: return "File not found";
    case ErrorNumber::DeviceIoError: return "Device I/O error";
    case ErrorNumber::DiskFull: return "Disk full";
    case ErrorNumber::InputPastEndOfFile: return "Input past end of file";
    case ErrorNumber::PermissionDenied: return "Permission denied";
    case ErrorNumber::PathFileAccessError: return "Path/File access error";
    case ErrorNumber::PathNotFound: return "Path not found";
    }
    return "Application-defined or object-defined error";
}

namespace {
std::string DescriptionOf(ErrorNumber number, const std::string& detail) {
    std::string text = ClassicErrorText(number);
    if (!detail.empty()) text += ": " + detail;
    return text;
}
}  // namespace

Failure::Failure(ErrorNumber number, const std::string& detail)
    : Failure(static_cast<int>(number), kErrorSource, DescriptionOf(number, detail)) {}

// The base class is initialised first and copies the description, so what() keeps its text when
// the parameter is then moved into description_. Moving it any earlier would leave what() without
// its text.
Failure::Failure(int number, std::string source, std::string description, std::string helpFile,
                 long helpContext)
    : std::runtime_error(description),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)),
      helpFile_(std::move(helpFile)),
      helpContext_(helpContext) {}

Failure FailureFromErrno(int errnoValue, const std::string& path) {
    switch (errnoValue) {
    case ENOENT: {
        // "File not found" when the folder is there, "Path not found" when it is not.
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        // A bare name such as "day.txt" has an empty parent and counts as lying in an existing
        // folder, giving 53. With an error code passed, is_directory returns false instead of
        // throwing, so a parent that cannot be examined gives 76.
        const bool folderThere = parent.empty() || std::filesystem::is_directory(parent, ec);
        return Failure(folderThere ? ErrorNumber::FileNotFound : ErrorNumber::PathNotFound, path);
    }
    case ENOTDIR: return Failure(ErrorNumber::PathNotFound, path);
    case EACCES:
    case EPERM: {
#ifdef _WIN32
        // Windows refuses to open a folder as a file with "access denied"; it is the same
        // mistake that gives "Path/File access error" elsewhere.
        std::error_code ec;
        // A failed query also returns false here, and the case then ends as "Permission denied".
        if (std::filesystem::is_directory(path, ec)) {
            return Failure(ErrorNumber::PathFileAccessError, path);
        }
#endif
        return Failure(ErrorNumber::PermissionDenied, path);
    }
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG: return Failure(ErrorNumber::DiskFull, path);
    case EIO: return Failure(ErrorNumber::DeviceIoError, path);
    case ENAMETOOLONG:
    case EINVAL: return Failure(ErrorNumber::BadFileName, path);
    // Codes without a case of their own, EISDIR among them, end here as 75.
    default: return Failure(ErrorNumber::PathFileAccessError, path);
    }
}

}  // namespace logpellmark
