// Starts the system's text viewer, notepad.exe, on a file, without waiting for it.
#include "platform_calls.h"

namespace logpellmark::win32 {

bool StartNotepad(const std::filesystem::path& file)
{
    // The name quoted, so that a folder with spaces reaches notepad whole.
    std::wstring commandLine = L"notepad.exe \"" + file.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    // The viewer's window takes the focus once it is up; nothing is waited for.
    AllowSetForegroundWindow(process.dwProcessId);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace logpellmark::win32
