// The closing text of --help and the wrapping of the options' descriptions.
#include "help_text.h"

#include <sstream>

namespace logpellmark {

namespace {

// The examples' explanations stand under their command, indented so far.
constexpr std::size_t kExplanationIndent = 6;

// HelpFooter wraps the joined text afresh, so the line breaks here do not show, but each piece
// needs its closing blank or two words would run together.
constexpr const char* kFormats =
    "Formats (-f): uiview (the default: the records as they are, after a start marker line), "
    "tnc2 (one STATION>DEST,PATH:INFO packet a line), csv (time, station, route, type, "
    "position, speed, course, altitude, symbol, comment), gpx (a track per station) and kml (a "
    "placemark per station with its track and its last position). Several logs are read in the "
    "order given, as one log continued; one extract is written. Days (-d, --until) are days on "
    "the log's own clock, the PC's local time UI-View stamps its records with; --time-zone (or "
    "--utc-offset) tells how that clock stands to UTC, for the UTC times of csv, gpx, kml and "
    "--stats.";

constexpr const char* kExitStatus =
    "Exit status: 0 when the logs were read to their end (whether or not anything was copied), "
    "1 when the run failed, 2 for bad usage.";

// The command is only indented, not wrapped, so each of its lines must fit in 78 columns by
// itself; the explanation is wrapped and can have any length.
struct Example {
    // One line each, as typed; on Linux a long command is continued with a backslash.
    const char* command;
    const char* explanation;
};

#ifdef _WIN32
// As cmd.exe takes them: patterns in double quotes (single quotes would become part of the
// pattern), paths with backslashes, no continued lines, and `more` to page.
constexpr Example kExamples[] = {
    {"logpellmark-cli -s \"DL1ABC*,*-9\" -d 2023-07-16 -n Rally C:\\UIVIEW\\Jul16.txt",
     "writes Rally.txt beside the log, with DL1ABC's stations and every -9 from 16 July on"},
    {"logpellmark-cli -s W1AW -o - day.txt | more",
     "shows W1AW's records in the console, a screen at a time"},
    {"logpellmark-cli -s \"DL1ABC*\" -f gpx -o trip.gpx logs\\*.txt",
     "draws DL1ABC's stations as tracks for a map, from a month of daily logs"},
    {"logpellmark-cli -s \"*\" -x \"DB0*,*-10\" --stats -f csv -o july.csv Jul*.txt",
     "every station of the July logs but digipeaters and gateways, as a table, with a line "
     "per station"},
};
#else
// The last command holds its own line break. Indented puts 2 blanks before each line, so the
// continued line, with 6 of its own, starts after 8.
constexpr Example kExamples[] = {
    {"logpellmark-cli -s 'DL1ABC*,*-9' -d 2023-07-16 -n Rally ~/uiview/Jul16.txt",
     "writes Rally.txt beside the log, with DL1ABC's stations and every -9 from 16 July on"},
    {"logpellmark-cli -s W1AW -o - day.txt | less",
     "shows W1AW's records on standard output"},
    {"logpellmark-cli -s 'DL1ABC*' -f gpx -o trip.gpx logs/*.txt",
     "draws DL1ABC's stations as tracks for a map, from a month of daily logs"},
    {"logpellmark-cli -s '*' -x 'DB0*,*-10' -d 2023-07-01 --until 2023-07-31 \\\n"
     "      --stats -f csv -o july.csv logs/*.txt",
     "every station of July but digipeaters and gateways, as a table, with a line per "
     "station"},
};
#endif

// Each line of `text` with `indent` blanks before it.
std::string Indented(const std::string& text, std::size_t indent) {
    std::string out;
    std::istringstream lines(text);
    // getline gives no extra empty line after a closing line break, so text with or without one
    // comes out the same.
    for (std::string line; std::getline(lines, line);) out += std::string(indent, ' ') + line + "\n";
    return out;
}

}  // namespace

// Fills each line as far as it goes. Reading word by word makes any run of blanks or line breaks a
// single blank, so breaks in the text are not kept.
std::string WrappedText(const std::string& text, std::size_t width) {
    std::istringstream words(text);
    std::string out, line;
    for (std::string word; words >> word;) {
        // The 1 is the blank before the word: with width 10, a line of 4 takes a word of 5 but not
        // one of 6. Without the check for an empty line, an overlong first word would leave an
        // empty line above it.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    // The last line stays open; HelpFooter adds the line breaks it needs.
    return out + line;
}

std::string HelpFooter() {
    std::string footer = WrappedText(kFormats, kHelpColumns) + "\n\nExamples:\n";
    for (const Example& example : kExamples) {
        footer += Indented(example.command, 2);
        // Wrapped to 80 - 6 = 74, so the indented lines still fit in 80.
        footer += Indented(WrappedText(example.explanation, kHelpColumns - kExplanationIndent),
                           kExplanationIndent);
    }
    return footer + "\n" + WrappedText(kExitStatus, kHelpColumns) + "\n";
}

// The options' names get 30 columns, which leaves 80 - 30 = 50 for make_option_desc to wrap to.
HelpFormatter::HelpFormatter() { column_width(30); }

std::string HelpFormatter::make_option_desc(const CLI::Option* option) const {
    return WrappedText(CLI::Formatter::make_option_desc(option), kHelpColumns - get_column_width());
}

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
    const std::string& text = option->get_option_text();
    // Searching back from position 0 can match only at the start, so this is a prefix test. The
    // base class would put a blank before the text and part it from its option.
    if (text.rfind("[=", 0) == 0) return text;
    return CLI::Formatter::make_option_opts(option);
}

}  // namespace logpellmark
