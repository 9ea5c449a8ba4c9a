// The file-open dialog of the common dialog library, set up as the Open command needs it.
#include <windows.h>

#include <cderr.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "failure.h"
#include "platform_calls.h"

namespace logpellmark::win32 {

namespace {

// Read-only box hidden; the folder and the file must exist; a read-only file or one in a
// write-protected folder is refused; a shortcut is returned as itself, not its target.
// Together 0x109804. The working directory is left to follow the choice (no
// OFN_NOCHANGEDIR): the extract is written beside the log.
constexpr DWORD kLogDialogFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST |
                                  OFN_NOREADONLYRETURN | OFN_NODEREFERENCELINKS;
static_assert(kLogDialogFlags == 0x109804);

// One entry: its shown name, then its pattern, then the list's end.
constexpr wchar_t kLogFilter[] = L"Logfiles *.TXT\0*.TXT\0";

// Room for the longest path Windows can hand back.
constexpr std::size_t kPathRoom = 32768;

struct DialogOutcome {
    bool chosen;
    // The common dialog's error code when nothing was chosen; 0 when the person cancelled.
    DWORD error;
};

DialogOutcome RunDialog(HWND owner, std::vector<wchar_t>& name)
{
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kLogFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.Flags = kLogDialogFlags;
    if (GetOpenFileNameW(&dialog))
        return {true, 0};
    return {false, CommDlgExtendedError()};
}

}  // namespace

std::filesystem::path AskForLog(HWND owner, const std::filesystem::path& preselected)
{
    std::vector<wchar_t> name(kPathRoom, L'\0');
    const std::wstring given = preselected.wstring();
    given.copy(name.data(), std::min(given.size(), name.size() - 1));
    DialogOutcome outcome = RunDialog(owner, name);
    // A remembered name the dialog will not take is no reason to refuse it: ask afresh.
    if (!outcome.chosen && outcome.error == FNERR_INVALIDFILENAME && !given.empty()) {
        std::fill(name.begin(), name.end(), L'\0');
        outcome = RunDialog(owner, name);
    }
    if (outcome.chosen)
        return std::filesystem::path(name.data());
    if (outcome.error == 0)
        return {};
    char description[80];
    std::snprintf(description, sizeof description,
                  "The file dialog could not be shown (common dialog error 0x%04lX)",
                  static_cast<unsigned long>(outcome.error));
    throw Failure(static_cast<int>(outcome.error), kErrorSource, description);
}

}  // namespace logpellmark::win32
