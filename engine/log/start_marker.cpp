// The extract's start marker, written and recognised.
#include "start_marker.h"

namespace logpellmark {

namespace {

// Writes and recognises an extract's first line from the same two constants, so both sides agree
// on its layout.
constexpr std::size_t kStampLength = 16;
constexpr std::string_view kStartWord = "\xFE" "start";

}  // namespace

std::string StartMarkerOf(std::string_view header) {
    std::string marker(header.substr(0, kStampLength));
    marker += kStartWord;
    return marker;
}

bool BeginsWithStartMarker(std::string_view head) noexcept {
    // The marker takes 16 + 6 = 22 bytes; a shorter head could make the substr at 16 throw, which
    // ends the program under noexcept.
    if (head.size() < kStampLength + kStartWord.size()) return false;
    if (head.substr(0, kStampLength).find_first_of("\r\n") != std::string_view::npos) return false;
    return head.substr(kStampLength, kStartWord.size()) == kStartWord;
}

}  // namespace logpellmark
