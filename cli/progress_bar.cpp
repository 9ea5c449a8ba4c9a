// Laying out and drawing the companion's progress line.
#include "progress_bar.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace logpellmark {

namespace {

constexpr auto kFirstDrawAfter = std::chrono::milliseconds(500);
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);
// A terminal whose width cannot be told is taken to be as wide as the classic one.
constexpr int kDefaultColumns = 80;
constexpr std::size_t kShortestBar = 10;
constexpr std::size_t kLongestBar = 40;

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

std::string ProgressLine(const ExtractProgress& progress, std::optional<std::uint64_t> total,
                         double seconds, int columns) {
    const std::size_t room = static_cast<std::size_t>(std::max(columns, 2) - 1);
    const double rate = seconds > 0 ? progress.bytesRead / seconds : 0;
    const bool known = total && *total > 0;
    const double done =
        known ? std::min(1.0, static_cast<double>(progress.bytesRead) / *total) : 0;

    // The parts in the order they are given up when the line is short of room: the time left
    // first, the amount read last.
    std::string amount = Size(progress.bytesRead);
    if (known) amount += " / " + Size(*total);
    std::string percent;
    std::string left;
    if (known) {
        percent = std::to_string(static_cast<int>(done * 100)) + "%";
        if (rate > 0) {
            const std::uint64_t rest = *total - std::min(*total, progress.bytesRead);
            const auto secondsLeft = static_cast<long>(static_cast<double>(rest) / rate);
            char text[48];
            std::snprintf(text, sizeof text, "%ld:%02ld left", secondsLeft / 60, secondsLeft % 60);
            left = text;
        }
    }
    const std::string copied = std::to_string(progress.recordsCopied) + " copied";
    const std::string speed = Size(rate) + "/s";
    // By priority: amount, percent, copied, speed, left.
    const std::vector<const std::string*> order = {&amount, &percent, &copied, &speed, &left};
    std::vector<const std::string*> kept = order;
    const auto joined = [&] {
        std::string line;
        for (const std::string* part : order) {
            if (part->empty() || std::find(kept.begin(), kept.end(), part) == kept.end()) continue;
            if (!line.empty()) line += "  ";
            line += *part;
        }
        return line;
    };
    std::string line = joined();
    while (line.size() > room && kept.size() > 1) {
        kept.pop_back();
        line = joined();
    }
    if (line.size() > room) line.resize(room);

    // The bar takes what room is left after the amount, when that is enough to show anything.
    if (known && line.size() + 3 + kShortestBar <= room) {
        const std::size_t width = std::min(kLongestBar, room - line.size() - 3);
        const auto filled = static_cast<std::size_t>(done * width + 0.5);
        const std::string bar =
            " [" + std::string(filled, '#') + std::string(width - filled, '.') + "]";
        line.insert(amount.size(), bar);
    }
    return line;
}

ProgressBar::ProgressBar(std::optional<std::uint64_t> total, Terminal terminal)
    : total_(total), terminal_(std::move(terminal)) {
    started_ = terminal_.now();
    lastDrawn_ = started_;
}

void ProgressBar::Update(const ExtractProgress& progress) {
    // Reading the clock on every record would cost more than the record itself.
    if ((++calls_ & 0xFF) != 0) return;
    const auto now = terminal_.now();
    if (now - started_ < kFirstDrawAfter) return;
    if (shown_ > 0 && now - lastDrawn_ < kRedrawEvery) return;
    lastDrawn_ = now;
    const double seconds = std::chrono::duration<double>(now - started_).count();
    const int columns = terminal_.width().value_or(kDefaultColumns);
    Draw(ProgressLine(progress, total_, seconds, columns), columns);
}

void ProgressBar::Draw(const std::string& line, int columns) {
    // Spaces, not an escape sequence, clear what is left of a longer line before: a Windows
    // console takes them as a terminal does. Never past the last column but one, where the
    // terminal would wrap to a new line.
    std::string text = "\r" + line;
    const std::size_t cleared = std::min(shown_, static_cast<std::size_t>(std::max(columns, 2) - 1));
    if (cleared > line.size()) text.append(cleared - line.size(), ' ');
    terminal_.write(text);
    shown_ = line.size();
}

void ProgressBar::Clear() {
    if (shown_ == 0) return;
    terminal_.write("\r" + std::string(shown_, ' ') + "\r");
    shown_ = 0;
}

}  // namespace logpellmark
