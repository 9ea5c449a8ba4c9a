// The system's message box, with the OK button only.
#include "platform_calls.h"

namespace logpellmark::win32 {

void ShowOkBox(HWND owner, const std::wstring& title, const std::wstring& text)
{
    MessageBoxW(owner, text.c_str(), title.c_str(), MB_OK);
}

}  // namespace logpellmark::win32
