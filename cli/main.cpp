// logpellmark-cli: extracts the records of chosen stations from a UI-View log, from a terminal.
// Exit status: 0 when the run reached the end of the log, 1 when it failed, 2 for bad usage.
#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "day_number.h"
#include "extract_run.h"
#include "failure.h"
#include "station_patterns.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#define LP_ISATTY _isatty
#define LP_FILENO _fileno
#ifdef __MINGW32__
// The C runtime must not expand "*" in the arguments: a search pattern such as DL1* would
// otherwise turn into the names of the files it happens to match.
extern "C" {
int _dowildcard = 0;
}
#endif
#else
#include <unistd.h>
#define LP_ISATTY isatty
#define LP_FILENO fileno
#endif

namespace {

using namespace logpellmark;

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct Options {
    std::string search;
    std::string since;
    std::string name = "Select";
    std::string output;
    std::string log;
    bool quiet = false;
    bool progress = false;
};

// The search box keeps its text in upper case; the companion does the same to -s.
std::string UpperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string Size(double bytes) {
    const char* units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    int unit = 0;
    while (bytes >= 1024 && unit < 4) {
        bytes /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
    return text;
}

// Draws a progress line on standard error, at most a few times a second.
class ProgressBar {
public:
    explicit ProgressBar(std::optional<std::uintmax_t> total) : total_(total) {}

    void Update(const ExtractProgress& progress, bool final = false) {
        // Reading the clock on every record would cost more than the record itself.
        if (!final && (++calls_ & 0xFFF) != 0) return;
        const auto now = Clock::now();
        if (!final && now - lastDrawn_ < std::chrono::milliseconds(200)) return;
        lastDrawn_ = now;
        const double seconds = std::chrono::duration<double>(now - started_).count();
        const double rate = seconds > 0 ? progress.bytesRead / seconds : 0;
        std::string line = "\r" + Size(progress.bytesRead);
        if (total_ && *total_ > 0) {
            const double done = static_cast<double>(progress.bytesRead) / *total_;
            const int width = 30;
            const int filled = static_cast<int>(done * width + 0.5);
            line += " / " + Size(*total_) + " [" + std::string(filled, '#') +
                    std::string(width - filled, '.') + "]";
            if (rate > 0 && !final) {
                const auto left = static_cast<long>((*total_ - progress.bytesRead) / rate);
                char text[48];
                std::snprintf(text, sizeof text, " %ld:%02ld left", left / 60, left % 60);
                line += text;
            }
        }
        line += "  " + Size(rate) + "/s  " + std::to_string(progress.recordsCopied) + " copied   ";
        std::fputs(line.c_str(), stderr);
        if (final) std::fputc('\n', stderr);
        std::fflush(stderr);
    }

private:
    using Clock = std::chrono::steady_clock;
    std::optional<std::uintmax_t> total_;
    Clock::time_point started_ = Clock::now();
    Clock::time_point lastDrawn_ = started_;
    unsigned calls_ = 0;
};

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

// The two texts the window's error report shows, one after the other.
void ReportFailure(const Failure& failure, const CurrentLines& lines) {
    std::string text = "Error # ";
    if (failure.number() >= 0) text += ' ';
    text += std::to_string(failure.number()) + " was generated by " + failure.source() + "\n" +
            failure.description() + "\nLine 1 = ";
    // The lines go out as they are, not copied: one may be as long as the log itself.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fwrite(lines.header.data(), 1, lines.header.size(), stderr);
    std::fputs("\nLine 2 = ", stderr);
    std::fwrite(lines.information.data(), 1, lines.information.size(), stderr);
    std::fputc('\n', stderr);
}

int Run(const Options& options) {
    ExtractRequest request;
    request.patterns = SplitSearchString(UpperCase(options.search));
    CurrentLines lines;
    request.currentLines = &lines;

    const bool fromStandardInput = options.log == "-";
    if (fromStandardInput) {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        request.logStream = stdin;
        request.logPath = StandardInputPath();
    } else {
        request.logPath = options.log;
        request.outputFolder = std::filesystem::path(options.log).parent_path();
    }

    if (options.output == "-") {
#ifdef _WIN32
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        request.outputStream = stdout;
    } else if (!options.output.empty()) {
        request.outputPath = options.output;
    }
    request.outputName = [&options] { return options.name; };

    ExtractProgress progress;
    std::optional<ProgressBar> bar;
    std::function<void()> yieldHook;
    bool showProgress = options.progress;
    std::optional<std::uintmax_t> total;
    std::error_code error;
    if (!fromStandardInput && std::filesystem::is_regular_file(options.log, error)) {
        total = std::filesystem::file_size(options.log, error);
        if (error) total.reset();
        if (LP_ISATTY(LP_FILENO(stderr)) && !options.quiet) showProgress = true;
    }
    if (showProgress) {
        request.progress = &progress;
        bar.emplace(total);
        yieldHook = [&] { bar->Update(progress); };
    }

    try {
        if (!options.since.empty()) {
            request.startDay = DayNumberOfIsoDate(options.since);
            request.startDaySwitch = [] { return true; };
        }
        const ExtractResult result = RunExtract(request, yieldHook);
        if (bar) bar->Update(progress, true);
        if (!options.quiet) {
            if (result.recordsCopied == 0) {
                std::fputs("No record matched; no file was written.\n", stderr);
            } else {
                const std::string where = result.extractPath == "-"
                                              ? std::string("standard output")
                                              : result.extractPath.string();
                std::fprintf(stderr, "Copied %llu record%s to %s\n",
                             static_cast<unsigned long long>(result.recordsCopied),
                             result.recordsCopied == 1 ? "" : "s", where.c_str());
            }
        }
        return 0;
    } catch (const Failure& failure) {
        if (bar) std::fputc('\n', stderr);
        ReportFailure(failure, lines);
        return kExitFailed;
    }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGPIPE
    // A closed standard output is a write failure to report, not a reason to die silently.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    Options options;
    CLI::App app{"Extracts the records of chosen stations from a UI-View APRS log.\n"
                 "The extract holds a start marker line and then the wanted records, unchanged.",
                 "logpellmark-cli"};
    app.add_option("-s,--search", options.search,
                   "Station patterns, comma-separated; * at the start or end is a wildcard")
        ->required();
    app.add_option("-d,--since", options.since, "Copy only records from this day on (YYYY-MM-DD)");
    auto* name = app.add_option("-n,--name", options.name,
                                "Bare name of the new log, written as NAME.txt beside LOG")
                     ->capture_default_str();
    auto* output = app.add_option("-o,--output", options.output,
                                  "Write the extract to this path instead; - is standard output");
    name->excludes(output);
    app.add_flag("-q,--quiet", options.quiet, "No summary line");
    app.add_flag("--progress", options.progress, "Show a progress bar on standard error");
    app.add_option("LOG", options.log, "The UI-View log to read; - is standard input")->required();
    app.set_version_flag("--version", std::string("logpellmark-cli ") + LOGPELLMARK_VERSION);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "logpellmark-cli: " << e.what() << "\n\n" << app.help();
        return kExitUsage;
    }
    return Run(options);
}
