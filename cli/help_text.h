// The companion's --help beyond its list of options: the closing text with the formats, the
// examples (in the syntax of the shell each system has) and the exit statuses, and a layout
// that keeps every line within 80 columns.
#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <string>

namespace logpellmark {

// The widest line --help writes.
inline constexpr std::size_t kHelpColumns = 80;

// `text` broken at blanks into lines of at most `width` characters, joined with "\n"; a word
// longer than that stands alone on its line.
std::string WrappedText(const std::string& text, std::size_t width);

// What --help shows after the options. On Windows its examples are written as cmd.exe takes
// them: double quotes, backslashes, one command a line.
std::string HelpFooter();

// CLI11's layout of the options, with each description wrapped to the columns left of 80, and
// an optional value written joined to its option (--dedupe[=SECONDS]).
class HelpFormatter final : public CLI::Formatter {
public:
    HelpFormatter();
    std::string make_option_desc(const CLI::Option* option) const override;
    std::string make_option_opts(const CLI::Option* option) const override;
};

}  // namespace logpellmark
