// Answers --version for the window program, whose output goes nowhere unless it is sent
// somewhere: a program without a console of its own borrows its starter's, if any.
#include "version_option.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "version.h"

namespace {

// Matches a whole word between spaces, case included, so "--versions" or a quoted "--version" does
// not count.
bool AsksForVersion(PCWSTR commandLine)
{
    if (commandLine == nullptr)
        return false;
    const std::wstring_view line(commandLine);
    constexpr std::wstring_view kOption = L"--version";
    std::size_t at = 0;
    while (at < line.size()) {
        // The last word has no space after it, so find gives npos and min cuts that to the line's
        // length. For "a --version" the words span 0 to 1 and 2 to 11, and `at` then becomes 12,
        // which ends the loop.
        const std::size_t end = std::min(line.find(L' ', at), line.size());
        if (line.substr(at, end - at) == kOption)
            return true;
        at = end + 1;
    }
    return false;
}

// False for a missing handle as well as a failed write, which sends the caller on to its next way
// out.
bool Write(HANDLE out, const char* text)
{
    DWORD written = 0;
    return out != nullptr && out != INVALID_HANDLE_VALUE &&
           WriteFile(out, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr) != 0;
}

}  // namespace

bool AnswerVersionOption(PCWSTR commandLine)
{
    if (!AsksForVersion(commandLine))
        return false;
    const char* text = "logpellmark " LOGPELLMARK_VERSION_TEXT "\r\n";
    if (Write(GetStdHandle(STD_OUTPUT_HANDLE), text))
        return true;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        // CONOUT$ names the attached console itself, whatever the standard output handle holds.
        const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr);
        const bool written = Write(console, text);
        if (console != INVALID_HANDLE_VALUE)
            CloseHandle(console);
        if (written)
            return true;
    }
    MessageBoxW(nullptr, L"logpellmark " TEXT(LOGPELLMARK_VERSION_TEXT), L"Log Pellmark",
                MB_OK | MB_ICONINFORMATION);
    // True means that the option was given, however the text was shown.
    return true;
}
