// Starts Windows' own programs (Notepad, Explorer) by their full paths, without waiting for
// them. Never by a bare name: Windows looks for a bare name in the current folder first, which
// the open dialog leaves at the log's folder, so a notepad.exe planted beside a log would run.
#include <string>

#include "platform_calls.h"

namespace logpellmark::win32 {

namespace {

// `name` in the folder the system names through `ask` (GetSystemDirectoryW or
// GetWindowsDirectoryW); empty when it names none.
template <typename Ask>
std::wstring InFolder(Ask ask, std::wstring_view name)
{
    std::wstring folder(MAX_PATH, L'\0');
    UINT length = ask(folder.data(), static_cast<UINT>(folder.size()));
    if (length >= folder.size()) {
        folder.resize(length);
        length = ask(folder.data(), static_cast<UINT>(folder.size()));
    }
    if (length == 0 || length >= folder.size())
        return {};
    folder.resize(length);
    return folder + L"\\" + std::wstring(name);
}

}  // namespace

std::wstring SystemProgram(std::wstring_view name)
{
    return InFolder(GetSystemDirectoryW, name);
}

std::wstring WindowsProgram(std::wstring_view name)
{
    return InFolder(GetWindowsDirectoryW, name);
}

namespace {

// The path quoted, so that a folder with spaces reaches the program whole.
std::wstring Quoted(const std::filesystem::path& file)
{
    return L"\"" + std::filesystem::absolute(file).make_preferred().wstring() + L"\"";
}

}  // namespace

bool StartDetached(const std::wstring& program, std::wstring commandLine)
{
    if (program.empty())
        return false;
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

bool StartNotepad(const std::filesystem::path& file)
{
    return StartDetached(SystemProgram(L"notepad.exe"),
                         L"notepad.exe " + Quoted(file));
}

bool ShowInExplorer(const std::filesystem::path& file)
{
    return StartDetached(WindowsProgram(L"explorer.exe"),
                         L"explorer.exe /select," + Quoted(file));
}

}  // namespace logpellmark::win32
