// How a line read from the log is shown in a failure report: short enough for a message box
// or a terminal, whatever the log holds (a power cut can leave a megabyte of NUL bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace logpellmark {

// The most bytes of a line a report shows.
inline constexpr std::size_t kShownLineBytes = 200;

struct ShownLine {
    // At most the first kShownLineBytes bytes of the line, cut before a UTF-8 sequence that
    // would be split, with every control byte written in caret notation (NUL as ^@, TAB as ^I,
    // DEL as ^?), so that nothing in it moves the cursor or ends the text.
    std::string visible;
    // The line's whole length in bytes.
    std::size_t length = 0;
    // Yes when `visible` holds less than the whole line.
    bool shortened = false;
};

// Appends `text` to `out` with every control byte (C0 and DEL) in caret notation, as ShownLine
// shows it: nothing of it can move a terminal's cursor or start an escape sequence.
void AppendVisible(std::string& out, std::string_view text);

// The shown form of `line`; never fails and costs no more than the bytes it shows.
ShownLine ShowLine(std::string_view line);

// The same for a line of which only the start is at hand (CurrentLines keeps no more of a long
// line it skipped): `wholeLength` is the line's length, taken as the start's when smaller.
ShownLine ShowLine(std::string_view start, std::uint64_t wholeLength);

// What a shortened line's report adds after its visible part: the ellipsis "…" (given in the
// caller's own encoding) and the length, as in "… (1048576 characters)". Empty when the line
// was shown whole.
std::string ShortenedNote(const ShownLine& shown, std::string_view ellipsis);

}  // namespace logpellmark
