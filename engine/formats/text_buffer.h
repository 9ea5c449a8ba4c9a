// Text the formats make piece by piece (a CSV row, a batch of track points): each piece is
// written through a pointer into room made for its most length, with no check per character,
// and the memory is kept from one row or batch to the next.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace logpellmark {

// Copies `text` to `at`; returns its end. Of a literal, a copy of known length.
inline char* PutText(char* at, std::string_view text) noexcept {
    // An empty view may have no bytes to point at, which memcpy may not be given.
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

class TextBuffer {
public:
    // Where up to `bytes` more go: valid until the buffer is next changed, which Commit does
    // with the end of what was written there.
    char* Room(std::size_t bytes) {
        if (text_.size() - used_ < bytes) text_.resize(std::max(2 * text_.size(), used_ + bytes));
        return text_.data() + used_;
    }
    void Commit(const char* end) noexcept { used_ = static_cast<std::size_t>(end - text_.data()); }

    TextBuffer& operator+=(std::string_view piece) {
        Commit(PutText(Room(piece.size()), piece));
        return *this;
    }
    TextBuffer& operator+=(char c) {
        *Room(1) = c;
        ++used_;
        return *this;
    }

    std::string_view View() const noexcept { return {text_.data(), used_}; }
    std::size_t Size() const noexcept { return used_; }
    void Clear() noexcept { used_ = 0; }

private:
    std::string text_;
    std::size_t used_ = 0;
};

}  // namespace logpellmark
