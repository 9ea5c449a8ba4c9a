// The file-open dialog's refusals, in one place for both windows and for a dropped log.
#include "log_choice.h"

#ifdef _WIN32
#include "windows_api.h"
#else
#include <unistd.h>
#endif

#include "log_text.h"

namespace logpellmark {

namespace {

// Read-only in either sense: marked so for everyone (on Windows the read-only attribute), or
// not writable by this user.
bool IsReadOnlyFile(const std::filesystem::path& path) {
    using std::filesystem::perms;
    std::error_code error;
    const perms mode = std::filesystem::status(path, error).permissions();
    if (error) return true;
    if ((mode & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none) {
        return true;
    }
#ifdef _WIN32
    return false;
#else
    return access(path.c_str(), W_OK) != 0;
#endif
}

// A folder no new file can be written into. On Windows a folder's read-only attribute says
// nothing of that (Explorer uses it for folders it shows in its own way): there it is a folder
// on a read-only volume, such as a CD.
bool IsWriteProtectedFolder(const std::filesystem::path& folder) {
#ifdef _WIN32
    wchar_t volume[MAX_PATH] = {};
    DWORD flags = 0;
    return GetVolumePathNameW(folder.c_str(), volume, MAX_PATH)
           && GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)
           && (flags & FILE_READ_ONLY_VOLUME) != 0;
#else
    return IsReadOnlyFile(folder);
#endif
}

}  // namespace

std::string RefusalOfLogChoice(const std::filesystem::path& path) {
    const std::filesystem::path file = std::filesystem::absolute(path);
    const std::filesystem::path folder = file.parent_path();
    const std::string shown = Utf8OfPath(std::filesystem::path(path).make_preferred());
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return "The folder of " + shown + " does not exist.";
    }
    if (!std::filesystem::exists(file, error)) return shown + "\rThe file does not exist.";
    if (!std::filesystem::is_regular_file(file, error)) return shown + "\rThis is not a file.";
    if (IsReadOnlyFile(file)) {
        return shown + "\rThe file is read-only. Choose a log that may be written.";
    }
    if (IsWriteProtectedFolder(folder)) {
        return shown + "\rThe folder is read-only, and the new log is written beside the chosen "
                       "one. Choose a log in a folder that may be written.";
    }
    return {};
}

}  // namespace logpellmark
