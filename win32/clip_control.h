// The busy clip on the system's Animation control (SysAnimate32): load, play, stop, unload.
#pragma once

#include <windows.h>

#include <filesystem>

namespace logpellmark::win32 {

class ClipControl {
public:
    void attach(HWND animation) { animation_ = animation; }

    // An inactive control is drawn disabled and stops playing.
    void setActive(bool active);
    // With automatic play on, a clip plays from its start, over and over, once it is loaded.
    void setAutoPlay(bool on) { autoPlay_ = on; }
    // Loads `clip`. Throws Failure: 53 when there is no such file, 321 when the control cannot
    // play it (the control plays uncompressed and RLE8 AVI clips without sound).
    void open(const std::filesystem::path& clip);
    void stop();
    // Unloads the clip; harmless when none is loaded.
    void close();

private:
    HWND animation_ = nullptr;
    bool autoPlay_ = false;
};

}  // namespace logpellmark::win32
