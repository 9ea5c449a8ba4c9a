// Writing to standard error and standard output, and what the terminal behind them is like.
#include "console_text.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>
#include "windows_api.h"
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace logpellmark {

#ifdef _WIN32

namespace {

// Gives the standard stream's handle only when it is a console. GetConsoleMode fails for a file, a
// pipe or a null handle, so its success is the test; the mode itself is not used.
HANDLE Console(DWORD standardHandle) {
    HANDLE handle = GetStdHandle(standardHandle);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

HANDLE ErrorConsole() { return Console(STD_ERROR_HANDLE); }

// The stream is flushed before the console is written to directly: WriteConsoleW bypasses the C
// buffer, and text still held there would come out after later text.
void WriteTo(DWORD standardHandle, std::FILE* stream, std::string_view text, TextFrom from) {
    HANDLE console = Console(standardHandle);
    // Empty text goes this way too, since MultiByteToWideChar fails on a length of 0.
    if (console == nullptr || text.empty()) {
        std::fwrite(text.data(), 1, text.size(), stream);
        return;
    }
    // The console shows characters, not bytes: each text is read in its own code page.
    std::fflush(stream);
    const UINT codePage = from == TextFrom::Log ? CP_ACP : CP_UTF8;
    // With no buffer the call only counts the UTF-16 units needed. The length is given explicitly,
    // so no terminator is counted or written.
    const int size =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        size);
    DWORD written = 0;
    WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

}  // namespace

void WriteError(std::string_view text, TextFrom from) {
    WriteTo(STD_ERROR_HANDLE, stderr, text, from);
}

void WriteOutput(std::string_view text, TextFrom from) {
    WriteTo(STD_OUTPUT_HANDLE, stdout, text, from);
}

bool ErrorIsTerminal() { return ErrorConsole() != nullptr; }

std::optional<int> ErrorTerminalWidth() {
    HANDLE console = ErrorConsole();
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (console == nullptr || !GetConsoleScreenBufferInfo(console, &info)) return std::nullopt;
    // Both edges are inclusive: columns 0 to 119 make a width of 120.
    return info.srWindow.Right - info.srWindow.Left + 1;
}

#else

void WriteError(std::string_view text, TextFrom) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void WriteOutput(std::string_view text, TextFrom) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

bool ErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

std::optional<int> ErrorTerminalWidth() {
    winsize size{};
    // A terminal that does not know its size can report 0 columns, which counts as no answer.
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return std::nullopt;
    return size.ws_col;
}

#endif

}  // namespace logpellmark
