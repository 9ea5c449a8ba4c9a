// The real platform pieces, and the folder of the running program.
#include <vector>

#include "platform_calls.h"

namespace logpellmark::win32 {

std::filesystem::path ProgramFolder()
{
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length < name.size())
            return std::filesystem::path(std::wstring(name.data(), length)).parent_path();
        name.resize(name.size() * 2);
    }
}

PlatformCalls SystemCalls()
{
    return {AskForLog, ShowOkBox, AskYesNoBox, StartNotepad, ShowInExplorer, ProgramFolder()};
}

}  // namespace logpellmark::win32
