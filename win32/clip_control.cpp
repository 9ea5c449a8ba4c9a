// ACM_ messages of the Animation control, and the failures of loading a clip into it.
#include "clip_control.h"

#include <commctrl.h>

#include "failure.h"
#include "wide_text.h"

namespace logpellmark::win32 {

namespace {

// The classic number for a file the control cannot read as a clip.
constexpr int kInvalidFileFormat = 321;

}  // namespace

void ClipControl::setActive(bool active)
{
    if (!active)
        stop();
    EnableWindow(animation_, active);
}

void ClipControl::open(const std::filesystem::path& clip)
{
    const std::string shown = Utf8OfWide(clip.wstring());
    std::error_code error;
    if (!std::filesystem::is_regular_file(clip, error))
        throw Failure(ErrorNumber::FileNotFound, shown);
    if (!SendMessageW(animation_, ACM_OPENW, 0, reinterpret_cast<LPARAM>(clip.c_str())))
        throw Failure(kInvalidFileFormat, kErrorSource, "Invalid file format: " + shown);
    if (autoPlay_)
        SendMessageW(animation_, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF));
}

void ClipControl::stop()
{
    SendMessageW(animation_, ACM_STOP, 0, 0);
}

void ClipControl::close()
{
    SendMessageW(animation_, ACM_OPENW, 0, 0);
}

}  // namespace logpellmark::win32
