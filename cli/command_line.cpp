// Option parsing with CLI11, set up to answer bad usage in the manner of GNU tools, and the
// checks of option values that need no log.
#include "command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>

#include "console_text.h"
#include "day_number.h"
#include "duplicate_filter.h"
#include "failure.h"
#include "failure_report.h"
#include "file_names.h"
#include "help_text.h"
#include "log_arguments.h"
#include "log_text.h"
#include "pattern_warnings.h"
#include "station_patterns.h"
#include "upper_case.h"

namespace logpellmark {

namespace {

#ifdef _WIN32
// Used after a colon in the "unknown time zone" message of ReadCommandLine, hence no capital and
// no full stop.
constexpr const char* kZoneNamesAre = "local or a POSIX TZ string is needed (Windows has no "
                                      "zone data for IANA names)";
#else
constexpr const char* kZoneNamesAre =
    "local, an IANA name of the system's zone data or a POSIX TZ string is needed";
#endif

// Writes the message with the pointer to --help and hands back kExitUsage, so that a check can
// refuse the command line with a single "return UsageError(...)". The message needs no program
// name, full stop or line end of its own.
int UsageError(const std::string& message) {
    WriteError(std::string(kProgramName) + ": " + message + "\nTry '" + kProgramName +
               " --help' for more information.\n");
    return kExitUsage;
}

// Whether the name ends in the extension, in any case.
bool EndsWith(const std::string& name, std::string_view extension) {
    // Without this test the subtraction below would wrap round for a name shorter than the
    // extension, and substr would throw.
    if (name.size() < extension.size()) return false;
    std::string end = name.substr(name.size() - extension.size());
    // Just the name's end is lowered, so the extension passed in must be in lower case already.
    // The unsigned char matters: std::tolower is undefined for the negative values a plain char
    // may hold in UTF-8 text.
    std::transform(end.begin(), end.end(), end.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return end == extension;
}

// Minutes east of UTC in "+HH:MM" or "-HH:MM", at most 14 hours; none when it is not so written.
std::optional<int> MinutesOfUtcOffset(const std::string& text) {
    // Reads text[at] without a bounds check; the size test that starts the condition below must
    // therefore stay ahead of each use.
    const auto digit = [&](std::size_t at) { return text[at] >= '0' && text[at] <= '9'; };
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':' || !digit(1) ||
        !digit(2) || !digit(4) || !digit(5)) {
        return std::nullopt;
    }
    const int hours = (text[1] - '0') * 10 + (text[2] - '0');
    const int minutes = (text[4] - '0') * 10 + (text[5] - '0');
    // The minutes need a test of their own: "+05:75" comes to 375 minutes, well under the limit of
    // 840, yet is no clock time. "+14:00" passes and "+14:01" does not.
    if (minutes > 59 || hours * 60 + minutes > 14 * 60) return std::nullopt;
    // The sign is applied to the whole sum: "-05:30" gives -(5 * 60 + 30) = -330, where a sign on
    // the hours alone would give -270.
    return (text[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
}

// A whole number from 0 to a million (minutes, seconds), written in digits only; none otherwise.
std::optional<std::int64_t> WholeNumberUpToAMillion(const std::string& text) {
    // Seven characters are the length of 1000000, so the length test keeps std::stoll from
    // overflowing and the digit test keeps it from throwing. Leading zeros count towards the
    // length: "0000030" is 30, "00000030" is refused.
    if (text.empty() || text.size() > 7 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const std::int64_t number = std::stoll(text);
    // Seven digits still reach 9999999, so the limit itself has to be tested as well.
    if (number > 1'000'000) return std::nullopt;
    return number;
}

// Why a -n value cannot name the extract; empty when it can.
std::string NameFault(const std::string& name, std::string_view extension) {
    if (name.empty()) return "empty name";
    // The checks below look at the name without its extension, since the user may type it or leave
    // it out: with ".txt", both "May" and "May.TXT" are judged as "May".
    const std::string stem =
        EndsWith(name, extension) ? name.substr(0, name.size() - extension.size()) : name;
#ifdef _WIN32
    if (IsReservedDeviceName(stem)) return "reserved name";
#endif
    if (!IsBareFileName(stem)) return "not a bare file name";
    return {};
}

// The words of the first argument CLI11 could not place, as a GNU tool says them.
std::string UnplacedArgument(const std::string& argument) {
    // The order of the tests matters, as "--foo" also begins with a single dash. A cluster such as
    // "-zq" is reported by its first letter, 'z', and a lone "-" falls through to the operands.
    if (argument.rfind("--", 0) == 0) return "unrecognized option '" + argument + "'";
    if (argument.size() > 1 && argument[0] == '-') {
        return "invalid option -- '" + argument.substr(1, 1) + "'";
    }
    return "extra operand '" + argument + "'";
}

// The first log named again (by the same name or as the same file), or empty. Files are
// compared only where their sizes agree: a year of daily logs is a few thousand looks.
std::string LogGivenTwice(const std::vector<std::string>& logs) {
    // Runs parallel to logs, one size for each. The largest value marks a log whose size could not
    // be read, and such a log is compared by name alone.
    std::vector<std::uintmax_t> sizes;
    for (const std::string& log : logs) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(PathOfUtf8(log), error);
        sizes.push_back(error ? static_cast<std::uintmax_t>(-1) : size);
    }
    // Each log is compared with those before it, so the one returned is the later mention. A
    // single log makes no pair and passes at once.
    for (std::size_t i = 1; i < logs.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            // The cheap tests come first. Equal sizes do not make two logs the same file, so
            // SameFile has the last word, and it is asked just for pairs whose sizes are known and
            // equal.
            if (logs[i] == logs[j] ||
                (sizes[i] == sizes[j] && sizes[i] != static_cast<std::uintmax_t>(-1) &&
                 SameFile(PathOfUtf8(logs[i]), PathOfUtf8(logs[j])))) {
                return logs[i];
            }
        }
    }
    return {};
}

// One warning for each pattern that can match no station: not wrong, but seldom meant.
void WarnAboutOddPatterns(const std::string& search) {
    // Expects the search string as ReadCommandLine leaves it, in upper case and in the log's
    // bytes. Exclude patterns are not looked at here.
    for (const PatternWarning& warning : PatternWarnings(SplitSearchString(search))) {
        // The words are ASCII; the pattern is the log's bytes, as the search is.
        WriteError(std::string(kProgramName) + ": warning: " + warning.text + "\n",
                   TextFrom::Log);
    }
}

// The arguments with each "--option=" of an option that takes a value split into the option
// and an empty value, as getopt_long reads it: CLI11 would take the next argument instead.
std::vector<std::string> EmptyValuesKept(const CLI::App& app,
                                         const std::vector<std::string>& arguments) {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // After "--" everything is an operand, even something like "--search=", so the rest is
        // copied as it stands.
        if (argument == "--") {
            kept.insert(kept.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i),
                        arguments.end());
            break;
        }
        // This runs for an empty argument too: the length then wraps to the largest size, which
        // substr takes as "to the end", and the name is empty.
        const std::string name = argument.substr(0, argument.size() - 1);
        // Only a "=" at the very end with no other before it counts: "--search=" qualifies, while
        // "--search=a=" has the value "a=" and stays whole. The length test leaves out "--=",
        // which has no name.
        const CLI::Option* option =
            argument.size() > 3 && argument.rfind("--", 0) == 0 && argument.back() == '=' &&
                    name.find('=') == std::string::npos
                ? app.get_option_no_throw(name)
                : nullptr;
        // Flags expect no value, so "--quiet=" is passed on unsplit for CLI11 to judge.
        if (option != nullptr && option->get_items_expected_min() > 0) {
            kept.push_back(name);
            // The empty value becomes an argument of its own: "--search=" "day.txt" turns into
            // "--search" "" "day.txt", and the log is not taken for the pattern.
            kept.emplace_back();
        } else {
            kept.push_back(argument);
        }
    }
    return kept;
}

// The option that takes a value when the last argument names it alone ("-s", "--since"), as
// getopt_long's "requires an argument" tells it; null otherwise.
const CLI::Option* OptionLeftWithoutValue(const CLI::App& app,
                                          const std::vector<std::string>& arguments) {
    // With a "--" among the arguments the last one is an operand or the "--" itself, not an option
    // waiting for a value.
    if (arguments.empty() || std::find(arguments.begin(), arguments.end(), "--") != arguments.end()) {
        return nullptr;
    }
    const std::string& last = arguments.back();
    // True for "-s" and "--since", but not for "-sDL1ABC", which carries its value with it.
    const bool named = last.size() == 2 || (last.size() > 2 && last.rfind("--", 0) == 0);
    // An empty last argument is harmless here: last[0] of an empty string is the null character,
    // which is not a dash.
    if (last[0] != '-' || !named || last.find('=') != std::string::npos) return nullptr;
    const CLI::Option* option = app.get_option_no_throw(last);
    return option != nullptr && option->get_items_expected_min() > 0 ? option : nullptr;
}

}  // namespace

// A value returned is the exit status to end with, after help, version or a usage error; options
// may then be half filled. No value means that every check passed and options is complete. CLI11
// stores the texts, and the checks after the parse turn them into days, formats, kinds and clocks,
// so that the messages can quote what was typed.
std::optional<int> ReadCommandLine(const std::vector<std::string>& arguments, Options& options) {
    std::string since;
    std::string until;
    // The defaults are written as a user would type them and go through the same checks as typed
    // values. They must be set before the options are added, because capture_default_str copies
    // the value of that moment into the help.
    std::string format = "uiview";
    std::string utcOffset = "+00:00";
    std::string timeZone;
    std::string gap = "30";
    std::string kinds = "default";
    std::string dedupe;
    std::string name = "Select";
    CLI::App app{"Extracts the records of chosen stations from UI-View APRS logs.\n"
                 "The extract holds a start marker line and then the wanted records, unchanged;\n"
                 "or, with -f, the same records as packets, a table or tracks for a map.",
                 kProgramName};
    // Options begin with "-" on every platform: "/logs/day.txt" is a log on Windows too.
    app.allow_windows_style_options(false);
    // Unknown arguments are named by this program, the first one first.
    app.allow_extras();
    // TakeLast, here and on the other options with a value, lets a later one override an earlier
    // one, where CLI11 would otherwise refuse the repetition.
    auto* search = app.add_option("-s,--search", options.search,
                                  "Station patterns, comma-separated; * at the start or end is "
                                  "a wildcard")
                       ->required()
                       ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // The option pointers are kept where count() is needed later, to tell an option left out from
    // one given with an empty value.
    auto* excludeOption = app.add_option("-x,--exclude", options.exclude,
                                         "Stations never copied, patterns as for --search")
                              ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    auto* sinceOption = app.add_option("-d,--since", since,
                                       "Copy only records from this day on (YYYY-MM-DD, a day "
                                       "on the log's own clock)")
                           ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    auto* untilOption = app.add_option("--until", until,
                                       "Copy only records up to this day, itself included "
                                       "(YYYY-MM-DD, on the log's own clock)")
                            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("-f,--format", format, "Write uiview, tnc2, csv, gpx or kml")
        ->capture_default_str()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    auto* offsetOption =
        app.add_option("--utc-offset", utcOffset,
                       "The log's clock less UTC, +HH:MM or -HH:MM, for the times of csv, gpx, "
                       "kml and --stats")
            ->capture_default_str()
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    auto* zoneOption =
        app.add_option("--time-zone", timeZone,
                       "The log's clock as a time zone, daylight saving time included: an IANA "
                       "name such as Europe/Berlin (from the system's zone data), a POSIX TZ "
                       "string, or local for this computer's own (UI-View stamps its logs with "
                       "the PC's local time)")
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // The default "+00:00" does not count as given, so --time-zone on its own raises no conflict.
    zoneOption->excludes(offsetOption);
    app.add_option("-k,--kinds", kinds,
                   "Report kinds to consider: default (! = $ _ ` '), positions (those and the "
                   "position reports with a time stamp, / and @; the track time stays the "
                   "log's time of reception), or the kind characters themselves")
        ->capture_default_str()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // For CLI11 this option has a required value; the bare "--dedupe" shown in the help works
    // because it is filled in before the parse.
    auto* dedupeOption =
        app.add_option("--dedupe", dedupe,
                       "Leave out a record whose station, destination and report equal those "
                       "of one copied within SECONDS (30 when not given) before or after it, as "
                       "heard twice through digipeaters")
            ->option_text("[=SECONDS]")
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--gap", gap,
                   "With -f gpx: a station's track begins a new segment after more than this "
                   "many minutes without a position (0: never)")
        ->capture_default_str()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    auto* nameOption = app.add_option("-n,--name", name,
                                      "Name of the new file, written as NAME plus the format's "
                                      "extension (.txt, .csv, .gpx, .kml) beside the first LOG "
                                      "(a name ending in it is used as it is)")
                           ->capture_default_str()
                           ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    auto* output = app.add_option("-o,--output", options.output,
                                  "Write the extract to this path instead; - is standard output")
                      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // The default name "Select" does not count either, so --output can be used on its own.
    nameOption->excludes(output);
    app.add_flag("-q,--quiet", options.quiet, "No summary line");
    app.add_flag("--progress", options.progress,
                 "Show a progress bar on standard error (the default when that is a terminal "
                 "and the logs are files)");
    app.add_flag("--stats", options.stats,
                 "After the run, a table per station copied: records, first and last time, "
                 "positions decoded (on standard output, or standard error when the extract "
                 "goes there)");
    // Not marked as required, so that a missing LOG is reported below in this program's own words.
    auto* log = app.add_option("LOG", options.logs,
                               "The UI-View logs to read, in order; - is standard input");
    app.set_version_flag("--version", std::string(kProgramName) + " " + LOGPELLMARK_VERSION);
    app.formatter(std::make_shared<HelpFormatter>());
    app.footer(HelpFooter());

    // Windows' own way to ask a program for help: answered with the way to ask this one.
    if (std::find(arguments.begin(), arguments.end(), "/?") != arguments.end()) {
        // This has to be settled before the parse: with Windows-style options switched off, "/?"
        // would be taken for a LOG.
        return UsageError("unrecognized option '/?': options begin with '-' here");
    }
    // "--dedupe" alone takes the usual window; a value is given only as "--dedupe=SECONDS", as
    // GNU tools take an optional value, so that a LOG after it stays a LOG.
    std::vector<std::string> dedupeFilled = arguments;
    std::replace(dedupeFilled.begin(), dedupeFilled.end(), std::string("--dedupe"),
                 "--dedupe=" + std::to_string(DuplicateFilter::kDefaultSeconds));
    // The split must come after the filling. "--dedupe=" becomes "--dedupe" and "" here and is
    // refused later as an empty window; the other way round, that bare "--dedupe" would get the
    // default and the "" would be left over as a LOG.
    const std::vector<std::string> split = EmptyValuesKept(app, dedupeFilled);
    // CLI11 takes the arguments of a vector from its back, so they are handed over in reverse. The
    // parse also changes the vector it is given, while split keeps the order for
    // OptionLeftWithoutValue.
    std::vector<std::string> reversed(split.rbegin(), split.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        // Help and version reach this point as exceptions derived from ParseError, so their
        // handlers must stand before the general one. CLI11's exit prints the text and gives
        // status 0.
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // A misspelt option explains a missing one: it is named first.
        if (!app.remaining().empty()) return UsageError(UnplacedArgument(app.remaining().front()));
        if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr && search->count() == 0) {
            return UsageError("option '--search' is required");
        }
        // Two pairs of options exclude each other. If the clock options were not both given, the
        // conflict must be between the name and the output.
        if (dynamic_cast<const CLI::ExcludesError*>(&e) != nullptr) {
            return UsageError(zoneOption->count() > 0 && offsetOption->count() > 0
                                  ? "options '--time-zone' and '--utc-offset' cannot be used "
                                    "together"
                                  : "options '--name' and '--output' cannot be used together");
        }
        // Both signs are needed, as a mismatch can have other causes. Looking at split rather than
        // arguments keeps a final "--search=" out, since its last item is then the empty value.
        if (const CLI::Option* option = OptionLeftWithoutValue(app, split);
            option != nullptr && dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
            return UsageError("option '" + option->get_name() + "' requires an argument");
        }
        return UsageError(e.what());
    }
    // Because extras are allowed, an unknown option does not make the parse fail, so it has to be
    // looked for after a successful parse too.
    if (!app.remaining().empty()) return UsageError(UnplacedArgument(app.remaining().front()));
    if (log->count() == 0) return UsageError("missing LOG operand");
    if (options.logs.size() > 1 &&
        std::find(options.logs.begin(), options.logs.end(), "-") != options.logs.end()) {
        return UsageError("standard input (-) can only be read as the only LOG");
    }
    // From here on the expanded list replaces the typed one, and the search for doubles below runs
    // on that list.
    options.logs = ExpandLogArguments(options.logs);
    if (const std::string twice = LogGivenTwice(options.logs); !twice.empty()) {
        return UsageError("log '" + twice + "' is given twice: it would be read twice");
    }
    const auto chosenKinds = ReportKinds::OfText(kinds);
    if (!chosenKinds) {
        return UsageError("invalid kinds '" + kinds +
                          "' for option '--kinds': default, positions or report kind "
                          "characters are needed");
    }
    options.kinds = *chosenKinds;
    // A window of 0 is a valid choice and differs from no --dedupe at all, so the count decides
    // and dedupeSeconds is otherwise left alone.
    if (dedupeOption->count() > 0) {
        const auto seconds = WholeNumberUpToAMillion(dedupe);
        if (!seconds) {
            return UsageError("invalid window '" + dedupe +
                              "' for option '--dedupe': whole seconds, 0 to 1000000, are needed");
        }
        options.dedupeSeconds = *seconds;
    }
    // Checked whatever the format, so a bad --gap is refused even when no gpx is written.
    const auto gapMinutes = WholeNumberUpToAMillion(gap);
    if (!gapMinutes) {
        return UsageError("invalid gap '" + gap +
                          "' for option '--gap': whole minutes, 0 to 1000000, are needed");
    }
    // Minutes become seconds: the default 30 gives 1800, and 0 stays 0, which stands for no
    // splitting.
    options.gapSeconds = *gapMinutes * 60;

    // The case is changed while the text is still UTF-8. After this line the search is in the
    // log's bytes, so it must be written out as TextFrom::Log and not be converted again.
    options.search = LogBytesOfUtf8(UpperCaseText(options.search));
    // The parser makes sure that --search is there, not that it holds anything: "--search=" gets
    // as far as this.
    if (options.search.empty()) return UsageError("option '--search' needs a station pattern");
    if (excludeOption->count() > 0) {
        options.exclude = LogBytesOfUtf8(UpperCaseText(options.exclude));
        if (options.exclude.empty()) {
            return UsageError("option '--exclude' needs a station pattern");
        }
    }
    // Follows the convention of the whole function: a status when the date is refused, nothing
    // when the day was stored. On a refusal the day keeps its former state.
    const auto readDay = [&](const std::string& text, const char* option,
                             std::optional<long>& day) -> std::optional<int> {
        try {
            day = DayNumberOfIsoDate(text);
        } catch (const Failure&) {
            return UsageError("invalid date '" + text + "' for option '--" + option +
                              "': a real day written YYYY-MM-DD is needed");
        }
        return std::nullopt;
    };
    if (sinceOption->count() > 0) {
        // The condition asks whether there is a status, not whether it is non-zero.
        if (const auto status = readDay(since, "since", options.startDay)) return status;
    }
    if (untilOption->count() > 0) {
        if (const auto status = readDay(until, "until", options.endDay)) return status;
    }
    // Equal days are allowed and select that one day, since --until includes its own day.
    if (options.startDay && options.endDay && *options.endDay < *options.startDay) {
        return UsageError("the day of '--until' (" + until + ") is before that of '--since' (" +
                          since + "): no record could be copied");
    }
    const auto chosenFormat = OutputFormatOfName(format);
    if (!chosenFormat) {
        return UsageError("invalid format '" + format +
                          "' for option '--format': uiview, tnc2, csv, gpx or kml is needed");
    }
    options.format = *chosenFormat;
    const auto offset = MinutesOfUtcOffset(utcOffset);
    if (!offset) {
        return UsageError("invalid offset '" + utcOffset +
                          "' for option '--utc-offset': +HH:MM or -HH:MM, at most 14:00, is "
                          "needed");
    }
    // The offset is in minutes and the clock takes seconds: "+01:00" gives 60, then 3600. This
    // clock stands unless a time zone replaces it below.
    options.logClock = TimeZone::FixedOffset(*offset * 60);
    if (zoneOption->count() > 0) {
        // Only the exact word "local" in lower case means this computer's zone; any other text is
        // looked up as a name.
        std::optional<TimeZone> zone =
            timeZone == "local" ? TimeZone::Local() : TimeZone::Named(timeZone);
        if (!zone) {
            return UsageError("unknown time zone '" + timeZone +
                              "' for option '--time-zone': " + kZoneNamesAre);
        }
        options.logClock = *zone;
    }
    // The format must be known by now, because the name is judged and completed with its
    // extension.
    const std::string_view extension = ExtensionOf(options.format);
    if (const std::string fault = NameFault(name, extension); !fault.empty()) {
        return UsageError("invalid name '" + name + "' for option '--name': " + fault);
    }
    // With gpx, "May" becomes "May.gpx" and "May.GPX" stays as typed, but "May.txt" becomes
    // "May.txt.gpx".
    options.extractName = EndsWith(name, extension) ? name : name + std::string(extension);
    // An empty output is also what an option left out looks like, so an empty value given on
    // purpose has to be refused here.
    if (output->count() > 0 && options.output.empty()) {
        return UsageError("option '--output' needs a path, or - for standard output");
    }
    // Left to the end, so that a command line refused above shows its one error without warnings
    // around it.
    WarnAboutOddPatterns(options.search);
    return std::nullopt;
}

}  // namespace logpellmark
