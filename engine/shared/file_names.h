// Which output names the extract may be given, how a path is opened, and whether two paths
// name one file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace logpellmark {

// Yes for a bare file name that Windows also accepts: not empty; none of < > : " / \ | ? *
// and no control character in it; no reserved device name (CON, PRN, AUX, NUL, COM1 to COM9,
// LPT1 to LPT9, in any case, alone or before an extension); no trailing dot or space.
bool IsBareWindowsFileName(std::string_view name) noexcept;

// Yes for a name that Windows takes for a device, not a file, whatever extension follows it:
// CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any case.
bool IsReservedDeviceName(std::string_view name) noexcept;

// Yes for a bare file name on this system: not empty, and no path separator ("/" or "\") and
// no NUL in it; on Windows, the rules of IsBareWindowsFileName.
bool IsBareFileName(std::string_view name) noexcept;

// Opens the file at `path` as std::fopen does with `mode` ("rb", "wb"); null, with errno set,
// when it cannot. On Windows the name reaches the system in wide characters: the narrow form
// that path::string() gives there is UTF-8, which fopen would take for the ANSI code page, so a
// folder such as "Jürgen" would not be found.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) noexcept;

// Yes when both paths lead to the same existing file, however they are spelled (on Windows
// also in another letter case, or through a hard link); outside Windows a FIFO counts as a file.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) noexcept;

// Yes when the open stream and the existing file at `path` (or the other open stream) are one
// regular file (or, outside Windows, one FIFO): standard output appended to the log, say.
// Devices and unnamed pipes are never the same.
bool SameFile(std::FILE* stream, const std::filesystem::path& path) noexcept;
bool SameFile(std::FILE* a, std::FILE* b) noexcept;

}  // namespace logpellmark
