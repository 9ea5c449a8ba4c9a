// Runs one extract through the real Win32 window for the benchmark: types the search text into
// the search box key by key, names the new log, answers the file dialog with LOG and presses
// Open, as a person would. Exit status: 0 when the run reached its end, 1 when the window
// reported a failure, 2 for bad usage.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <string>

#include "form_window.h"
#include "wide_text.h"

int wmain(int argc, wchar_t** argv)
{
    using namespace logpellmark;
    using namespace logpellmark::win32;
    if (argc != 4) {
        std::fputws(L"usage: logpellmark-win32-bench SEARCH NAME LOG\n", stderr);
        return 2;
    }
    const std::wstring search = argv[1], name = argv[2];
    const std::filesystem::path log = std::filesystem::absolute(argv[3]);
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_ANIMATE_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    bool reported = false;
    PlatformCalls calls = SystemCalls();
    calls.chooseLog = [&](HWND, const std::filesystem::path&) { return log; };
    // Each box goes to standard error; a failure report is the run's failure.
    calls.showMessage = [&](HWND, const std::wstring& title, const std::wstring& text) {
        reported = true;
        std::fprintf(stderr, "[%s] %s\n", Utf8OfWide(title).c_str(), Utf8OfWide(text).c_str());
    };
    FormWindow form(std::move(calls));
    if (!form.create(SW_SHOWNOACTIVATE))
        return 1;
    for (const wchar_t key : search)
        SendMessageW(form.handleOf(Control::TxtCallsign), WM_CHAR, key, 1);
    SetWindowTextW(form.handleOf(Control::TxtSavCsign), name.c_str());
    const HWND open = form.handleOf(Control::CmdOpen);
    if (!IsWindowEnabled(open)) {
        std::fputws(L"logpellmark-win32-bench: Open is not available\n", stderr);
        return 1;
    }
    SendMessageW(open, BM_CLICK, 0, 0);
    return reported ? 1 : 0;
}
