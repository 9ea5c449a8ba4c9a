// Output name rules and the same-file test that keeps the extract off the log.
#include "file_names.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>
#include "windows_api.h"
#else
#include <sys/stat.h>
#endif

namespace logpellmark {

namespace {

char UpperAscii(char c) noexcept {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    }
    return true;
}

// What tells one regular file from another: device and file number.
using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;

#ifdef _WIN32
std::optional<FileIdentity> IdentityOfHandle(HANDLE handle) noexcept {
    BY_HANDLE_FILE_INFORMATION info;
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

std::optional<FileIdentity> IdentityOf(std::FILE* stream) noexcept {
    return IdentityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) noexcept {
    // Asking for no access opens even a file that another program holds open for writing.
    HANDLE handle = CreateFileW(path.c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    const auto identity = IdentityOfHandle(handle);
    CloseHandle(handle);
    return identity;
}
#else
// A FIFO counts: the same one read as the log and written as the extract would feed itself.
std::optional<FileIdentity> IdentityOfStatus(int result, const struct stat& status) noexcept {
    if (result != 0 || (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode))) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

std::optional<FileIdentity> IdentityOf(std::FILE* stream) noexcept {
    struct stat status {};
    return IdentityOfStatus(fstat(fileno(stream), &status), status);
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) noexcept {
    struct stat status {};
    return IdentityOfStatus(stat(path.c_str(), &status), status);
}
#endif

}  // namespace

// Windows opens the device, not a file, for these names, whatever extension follows them
// (and spaces before the extension do not help).
bool IsReservedDeviceName(std::string_view name) noexcept {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    static constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view device : kDevices) {
        if (EqualsIgnoringCase(base, device)) return true;
    }
    if (base.size() == 4 && base[3] >= '1' && base[3] <= '9') {
        const std::string_view stem = base.substr(0, 3);
        return EqualsIgnoringCase(stem, "COM") || EqualsIgnoringCase(stem, "LPT");
    }
    return false;
}

bool IsBareWindowsFileName(std::string_view name) noexcept {
    if (name.empty()) return false;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20) return false;
    }
    if (name.find_first_of("<>:\"/\\|?*") != std::string_view::npos) return false;
    // Windows drops a trailing dot or space from a file name; such a name is refused here even
    // where ".txt" follows, so that the same names are good for the window and for Windows.
    if (name.back() == '.' || name.back() == ' ') return false;
    return !IsReservedDeviceName(name);
}

bool IsBareFileName(std::string_view name) noexcept {
#ifdef _WIN32
    return IsBareWindowsFileName(name);
#else
    return !name.empty() &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
#endif
}

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) noexcept {
#ifdef _WIN32
    wchar_t wideMode[8] = {};
    for (std::size_t i = 0; i + 1 < std::size(wideMode) && mode[i] != '\0'; ++i) {
        wideMode[i] = static_cast<wchar_t>(mode[i]);
    }
    return _wfopen(path.c_str(), wideMode);
#else
    return std::fopen(path.c_str(), mode);
#endif
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) noexcept {
#ifdef _WIN32
    // libstdc++ compares the volume and file index on Windows.
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
#else
    // Not std::filesystem::equivalent, which fails for two FIFOs.
    const auto identity = IdentityOf(a);
    return identity && identity == IdentityOf(b);
#endif
}

bool SameFile(std::FILE* stream, const std::filesystem::path& path) noexcept {
    const auto a = IdentityOf(stream);
    return a && a == IdentityOf(path);
}

bool SameFile(std::FILE* a, std::FILE* b) noexcept {
    const auto identity = IdentityOf(a);
    return identity && identity == IdentityOf(b);
}

}  // namespace logpellmark
