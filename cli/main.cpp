// logpellmark-cli: extracts the records of chosen stations from UI-View logs, from a terminal.
// Exit status: 0 when the run reached the end of the logs, 1 when it failed, 2 for bad usage.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "command_line.h"
#include "console_text.h"
#include "extract_run.h"
#include "failure.h"
#include "failure_report.h"
#include "file_names.h"
#include "log_arguments.h"
#include "log_text.h"
#include "native_text.h"
#include "progress_bar.h"
#include "record_formats.h"
#include "run_report.h"
#include "station_patterns.h"
#include "station_stats.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include "windows_api.h"
#ifdef __MINGW32__
// The C runtime must not expand "*" in the arguments: a search pattern such as DL1* would
// otherwise turn into the names of the files it happens to match. The LOG arguments are
// expanded by the program itself.
extern "C" {
int _dowildcard = 0;
}
#endif
#endif

namespace {

using namespace logpellmark;

// The file behind standard input, so that an extract named like it is refused as the log
// itself; "-" when standard input is no file (a pipe or a console).
std::filesystem::path StandardInputPath() {
#ifdef _WIN32
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdin)));
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return "-";
    std::wstring name(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()),
                                             FILE_NAME_NORMALIZED);
    if (length >= name.size()) {
        name.resize(length);
        length = GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()),
                                           FILE_NAME_NORMALIZED);
    }
    if (length == 0 || length >= name.size()) return "-";
    name.resize(length);
    // The answer comes as \\?\C:\...; messages read better with the plain drive path.
    if (name.rfind(L"\\\\?\\", 0) == 0 && name.size() > 6 && name[5] == L':') name.erase(0, 4);
    return name;
#else
    return std::filesystem::exists("/dev/stdin") ? "/dev/stdin" : "-";
#endif
}

int Run(const Options& options) {
    ExtractRequest request;
    ExtractSelection& selection = request.selection;
    selection.patterns = SplitSearchString(options.search);
    if (!options.exclude.empty()) selection.exclusions = SplitSearchString(options.exclude);
    CurrentLines lines;
    request.hooks.currentLines = &lines;

    const bool fromStandardInput = options.logs.front() == "-";
    std::vector<std::string> logNames = options.logs;
    std::filesystem::path logFolder;
    if (fromStandardInput) {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        logNames.front() = "(standard input)";
        request.input.stream = stdin;
        request.input.log = StandardInputPath();
    } else {
        request.input.log = PathOfUtf8(options.logs.front());
        logFolder = request.input.log.parent_path();
        for (std::size_t i = 1; i < options.logs.size(); ++i) {
            request.input.furtherLogs.push_back(PathOfUtf8(options.logs[i]));
        }
    }

    if (options.output == "-") {
#ifdef _WIN32
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        request.output.place = ExtractOnStream{stdout};
    } else if (!options.output.empty()) {
        request.output.place = PathOfUtf8(options.output);
    } else {
        // Beside the first log; the current folder when the log is standard input.
        request.output.place = logFolder / PathOfUtf8(options.extractName);
    }
    if (options.startDay) {
        selection.startDay = options.startDay;
        selection.startDaySwitch = [] { return true; };
    }
    selection.endDay = options.endDay;
    selection.kinds = options.kinds;
    selection.dedupeSeconds = options.dedupeSeconds;

    const std::unique_ptr<RecordWriter> writer =
        MakeRecordWriter(options.format, FormatSettings{options.logClock, options.gapSeconds});
    request.output.recordWriter = writer.get();
    std::optional<StationStats> stats;
    if (options.stats) {
        stats.emplace(options.logClock);
        request.hooks.recordChosen = [&](const ChosenRecord& record) { stats->Add(record); };
    }

    ExtractProgress progress;
    std::optional<ProgressBar> bar;
    std::optional<std::uintmax_t> total;
    bool showProgress = options.progress;
    if (!fromStandardInput) {
        // The bar's end is the logs' sizes together, when every one of them can be told.
        total = 0;
        for (const std::string& name : options.logs) {
            std::error_code error;
            const std::filesystem::path path = PathOfUtf8(name);
            const auto size = std::filesystem::is_regular_file(path, error)
                                  ? std::filesystem::file_size(path, error)
                                  : static_cast<std::uintmax_t>(-1);
            if (error || size == static_cast<std::uintmax_t>(-1)) {
                total.reset();
                break;
            }
            *total += size;
        }
        if (total && ErrorIsTerminal() && !options.quiet) showProgress = true;
    }
    if (showProgress) {
        request.hooks.progress = &progress;
        bar.emplace(total, ProgressBar::Terminal{ErrorTerminalWidth,
                                                 [](std::string_view text) { WriteError(text); }});
        request.hooks.yield = [&] { bar->Update(progress); };
    }

    // Logs out of order are read as given, with a word: the user may have meant it.
    if (!fromStandardInput) {
        for (const std::size_t i : LogsBeginningEarly(options.logs)) {
            WriteError(std::string(kProgramName) + ": warning: " + options.logs[i] +
                       " begins before " + options.logs[i - 1] +
                       " ends; the logs are read in the order given\n");
        }
    }
    try {
        const ExtractResult result = RunExtract(request);
        if (bar) bar->Clear();
        if (stats) {
            // The table stays out of an extract written to standard output.
            const bool onError = std::holds_alternative<ExtractOnStream>(request.output.place);
            stats->WriteTable([onError](std::string_view line) {
                (onError ? WriteError : WriteOutput)(line, TextFrom::Log);
            });
        }
        if (!options.quiet) {
            // The extract is named as it was given.
            const std::string extractName = result.extractPath == "-"
                                                ? std::string("standard output")
                                                : Utf8OfPath(result.extractPath);
            WriteError(RunSummary(result, extractName, "-k positions") + "\n");
        }
        return 0;
    } catch (const ReaderGone&) {
        // The reader of standard output went away (`... | head`): end quietly, as cat and grep
        // do. Where SIGPIPE exists it has ended the program before this.
        if (bar) bar->Clear();
        return kExitFailed;
    } catch (const Failure& failure) {
        if (bar) bar->Clear();
        // The log the failure happened in, as it was named.
        std::string logName = logNames.front();
        for (std::size_t i = 1; i < options.logs.size(); ++i) {
            if (lines.log == request.input.furtherLogs[i - 1]) logName = logNames[i];
        }
        ReportFailure(failure, lines, logName);
        return kExitFailed;
    }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGPIPE
    // A reader that goes away (… | head) ends the companion quietly, as it ends cat or grep,
    // even when the caller had that signal ignored.
    std::signal(SIGPIPE, SIG_DFL);
#endif
    try {
        Options options;
        if (const auto status = ReadCommandLine(Utf8Arguments(argc, argv), options)) {
            return *status;
        }
        return Run(options);
    } catch (const std::bad_alloc&) {
        ReportFailure(Failure(ErrorNumber::OutOfMemory), CurrentLines{}, {});
        return kExitFailed;
    }
}
