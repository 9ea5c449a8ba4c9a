// Option parsing with CLI11, set up to answer bad usage in the manner of GNU tools, and the
// checks of option values that need no log.
#include "command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>

#include "console_text.h"
#include "day_number.h"
#include "failure.h"
#include "failure_report.h"
#include "file_names.h"
#include "log_text.h"
#include "native_text.h"
#include "station_patterns.h"

namespace logpellmark {

namespace {

constexpr const char* kFooter = R"(Examples:
  logpellmark-cli -s 'DL1ABC*,*-9' -d 2023-07-16 -n Rally ~/uiview/logs/Jul16.txt
      writes Rally.txt beside the log, with DL1ABC's stations and every -9 from 16 July on
  logpellmark-cli -s W1AW -o - day.txt | less
      shows W1AW's records on standard output

Exit status: 0 when the log was read to its end (whether or not anything was copied),
1 when the run failed, 2 for bad usage.
)";

// The search box keeps its text in upper case; the companion does the same to -s.
std::string UpperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

int UsageError(const std::string& message) {
    WriteError(std::string(kProgramName) + ": " + message + "\nTry '" + kProgramName +
               " --help' for more information.\n");
    return kExitUsage;
}

bool EndsWithTxt(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    std::transform(end.begin(), end.end(), end.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return end == ".txt";
}

// Why a -n value cannot name the extract; empty when it can.
std::string NameFault(const std::string& name) {
    if (name.empty()) return "empty name";
    const std::string stem = EndsWithTxt(name) ? name.substr(0, name.size() - 4) : name;
#ifdef _WIN32
    if (IsReservedDeviceName(stem)) return "reserved name";
#endif
    if (!IsBareFileName(stem)) return "not a bare file name";
    return {};
}

// The words of the first argument CLI11 could not place, as a GNU tool says them.
std::string UnplacedArgument(const std::string& argument) {
    if (argument.rfind("--", 0) == 0) return "unrecognized option '" + argument + "'";
    if (argument.size() > 1 && argument[0] == '-') {
        return "invalid option -- '" + argument.substr(1, 1) + "'";
    }
    return "extra operand '" + argument + "'";
}

// One warning for each pattern that matches only a station spelled with spaces, or only an
// empty one: not wrong, but seldom meant.
void WarnAboutOddPatterns(const std::string& search) {
    const PatternList patterns = SplitSearchString(search);
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        const std::string& pattern = patterns[i];
        const std::string warning =
            std::string(kProgramName) + ": warning: pattern " + std::to_string(i + 1);
        if (pattern.empty()) {
            WriteError(warning + " is empty (two commas in a row, or one at an end); it matches "
                                 "only an empty station\n");
        } else if (pattern.front() == ' ' || pattern.back() == ' ') {
            WriteError(warning + " \"");
            WriteError(pattern, TextFrom::Log);
            WriteError(std::string("\" ") + (pattern.front() == ' ' ? "begins" : "ends") +
                       " with a space; call signs hold none, so it matches only a station "
                       "spelled so\n");
        }
    }
}

}  // namespace

std::optional<int> ReadCommandLine(const std::vector<std::string>& arguments, Options& options) {
    std::string since;
    std::string name = "Select";
    CLI::App app{"Extracts the records of chosen stations from a UI-View APRS log.\n"
                 "The extract holds a start marker line and then the wanted records, unchanged.",
                 kProgramName};
    // Options begin with "-" on every platform: "/logs/day.txt" is a log on Windows too.
    app.allow_windows_style_options(false);
    // Unknown arguments are named by this program, the first one first.
    app.allow_extras();
    auto* search = app.add_option("-s,--search", options.search,
                                  "Station patterns, comma-separated; * at the start or end is "
                                  "a wildcard")
                       ->required()
                       ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    auto* sinceOption = app.add_option("-d,--since", since,
                                       "Copy only records from this day on (YYYY-MM-DD)")
                           ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    auto* nameOption = app.add_option("-n,--name", name,
                                      "Name of the new log, written as NAME.txt beside LOG "
                                      "(a name ending in .txt is used as it is)")
                           ->capture_default_str()
                           ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    auto* output = app.add_option("-o,--output", options.output,
                                  "Write the extract to this path instead; - is standard output")
                      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    nameOption->excludes(output);
    app.add_flag("-q,--quiet", options.quiet, "No summary line");
    app.add_flag("--progress", options.progress,
                 "Show a progress bar on standard error (the default when that is a terminal "
                 "and LOG is a file)");
    auto* log = app.add_option("LOG", options.log, "The UI-View log to read; - is standard input");
    app.set_version_flag("--version", std::string(kProgramName) + " " + LOGPELLMARK_VERSION);
    app.footer(kFooter);

    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // A misspelt option explains a missing one: it is named first.
        if (!app.remaining().empty()) return UsageError(UnplacedArgument(app.remaining().front()));
        if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr && search->count() == 0) {
            return UsageError("option '--search' is required");
        }
        if (dynamic_cast<const CLI::ExcludesError*>(&e) != nullptr) {
            return UsageError("options '--name' and '--output' cannot be used together");
        }
        // "--search: 1 required TEXT missing": an option given last, without its value.
        const std::string what = e.what();
        if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr &&
            what.find(": 1 required") != std::string::npos) {
            return UsageError("option '" + what.substr(0, what.find_first_of(",:")) +
                              "' requires an argument");
        }
        return UsageError(what);
    }
    if (!app.remaining().empty()) return UsageError(UnplacedArgument(app.remaining().front()));
    if (log->count() == 0) return UsageError("missing LOG operand");

    options.search = UpperCase(LogBytesOfUtf8(options.search));
    if (options.search.empty()) return UsageError("option '--search' needs a station pattern");
    if (sinceOption->count() > 0) {
        try {
            options.startDay = DayNumberOfIsoDate(since);
        } catch (const Failure&) {
            return UsageError("invalid date '" + since +
                              "' for option '--since': a real day written YYYY-MM-DD is needed");
        }
    }
    if (const std::string fault = NameFault(name); !fault.empty()) {
        return UsageError("invalid name '" + name + "' for option '--name': " + fault);
    }
    options.extractName = EndsWithTxt(name) ? name : name + ".txt";
    if (output->count() > 0 && options.output.empty()) {
        return UsageError("option '--output' needs a path, or - for standard output");
    }
    WarnAboutOddPatterns(options.search);
    return std::nullopt;
}

}  // namespace logpellmark
