// The system's pieces the window hands work to: the file-open dialog, the message box, the text
// viewer, the file manager and the program's folder. Tests put their own in place of a person.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace logpellmark::win32 {

struct PlatformCalls {
    // Asks for the log with `preselected` filled in; an empty path when the person cancels.
    std::function<std::filesystem::path(HWND owner, const std::filesystem::path& preselected)>
        chooseLog;
    // A modal box with the OK button only.
    std::function<void(HWND owner, const std::wstring& title, const std::wstring& text)>
        showMessage;
    // A modal box with the buttons Yes and No, No the default; yes when Yes was chosen.
    std::function<bool(HWND owner, const std::wstring& title, const std::wstring& text)> askYesNo;
    // Starts the text viewer on `file` without waiting; no when it could not be started.
    std::function<bool(const std::filesystem::path& file)> startViewer;
    // Opens the folder of `file` in the file manager with the file selected, without waiting;
    // no when it could not be started.
    std::function<bool(const std::filesystem::path& file)> showInFolder;
    // Where search.avi and help.txt are.
    std::filesystem::path programFolder;
};

// The real ones: GetOpenFileNameW, MessageBoxW, notepad.exe and the folder of the .exe.
PlatformCalls SystemCalls();

// The file-open dialog for the log: one filter entry "Logfiles *.TXT", files that exist,
// no read-only ones, a shortcut taken as itself. Throws Failure when the dialog fails.
std::filesystem::path AskForLog(HWND owner, const std::filesystem::path& preselected);
// MessageBoxW with the OK button only.
void ShowOkBox(HWND owner, const std::wstring& title, const std::wstring& text);
// MessageBoxW with Yes and No, No the default.
bool AskYesNoBox(HWND owner, const std::wstring& title, const std::wstring& text);
// Starts the system folder's notepad.exe (by its full path) on `file` in a normal window that
// takes the focus.
bool StartNotepad(const std::filesystem::path& file);
// Starts Explorer (the Windows folder's explorer.exe, by its full path) on the folder of `file`,
// with the file selected.
bool ShowInExplorer(const std::filesystem::path& file);
// `name` in the system folder (C:\Windows\System32) and in the Windows folder (C:\Windows), by
// full path; empty when the system names no such folder. Windows' own programs are started by
// these paths, never by a bare name, which Windows would look for in the current folder first.
std::wstring SystemProgram(std::wstring_view name);
std::wstring WindowsProgram(std::wstring_view name);
// Starts `program` (a full path) with `commandLine` (its name first) in a normal window that
// takes the focus, without waiting for it; no when it could not be started.
bool StartDetached(const std::wstring& program, std::wstring commandLine);
// The folder that holds the running program.
std::filesystem::path ProgramFolder();

}  // namespace logpellmark::win32
