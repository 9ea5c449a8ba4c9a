// Fuzz target: arbitrary bytes as the log, with arbitrary search strings, start days, switch
// answers and stops, run through the real extract run and checked against a plain reading of
// the UI-View log format, so that a wrong extract counts as much as a crash.
//
// An input is one settings line, up to the first LF, then the log. The settings are fields
// separated by TAB, each optional:
//   search string <TAB> start day <TAB> switch answers <TAB> stop after <TAB> boundary shift
//   <TAB> chunking
// Switch answers are "1" (on) or "0" (off) per question, the last one repeated; none leaves the
// switch unset. A stop after N asks the run to stop after its N-th yield. A boundary shift puts
// filler lines before the log so that the run's first block ends that many bytes into the log.
// Chunking N reads the log in chunks of 16 + N % 1000 bytes framed on N % 3 threads, so that
// chunks meet everywhere in its lines, mapped where files are when N / 1000 is odd; 0 reads it
// line by line; none reads it as a run does.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "extract_run.h"
#include "failure.h"
#include "line_reader.h"
#include "station_patterns.h"

namespace {

namespace fs = std::filesystem;
using namespace logpellmark;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// What the current lines hold before a run, so that lines the run did not touch show.
const std::string kUntouchedHeader = "untouched header";
const std::string kUntouchedInformation = "untouched information";
const std::uint64_t kUntouchedLength = 0;  // the lengths of the lines above: none set

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "\n*** broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

void Require(bool holds, const std::string& what) {
    if (!holds) Broken(what);
}

// ---- Settings -------------------------------------------------------------------------------

struct Settings {
    std::string search;
    std::optional<long> startDay;
    std::string switchAnswers;    // empty: the switch is left unset
    std::uint64_t stopAfter = 0;  // 0: never asked to stop
    std::optional<std::size_t> boundaryShift;
    LogReading reading;
};

// A whole number from the front of the text: an optional "-", then up to 15 digits.
long long LeadingNumber(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    long long value = 0;
    for (std::size_t i = 0; i < text.size() && i < 15 && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

Settings ParseSettings(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t from = 0;;) {
        const std::size_t tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab == std::string_view::npos ? tab : tab - from));
        if (tab == std::string_view::npos) break;
        from = tab + 1;
    }
    Settings settings;
    settings.search = std::string(fields[0]);
    if (fields.size() > 1 && !fields[1].empty()) {
        settings.startDay = static_cast<long>(LeadingNumber(fields[1]));
    }
    if (fields.size() > 2) settings.switchAnswers = std::string(fields[2]);
    if (fields.size() > 3) {
        settings.stopAfter = static_cast<std::uint64_t>(std::max(0LL, LeadingNumber(fields[3])));
    }
    if (fields.size() > 4 && !fields[4].empty()) {
        settings.boundaryShift =
            static_cast<std::size_t>(std::llabs(LeadingNumber(fields[4])) % 4096);
    }
    if (fields.size() > 5 && !fields[5].empty()) {
        const auto chunking = static_cast<unsigned long long>(std::llabs(LeadingNumber(fields[5])));
        if (chunking == 0) {
            settings.reading.chunked = false;
        } else {
            settings.reading.chunkBytes = 16 + chunking % 1000;
            settings.reading.threads = static_cast<unsigned>(chunking % 3);
            settings.reading.mapped = (chunking / 1000) % 2 == 1;
        }
    }
    return settings;
}

// Lines of 'x' (never a header) that make up exactly `length` bytes.
std::string Filler(std::size_t length) {
    std::string filler;
    filler.reserve(length);
    while (length > 0) {
        const std::size_t line = std::min<std::size_t>(length, 100);
        filler.append(line - 1, 'x');
        filler += '\n';
        length -= line;
    }
    return filler;
}

// ---- The log format, read plainly ----------------------------------------------------------

struct Lines {
    std::vector<std::string_view> text;
    std::vector<std::size_t> start;  // byte offset of each line
};

// CR LF, LF and a lone CR each end a line; a last line without an ending is still a line.
Lines SplitLines(std::string_view bytes) {
    Lines lines;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t start = i;
        while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') ++i;
        lines.text.push_back(bytes.substr(start, i - start));
        lines.start.push_back(start);
        if (i < bytes.size()) {
            i += (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
        }
    }
    return lines;
}

bool IsHeader(std::string_view line) {
    return !line.empty() && line[0] >= '0' && line[0] <= '9' &&
           line.find("START") == std::string_view::npos;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int Number(std::string_view digits) {
    int value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    return value;
}

// The later layout opens a header with "YYYY-MM-DD HH:MM:SS HH:MM:SS" and the mark "R" or "T":
// the day of its date (day 0 is 30 December 1899) when it is a real date from year 100 on and
// the times are real; none for any other line.
std::optional<long long> IsoDay(std::string_view header) {
    const std::string_view shape = "dddd-dd-dd dd:dd:dd dd:dd:dd";
    if (header.size() <= shape.size()) return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool fits = shape[i] == 'd' ? header[i] >= '0' && header[i] <= '9'
                                          : header[i] == shape[i];
        if (!fits) return std::nullopt;
    }
    if (header[28] != 'R' && header[28] != 'T') return std::nullopt;
    for (const std::size_t time : {11, 20}) {
        if (Number(header.substr(time, 2)) > 23 || Number(header.substr(time + 3, 2)) > 59 ||
            Number(header.substr(time + 6, 2)) > 59) {
            return std::nullopt;
        }
    }
    const int year = Number(header.substr(0, 4));
    const int month = Number(header.substr(5, 2));
    const int day = Number(header.substr(8, 2));
    if (year < 100 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    const std::chrono::sys_days date =
        std::chrono::year_month_day{std::chrono::year{year},
                                    std::chrono::month{static_cast<unsigned>(month)},
                                    std::chrono::day{static_cast<unsigned>(day)}};
    return (date - std::chrono::sys_days{std::chrono::year{1899} / 12 / 30}).count();
}

// From its start up to the first ">" at or after it, less one trailing "*"; none when
// malformed. The station starts at column 28, or in the ISO layout after the mark and the one
// blank after it, where there is one.
std::optional<std::string_view> Station(std::string_view header) {
    std::size_t from = 27;
    if (IsoDay(header)) from = header.size() > 29 && header[29] == ' ' ? 30 : 29;
    const std::size_t route =
        header.size() > from ? header.find('>', from) : std::string_view::npos;
    if (route == std::string_view::npos || route == from) return std::nullopt;
    std::string_view station = header.substr(from, route - from);
    if (station.back() == '*') station.remove_suffix(1);
    return station;
}

bool IsConsidered(std::string_view information) {
    return !information.empty() &&
           std::string_view("!=$_`'").find(information[0]) != std::string_view::npos;
}

// The whole days of the day field, or the day of the ISO layout's date. A record is older than
// day S exactly when these are below S, since the fraction is below one.
long long WholeDays(std::string_view header) {
    if (const std::optional<long long> day = IsoDay(header)) return *day;
    long long whole = 0;
    bool afterPoint = false;
    for (const char c : header.substr(0, 5)) {
        if (c == ' ' || c == '\t' || c == '\n') continue;
        if (c >= '0' && c <= '9') {
            if (!afterPoint) whole = whole * 10 + (c - '0');
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else {
            break;
        }
    }
    return whole;
}

std::vector<std::string_view> Patterns(std::string_view search) {
    std::vector<std::string_view> patterns;
    for (std::size_t from = 0;;) {
        const std::size_t comma = search.find(',', from);
        patterns.push_back(
            search.substr(from, comma == std::string_view::npos ? comma : comma - from));
        if (comma == std::string_view::npos) return patterns;
        from = comma + 1;
    }
}

bool Matches(std::string_view pattern, std::string_view station) {
    if (!pattern.empty() && pattern.back() == '*') {
        return station.starts_with(pattern.substr(0, pattern.size() - 1));
    }
    if (!pattern.empty() && pattern.front() == '*') return station.ends_with(pattern.substr(1));
    return station == pattern;
}

bool SwitchAnswer(const std::string& answers, std::size_t question) {
    return answers[std::min(question, answers.size() - 1)] == '1';
}

// What a run over the log must do, worked out line by line from the format.
struct Expected {
    std::vector<std::size_t> copied;  // line numbers (from 0) of the copied headers
    std::size_t failedAt = kNone;     // the malformed header that ends the run
    bool stopped = false;
    std::uint64_t yields = 0;
    std::size_t switchQuestions = 0;
    std::size_t lastHeader = kNone;  // the lines the run read last in each role
    std::size_t lastInformation = kNone;
};

Expected Predict(const Lines& lines, const Settings& settings) {
    const std::vector<std::string_view> patterns = Patterns(settings.search);
    const std::size_t count = lines.text.size();
    Expected expected;
    std::size_t next = 0;
    while (next < count) {
        ++expected.yields;
        if (settings.stopAfter != 0 && expected.yields >= settings.stopAfter) {
            expected.stopped = true;
            break;
        }
        std::size_t header = kNone;
        std::optional<std::string_view> station;
        while (next < count) {
            const std::size_t candidate = next++;
            expected.lastHeader = candidate;
            if (!IsHeader(lines.text[candidate])) continue;
            station = Station(lines.text[candidate]);
            if (!station) {
                expected.failedAt = candidate;
                return expected;
            }
            if (next == count) break;
            expected.lastInformation = next;
            if (IsConsidered(lines.text[next++])) {
                header = candidate;
                break;
            }
        }
        if (header == kNone) break;
        const bool wanted = std::any_of(patterns.begin(), patterns.end(),
                                        [&](std::string_view p) { return Matches(p, *station); });
        if (!wanted) continue;
        bool filterOn = false;
        if (!settings.switchAnswers.empty()) {
            filterOn = SwitchAnswer(settings.switchAnswers, expected.switchQuestions++);
        }
        if (filterOn && WholeDays(lines.text[header]) < settings.startDay.value_or(0)) continue;
        expected.copied.push_back(header);
    }
    return expected;
}

// The extract: a start marker from the first copied header, then each copied record unchanged.
std::optional<std::string> ExtractOf(const Lines& lines, const std::vector<std::size_t>& copied) {
    if (copied.empty()) return std::nullopt;
    std::string extract(lines.text[copied.front()].substr(0, 16));
    extract += "\xFEstart\r\n";
    for (const std::size_t header : copied) {
        extract.append(lines.text[header]).append("\r\n");
        extract.append(lines.text[header + 1]).append("\r\n");
    }
    return extract;
}

// ---- The real run ---------------------------------------------------------------------------

struct Observed {
    std::optional<Failure> failure;
    ExtractResult result;
    CurrentLines lines{.header = kUntouchedHeader, .information = kUntouchedInformation};
    std::uint64_t yields = 0;
    std::size_t switchQuestions = 0;
    int nameQuestions = 0;
    std::optional<std::string> extract;
};

void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Require(out.good(), "cannot write " + path.string());
}

std::optional<std::string> TakeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    fs::remove(path);
    return bytes;
}

void RunReal(const fs::path& log, const fs::path& folder, const Settings& settings,
             Observed& seen) {
    ExtractRequest request;
    request.input.log = log;
    request.input.reading = settings.reading;
    request.selection.patterns = SplitSearchString(settings.search);
    request.selection.startDay = settings.startDay;
    if (!settings.switchAnswers.empty()) {
        request.selection.startDaySwitch = [&] {
            return SwitchAnswer(settings.switchAnswers, seen.switchQuestions++);
        };
    }
    request.output.place = ExtractNamedInFolder{[&] {
                                                    ++seen.nameQuestions;
                                                    return std::string("Select");
                                                },
                                                folder};
    request.hooks.currentLines = &seen.lines;
    if (settings.stopAfter != 0) {
        request.hooks.stopRequested = [&] { return seen.yields >= settings.stopAfter; };
    }
    request.hooks.yield = [&] { ++seen.yields; };
    try {
        seen.result = RunExtract(request);
    } catch (const Failure& failure) {
        seen.failure = failure;
    }
    seen.extract = TakeFile(folder / "Select.txt");
}

std::string Shown(const std::optional<std::string>& extract) {
    return extract ? "\"" + *extract + "\"" : std::string("(no file)");
}

void CheckRun(const Lines& lines, const Expected& expected, const Observed& seen,
              const fs::path& folder) {
    if (expected.failedAt == kNone) {
        Require(!seen.failure, "the run failed (" +
                                   (seen.failure ? seen.failure->description() : "") +
                                   ") on a log without a malformed header");
        Require(seen.result.recordsCopied == expected.copied.size(),
                "wrong count of copied records");
        Require(seen.result.stopped == expected.stopped,
                "stopped where it should not, or the reverse");
        Require(seen.result.extractPath ==
                    (expected.copied.empty() ? fs::path() : folder / "Select.txt"),
                "wrong extract path in the result");
    } else {
        Require(seen.failure.has_value(), "no failure at the malformed header on line " +
                                              std::to_string(expected.failedAt + 1));
        Require(seen.failure->number() == 5 && seen.failure->source() == "logpellmark" &&
                    seen.failure->description() == "Invalid procedure call or argument",
                "wrong failure: " + std::to_string(seen.failure->number()) + " " +
                    seen.failure->description());
    }
    const std::optional<std::string> extract = ExtractOf(lines, expected.copied);
    Require(seen.extract == extract,
            "extract " + Shown(seen.extract) + ", expected " + Shown(extract));
    Require(seen.yields == expected.yields, "yields " + std::to_string(seen.yields) +
                                                ", expected " + std::to_string(expected.yields));
    Require(seen.switchQuestions == expected.switchQuestions,
            "the switch was not asked once per matching record");
    Require(seen.nameQuestions == (expected.copied.empty() ? 0 : 1),
            "the output name was not asked exactly at the first copy");
    // The lines read last, each by its start and its whole length.
    const auto lineOr = [&](std::size_t at, const std::string& untouched) {
        return at == kNone ? untouched
                           : std::string(lines.text[at].substr(0, kCurrentLineBytesKept));
    };
    const auto lengthOr = [&](std::size_t at, std::uint64_t untouched) {
        return at == kNone ? untouched : std::uint64_t{lines.text[at].size()};
    };
    Require(seen.lines.header == lineOr(expected.lastHeader, kUntouchedHeader),
            "wrong current header line \"" + seen.lines.header + "\"");
    Require(seen.lines.information == lineOr(expected.lastInformation, kUntouchedInformation),
            "wrong current information line \"" + seen.lines.information + "\"");
    Require(seen.lines.headerLength == lengthOr(expected.lastHeader, kUntouchedLength) &&
                seen.lines.informationLength == lengthOr(expected.lastInformation,
                                                         kUntouchedLength),
            "wrong length of a current line");
}

// Reads the log with a small block, so that line ends fall across block boundaries, keeping
// the line before the next at hand as the run does, and compares every line, the kept line
// after each read, and the byte count.
void CheckLineReader(const fs::path& log, std::size_t skip, std::size_t bytes, const Lines& lines,
                     std::size_t blockSize) {
    std::FILE* file = std::fopen(log.string().c_str(), "rb");
    Require(file != nullptr, "cannot reopen the log");
    Require(std::fseek(file, static_cast<long>(skip), SEEK_SET) == 0, "cannot seek in the log");
    {
        LineReader reader(file, log.string(), blockSize, "START");
        std::size_t read = 0;
        std::size_t next = 0;
        std::size_t lastStart = 0;
        for (;;) {
            const LineReader::LineEnds found = reader.FindMore();
            if (found.count == 0) {
                const std::size_t keepFrom = read == 0 ? next : lastStart;
                if (!reader.Read(keepFrom, next)) break;
                lastStart -= keepFrom;
                Require(read == 0 || std::string_view(reader.Data() + lastStart,
                                                      lines.text[read - 1].size()) ==
                                         lines.text[read - 1],
                        "line reader lost the line kept at hand");
                continue;
            }
            for (std::size_t i = 0; i < found.count; ++i) {
                Require(read < lines.text.size(), "line reader found more lines than there are");
                const std::size_t end = LineReader::Place(found.ends[i]) + found.offset;
                Require(std::string_view(reader.Data() + next, end - next) == lines.text[read],
                        "line reader: line " + std::to_string(read + 1) + " differs");
                Require(LineReader::HoldsWord(found.ends[i]) ==
                            (lines.text[read].find("START") != std::string::npos),
                        "line reader: wrong answer for the word in line " +
                            std::to_string(read + 1));
                ++read;
                lastStart = next;
                next = reader.NextStart(end);
            }
        }
        Require(read == lines.text.size(), "line reader ended early, at line " + std::to_string(read + 1));
        Require(reader.BytesBefore(next) == bytes, "line reader: wrong count of bytes consumed");
    }
    std::fclose(file);
}

// A folder of this process's own, removed at exit. Never destroyed itself, so that the exit
// handler still finds it.
const fs::path& WorkFolder() {
    static const fs::path* folder = [] {
        auto* path = new fs::path(fs::temp_directory_path() /
                                  ("logpellmark-fuzz-" + std::to_string(::getpid())));
        fs::create_directories(*path);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(WorkFolder(), ignored);
        });
        return path;
    }();
    return *folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t settingsEnd = input.find('\n');
    const Settings settings = ParseSettings(input.substr(0, settingsEnd));
    const std::string_view logPart =
        settingsEnd == std::string_view::npos ? std::string_view() : input.substr(settingsEnd + 1);

    std::string log;
    if (settings.boundaryShift) {
        log = Filler(LineReader::kDefaultBlockSize - *settings.boundaryShift);
    }
    const std::size_t fillerLength = log.size();
    log.append(logPart);

    const fs::path& folder = WorkFolder();
    const fs::path logPath = folder / "log.txt";
    WriteBytes(logPath, log);
    const Lines lines = SplitLines(log);
    const Expected expected = Predict(lines, settings);

    Observed seen;
    RunReal(logPath, folder, settings, seen);
    CheckRun(lines, expected, seen, folder);

    // After a failure the extract holds exactly what a run over the log cut just before the
    // failing line writes: nothing copied before it is lost, nothing after it slips in.
    if (expected.failedAt != kNone) {
        const fs::path cutPath = folder / "cut.txt";
        WriteBytes(cutPath, std::string_view(log).substr(0, lines.start[expected.failedAt]));
        Observed cut;
        RunReal(cutPath, folder, settings, cut);
        Require(!cut.failure, "the run over the log cut before the failing line failed");
        Require(cut.extract == seen.extract,
                "after the failure the extract " + Shown(seen.extract) +
                    " differs from the cut log's " + Shown(cut.extract));
    }

    const Lines logLines = fillerLength == 0 ? lines : SplitLines(logPart);
    CheckLineReader(logPath, fillerLength, logPart.size(), logLines,
                    16 + (size * 31 + settingsEnd) % 64);
    return 0;
}
