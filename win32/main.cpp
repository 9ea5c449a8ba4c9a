// Start-up of logpellmark.exe: the common controls, the window, and its message loop.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>

#include "form_window.h"
#include "version_option.h"

// Answers a version request before any window exists; otherwise the exit code is 1 when the window
// could not be made, or whatever the message loop returns.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int showCommand)
{
    if (AnswerVersionOption(commandLine))
        return 0;
    using namespace logpellmark::win32;
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_ANIMATE_CLASS | ICC_BAR_CLASSES};
    // Registers the animation and tool tip classes, which must exist before create() makes windows
    // of them.
    InitCommonControlsEx(&controls);

    FormWindow form(SystemCalls());
    if (!form.create(showCommand)) {
        wchar_t text[96];
        // Reads the error code before MessageBoxW, whose own calls could overwrite it.
        std::swprintf(text, 96, L"The window could not be made (Windows error %lu).",
                      static_cast<unsigned long>(GetLastError()));
        MessageBoxW(nullptr, text, L"Log Pellmark", MB_OK | MB_ICONERROR);
        return 1;
    }
    return form.runMessageLoop();
}
