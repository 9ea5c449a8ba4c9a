// Lines of a failure report, shortened and with their control bytes made visible.
#include "report_line.h"

namespace logpellmark {

namespace {

bool IsContinuationByte(unsigned char byte) noexcept { return (byte & 0xC0) == 0x80; }

}  // namespace

void AppendVisible(std::string& out, std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            out.push_back('^');
            out.push_back(static_cast<char>(byte ^ 0x40));
        } else {
            out.push_back(c);
        }
    }
}

ShownLine ShowLine(std::string_view line) {
    ShownLine shown;
    shown.length = line.size();
    std::size_t keep = line.size();
    if (keep > kShownLineBytes) {
        keep = kShownLineBytes;
        // Step back over a UTF-8 sequence the cut would split (at most three bytes), so that a
        // terminal or a message box gets no broken character.
        std::size_t lead = keep;
        while (lead > 0 && keep - lead < 3
               && IsContinuationByte(static_cast<unsigned char>(line[lead]))) {
            --lead;
        }
        if (lead < keep && !IsContinuationByte(static_cast<unsigned char>(line[lead]))) keep = lead;
        shown.shortened = true;
    }
    shown.visible.reserve(keep + 16);
    AppendVisible(shown.visible, line.substr(0, keep));
    return shown;
}

ShownLine ShowLine(std::string_view start, std::uint64_t wholeLength) {
    ShownLine shown = ShowLine(start);
    if (wholeLength > start.size()) {
        shown.length = static_cast<std::size_t>(wholeLength);
        shown.shortened = true;
    }
    return shown;
}

std::string ShortenedNote(const ShownLine& shown, std::string_view ellipsis) {
    if (!shown.shortened) return {};
    std::string note(ellipsis);
    note += " (" + std::to_string(shown.length) + " characters)";
    return note;
}

}  // namespace logpellmark
