// Drawing the companion's progress line.
#include "progress_bar.h"

#include <cstdio>
#include <string>

namespace logpellmark {

namespace {

std::string Size(double bytes) {
    const char* units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    int unit = 0;
    while (bytes >= 1024 && unit < 4) {
        bytes /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
    return text;
}

}  // namespace

void ProgressBar::Update(const ExtractProgress& progress, bool final) {
    // Reading the clock on every record would cost more than the record itself.
    if (!final && (++calls_ & 0xFFF) != 0) return;
    const auto now = Clock::now();
    if (!final && now - lastDrawn_ < std::chrono::milliseconds(200)) return;
    lastDrawn_ = now;
    const double seconds = std::chrono::duration<double>(now - started_).count();
    const double rate = seconds > 0 ? progress.bytesRead / seconds : 0;
    std::string line = "\r" + Size(progress.bytesRead);
    if (total_ && *total_ > 0) {
        const double done = static_cast<double>(progress.bytesRead) / *total_;
        const int width = 30;
        const int filled = static_cast<int>(done * width + 0.5);
        line += " / " + Size(*total_) + " [" + std::string(filled, '#') +
                std::string(width - filled, '.') + "]";
        if (rate > 0 && !final) {
            const auto left = static_cast<long>((*total_ - progress.bytesRead) / rate);
            char text[48];
            std::snprintf(text, sizeof text, " %ld:%02ld left", left / 60, left % 60);
            line += text;
        }
    }
    line += "  " + Size(rate) + "/s  " + std::to_string(progress.recordsCopied) + " copied   ";
    std::fputs(line.c_str(), stderr);
    if (final) std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace logpellmark
