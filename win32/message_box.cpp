// The system's message boxes: OK only, and a question with Yes and No.
#include "platform_calls.h"

namespace logpellmark::win32 {

void ShowOkBox(HWND owner, const std::wstring& title, const std::wstring& text)
{
    MessageBoxW(owner, text.c_str(), title.c_str(), MB_OK);
}

bool AskYesNoBox(HWND owner, const std::wstring& title, const std::wstring& text)
{
    return MessageBoxW(owner, text.c_str(), title.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
           == IDYES;
}

}  // namespace logpellmark::win32
