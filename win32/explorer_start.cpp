// Shows a file in its folder with Explorer, and starts a program without waiting for it.
#include <vector>

#include "platform_calls.h"

namespace logpellmark::win32 {

bool StartDetached(const std::wstring& program, std::wstring commandLine)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return false;
    // Its window takes the focus once it is up; nothing is waited for.
    AllowSetForegroundWindow(process.dwProcessId);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool ShowInExplorer(const std::filesystem::path& file)
{
    std::vector<wchar_t> folder(MAX_PATH);
    const UINT length = GetWindowsDirectoryW(folder.data(), MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    const std::wstring explorer = std::wstring(folder.data(), length) + L"\\explorer.exe";
    // The path quoted after the switch, as Explorer reads it; a folder with spaces stays whole.
    return StartDetached(explorer, L"explorer.exe /select,\"" +
                                       std::filesystem::absolute(file).make_preferred().wstring() +
                                       L"\"");
}

}  // namespace logpellmark::win32
