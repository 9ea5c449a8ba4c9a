// logpellmark-cli: extracts the records of chosen stations from a UI-View log, from a terminal.
// Exit status: 0 when the run reached the end of the log, 1 when it failed, 2 for bad usage.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <string>

#include "command_line.h"
#include "console_text.h"
#include "extract_run.h"
#include "failure.h"
#include "failure_report.h"
#include "file_names.h"
#include "log_text.h"
#include "native_text.h"
#include "progress_bar.h"
#include "station_patterns.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#ifdef __MINGW32__
// The C runtime must not expand "*" in the arguments: a search pattern such as DL1* would
// otherwise turn into the names of the files it happens to match.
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

// What can be known to fail before the log is read: a folder given for the extract that is
// not there, and an extract that would be the log itself. Throws Failure. (The log's own
// folder, where the extract goes by default, is the log's to report.)
void CheckExtractPlace(const ExtractRequest& request, const std::string& logName,
                       bool outputGiven) {
    if (request.outputStream != nullptr) {
        const bool onLog = request.logStream != nullptr
                               ? SameFile(request.outputStream, request.logStream)
                               : SameFile(request.outputStream, request.logPath);
        if (onLog) {
            throw Failure(ErrorNumber::PathFileAccessError,
                          "standard output is the log being read: " +
                              (request.logStream != nullptr ? std::string("standard input")
                                                            : logName));
        }
        return;
    }
    const std::filesystem::path& path = *request.outputPath;
    const std::filesystem::path folder = path.parent_path();
    std::error_code error;
    if (outputGiven && !folder.empty() && !std::filesystem::is_directory(folder, error)) {
        throw Failure(ErrorNumber::PathNotFound, Utf8OfPath(path));
    }
    if (SameFile(path, request.logPath)) {
        throw Failure(ErrorNumber::PathFileAccessError,
                      Utf8OfPath(path) + " is the log being read; choose another name");
    }
}

int Run(const Options& options) {
    ExtractRequest request;
    request.patterns = SplitSearchString(options.search);
    CurrentLines lines;
    request.currentLines = &lines;

    const bool fromStandardInput = options.log == "-";
    const std::string logName = fromStandardInput ? "(standard input)" : options.log;
    std::filesystem::path logFolder;
    if (fromStandardInput) {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        request.logStream = stdin;
        request.logPath = StandardInputPath();
    } else {
        request.logPath = PathOfUtf8(options.log);
        logFolder = request.logPath.parent_path();
    }

    if (options.output == "-") {
#ifdef _WIN32
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        request.outputStream = stdout;
    } else if (!options.output.empty()) {
        request.outputPath = PathOfUtf8(options.output);
    } else {
        // Beside the log; the current folder when the log is standard input.
        request.outputPath = logFolder / PathOfUtf8(options.extractName);
    }
    if (options.startDay) {
        request.startDay = options.startDay;
        request.startDaySwitch = [] { return true; };
    }

    ExtractProgress progress;
    std::optional<ProgressBar> bar;
    std::function<void()> yieldHook;
    std::optional<std::uintmax_t> total;
    bool showProgress = options.progress;
    std::error_code error;
    if (!fromStandardInput && std::filesystem::is_regular_file(request.logPath, error)) {
        total = std::filesystem::file_size(request.logPath, error);
        if (error) total.reset();
        if (ErrorIsTerminal() && !options.quiet) showProgress = true;
    }
    if (showProgress) {
        request.progress = &progress;
        bar.emplace(total, ProgressBar::Terminal{ErrorTerminalWidth,
                                                 [](std::string_view text) { WriteError(text); }});
        yieldHook = [&] { bar->Update(progress); };
    }

    try {
        CheckExtractPlace(request, logName, !options.output.empty());
        const ExtractResult result = RunExtract(request, yieldHook);
        if (bar) bar->Clear();
        if (!options.quiet) {
            if (result.recordsCopied == 0) {
                WriteError("No record matched; no file was written.\n");
            } else {
                const std::string where = result.extractPath == "-"
                                              ? std::string("standard output")
                                              : Utf8OfPath(result.extractPath);
                WriteError("Copied " + std::to_string(result.recordsCopied) +
                           (result.recordsCopied == 1 ? " record" : " records") + " to " + where +
                           "\n");
            }
        }
        return 0;
    } catch (const ReaderGone&) {
        // The reader of standard output went away (`... | head`): end quietly, as cat and grep
        // do. Where SIGPIPE exists it has ended the program before this.
        if (bar) bar->Clear();
        return kExitFailed;
    } catch (const Failure& failure) {
        if (bar) bar->Clear();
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
