// Golden runs of logpellmark-cli on small logs: the extract byte for byte, the messages on
// standard error, standard input and output, and the exit status of every outcome.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#endif

#include "test_files.h"

namespace logpellmark {
namespace {

using testing::Header;
using testing::ReadFile;
using testing::WriteFile;

using Arguments = std::vector<std::string>;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

#ifdef _WIN32

// The companion lies beside this test wherever the two are run.
std::filesystem::path Companion() {
    std::wstring self(32768, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return std::filesystem::path(self).parent_path() /
           std::filesystem::path(LOGPELLMARK_CLI).filename();
}

// One word of a command line as the C runtime splits it: quoted, with the backslashes before
// a quote doubled.
std::wstring Quoted(const std::wstring& word) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::wstring Widened(const std::string& text) {
    if (text.empty()) return {};
    std::wstring wide(text.size(), L'\0');
    // The tests spell their arguments in UTF-8, as the companion reads them.
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                    wide.data(), static_cast<int>(wide.size())));
    return wide;
}

// Runs `program` with `commandLine` in `folder`, its standard streams on files there.
int StartAndWait(const std::wstring& program, std::wstring commandLine,
                 const std::filesystem::path& folder, const std::filesystem::path& input) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE in = CreateFileW(input.c_str(), GENERIC_READ, share, &inherited, OPEN_EXISTING, 0, nullptr);
    HANDLE out = CreateFileW((folder / "stdout").c_str(), GENERIC_WRITE, share, &inherited,
                             CREATE_ALWAYS, 0, nullptr);
    HANDLE err = CreateFileW((folder / "stderr").c_str(), GENERIC_WRITE, share, &inherited,
                             CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    DWORD status = static_cast<DWORD>(-1);
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       folder.c_str(), &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        ADD_FAILURE() << "cannot start " << std::filesystem::path(program).string() << ": error "
                      << GetLastError();
    }
    for (HANDLE handle : {in, out, err}) CloseHandle(handle);
    return static_cast<int>(status);
}

// Starts the companion directly, without cmd.exe, whose own quoting rules would get in the way.
int Execute(const std::filesystem::path& folder, const Arguments& arguments,
            const std::filesystem::path& input) {
    const std::wstring program = Companion().wstring();
    std::wstring commandLine = Quoted(program);
    for (const auto& argument : arguments) commandLine += L" " + Quoted(Widened(argument));
    return StartAndWait(program, commandLine, folder, input);
}

// Runs the companion from cmd.exe, with `arguments` typed after its name as a person types them.
int ExecuteInShell(const std::filesystem::path& folder, const std::string& arguments,
                   const std::filesystem::path& input) {
    std::wstring system(MAX_PATH, L'\0');
    system.resize(GetSystemDirectoryW(system.data(), MAX_PATH));
    const std::wstring shell = system + L"\\cmd.exe";
    // With /s, cmd.exe takes off the outer quotes and runs the rest as it stands.
    return StartAndWait(shell,
                        L"cmd.exe /s /c \"" + Quoted(Companion().wstring()) + L" " +
                            Widened(arguments) + L"\"",
                        folder, input);
}

#else

std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int Execute(const std::filesystem::path& folder, const Arguments& arguments,
            const std::filesystem::path& input) {
    std::string command = "cd " + Quoted(folder.string()) + " && " + Quoted(LOGPELLMARK_CLI);
    for (const auto& argument : arguments) command += " " + Quoted(argument);
    command += " < " + Quoted(input.string()) + " > stdout 2> stderr";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Runs the companion from the shell, with `arguments` typed after its name as a person types
// them.
int ExecuteInShell(const std::filesystem::path& folder, const std::string& arguments,
                   const std::filesystem::path& input) {
    const std::string command = "cd " + Quoted(folder.string()) + " && " + Quoted(LOGPELLMARK_CLI) +
                                " " + arguments + " < " + Quoted(input.string()) +
                                " > stdout 2> stderr";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

#endif

// Messages go to a text stream, which ends lines in CR LF on Windows; compare them as lines.
std::string MessageLines(std::string text) {
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
        text.erase(at, 1);
    }
    return text;
}

// A path as the companion writes it in its messages, with this system's separator.
std::string Native(const std::string& path) {
    return std::filesystem::path(path).make_preferred().string();
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(folder_ / "log.txt", kLog);
        // A file whose name a search pattern matches: the pattern must reach the companion
        // as typed, not as the names of matching files.
        WriteFile(folder_ / "DL1ABC-9.txt", "not a log");
    }

    // Runs the companion in the test folder with `input` on standard input.
    Outcome Run(const Arguments& arguments, const std::string& input = "") {
        WriteFile(folder_ / "stdin", input);
        return RunReading(arguments, "stdin");
    }

    // Runs the companion in the test folder with the file `input` (in that folder) on
    // standard input.
    Outcome RunReading(const Arguments& arguments, const std::string& input) {
        const int status = Execute(folder_.path(), arguments, folder_ / input);
        return {status, ReadFile(folder_ / "stdout"), MessageLines(ReadFile(folder_ / "stderr"))};
    }

    const std::string h1 = Header("45123.5123456789", "DL1ABC-9*");
    const std::string h2 = Header("45124.2500000000", "G4XYZ");
    const std::string h3 = Header("45126.7500000000", "DL1ABC");
    // Every line ending, and a 0x1A byte that a text-mode read on Windows takes for the end.
    const std::string kLog = h1 + "\r\n!5130.00N/00700.00E-\x1A\r\n" + h2 + "\r\n=5130.00N\r" + h3 +
                             "\n`mic-e\n";
    const std::string kBoth = "45123.5123456789\xFEstart\r\n" + h1 +
                              "\r\n!5130.00N/00700.00E-\x1A\r\n" + h3 + "\r\n`mic-e\r\n";
    testing::TempFolder folder_;
};

TEST_F(CliTest, SearchIsUpperCasedAsTheWindowDoesIt) {
    // É in the log's own character set: UTF-8 here, the ANSI code page 1252 on Windows.
#ifdef _WIN32
    const std::string capitalE = "\xC9";
#else
    const std::string capitalE = "\xC3\x89";
#endif
    const std::string record = Header("45123.5000000000", "DL1" + capitalE) + "\r\n!5130.00N/00700.00E-\r\n";
    WriteFile(folder_ / "day.txt", Header("45123.4000000000", "G4XYZ") + "\r\n=5130.00N\r\n" + record);
    const Outcome outcome = Run({"-s", "dl1\xC3\xA9", "day.txt"});  // dl1é
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const std::string extract = ReadFile(folder_ / "Select.txt");
    ASSERT_GE(extract.size(), record.size());
    EXPECT_EQ(extract.substr(extract.size() - record.size()), record);
    EXPECT_EQ(extract.find("G4XYZ"), std::string::npos);
}

TEST_F(CliTest, WritesTheExtractBesideTheLog) {
    std::filesystem::create_directory(folder_ / "logs");
    WriteFile(folder_ / "logs" / "day.txt", kLog);
    const Outcome outcome = Run({"-s", "dl1abc*", "logs/day.txt"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(ReadFile(folder_ / "logs" / "Select.txt"), kBoth);
    EXPECT_EQ(outcome.err, "Copied 2 records to " + Native("logs/Select.txt") + "\n");
    EXPECT_EQ(outcome.out, "");

    // However the log's path is spelled, the extract lands in its folder.
    const std::filesystem::path absolute = std::filesystem::absolute(folder_ / "logs" / "day.txt");
    std::vector<std::string> spellings = {absolute.string()};
#ifdef _WIN32
    spellings.push_back("logs\\day.txt");
    spellings.push_back(absolute.generic_string());  // C:/... with forward slashes
    // From the current drive's root: this was taken for a Windows-style option.
    spellings.push_back(absolute.generic_string().substr(2));
#endif
    for (const auto& log : spellings) {
        std::filesystem::remove(folder_ / "logs" / "Select.txt");
        EXPECT_EQ(Run({"-s", "DL1ABC*", "-q", log}).status, 0) << log;
        EXPECT_EQ(ReadFile(folder_ / "logs" / "Select.txt"), kBoth) << log;
    }
}

TEST_F(CliTest, OptionsChooseNameOutputAndStartDay) {
    const struct {
        Arguments arguments;
        const char* file;  // where the extract lands
        std::string extract;
    } cases[] = {
        {{"-s", "DL1ABC*", "-n", "Mine", "log.txt"}, "Mine.txt", kBoth},
        {{"--search=DL1ABC*", "--output", "out/x.log", "log.txt"}, "out/x.log", kBoth},
        {{"-s", "DL1ABC*", "-d", "2023-07-18", "log.txt"}, "Select.txt",
         "45126.7500000000\xFEstart\r\n" + h3 + "\r\n`mic-e\r\n"},
        {{"-s", "DL1ABC*,G4XYZ", "--since", "2023-07-17", "-q", "log.txt"}, "Select.txt",
         "45124.2500000000\xFEstart\r\n" + h2 + "\r\n=5130.00N\r\n" + h3 + "\r\n`mic-e\r\n"},
        // A name ending in .txt, in any case, is the file's name; it used to get another .txt.
        {{"-s", "DL1ABC*", "-n", "Rally.txt", "log.txt"}, "Rally.txt", kBoth},
        {{"-s", "DL1ABC*", "-n", "rally.TXT", "log.txt"}, "rally.TXT", kBoth},
        // Options given twice: the last one counts, as with GNU tools.
        {{"-s", "G4XYZ", "-s", "DL1ABC*", "-n", "x", "-n", "Twice", "log.txt"}, "Twice.txt", kBoth},
        // Format names in any case: -f UIVIEW was refused.
        {{"-s", "DL1ABC*", "-f", "UIVIEW", "-n", "Upper", "log.txt"}, "Upper.txt", kBoth},
    };
    std::filesystem::create_directory(folder_ / "out");
    for (const auto& c : cases) {
        const std::string shown = ::testing::PrintToString(c.arguments);
        std::filesystem::remove(folder_ / c.file);
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.status, 0) << shown << "\n" << outcome.err;
        EXPECT_EQ(ReadFile(folder_ / c.file), c.extract) << shown;
    }
    EXPECT_EQ(Run({"-s", "G4XYZ", "-q", "log.txt"}).err, "");
}

TEST_F(CliTest, NothingMatchedLeavesAnyOldFileAlone) {
    WriteFile(folder_ / "Select.txt", "old");
    const Outcome outcome = Run({"-s", "NOBODY", "log.txt"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "No record matched in 3 records; no file was written.\n");
    EXPECT_EQ(ReadFile(folder_ / "Select.txt"), "old");

    // A file with no UI-View record in it is not a log without those stations.
    WriteFile(folder_ / "notepad.txt", std::string("\xFF\xFE" "4\0" "5\0" "1\0", 8));
    EXPECT_EQ(Run({"-s", "NOBODY", "notepad.txt"}).err,
              "No UI-View record in this file: it is UTF-16 text (\"Unicode\" in Notepad), and "
              "UI-View writes 8-bit logs; no file was written.\n");
}

TEST_F(CliTest, ReadsStandardInputAndWritesStandardOutput) {
    Outcome outcome = Run({"-s", "DL1ABC*", "-o", "-", "-"}, kLog);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, kBoth);
    EXPECT_EQ(outcome.err, "Copied 2 records to standard output\n");

    outcome = Run({"-s", "DL1ABC*", "-n", "FromPipe", "-"}, kLog);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(ReadFile(folder_ / "FromPipe.txt"), kBoth);

    // The file behind standard input is the log: an extract of its name would overwrite it.
    outcome = RunReading({"-s", "DL1ABC*", "-n", "log", "-"}, "log.txt");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')),
              "Error #  75 was generated by logpellmark");
    EXPECT_EQ(ReadFile(folder_ / "log.txt"), kLog);
}

TEST_F(CliTest, FailureShowsBothReportTextsItsPlaceAndKeepsWhatWasWritten) {
    WriteFile(folder_ / "bad.txt", kLog + "45127 no route here\r\n!x\r\n");
    const Outcome outcome = Run({"-s", "DL1ABC*", "bad.txt"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "Error #  5 was generated by logpellmark\n"
              "Invalid procedure call or argument\n"
              "Line 1 = 45127 no route here\n"
              "Line 2 = `mic-e\n"
              "logpellmark-cli: bad.txt:7: Invalid procedure call or argument\n");
    EXPECT_EQ(ReadFile(folder_ / "Select.txt"), kBoth);
}

TEST_F(CliTest, FailuresExitWithOne) {
    const struct {
        Arguments arguments;
        const char* firstLine;
    } cases[] = {
        {{"-s", "X", "missing.txt"}, "Error #  53 was generated by logpellmark"},
        {{"-s", "DL1ABC*", "-n", "log", "log.txt"}, "Error #  75 was generated by logpellmark"},
        // Found before the log is read, also when nothing would match.
        {{"-s", "NOBODY", "-n", "log.txt", "log.txt"}, "Error #  75 was generated by logpellmark"},
        {{"-s", "NOBODY", "-o", "nodir/x", "log.txt"}, "Error #  76 was generated by logpellmark"},
        // A folder as the extract failed only at the first copy, and passed when nothing matched.
        {{"-s", "NOBODY", "-o", "folder", "log.txt"}, "Error #  75 was generated by logpellmark"},
#ifdef _WIN32
        // A name Windows refuses, and the log's own name in another letter case.
        {{"-s", "DL1ABC*", "-o", "bad|name.txt", "log.txt"}, "Error #  52 was generated by logpellmark"},
        {{"-s", "DL1ABC*", "-n", "LOG", "log.txt"}, "Error #  75 was generated by logpellmark"},
#else
        {{"-s", "DL1ABC*", "-o", "/dev/full", "log.txt"}, "Error #  61 was generated by logpellmark"},
#endif
    };
    std::filesystem::create_directory(folder_ / "folder");
    for (const auto& c : cases) {
        const std::string shown = ::testing::PrintToString(c.arguments);
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.status, 1) << shown;
        EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), c.firstLine) << shown;
    }
    EXPECT_EQ(ReadFile(folder_ / "log.txt"), kLog);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Select.txt"));
    EXPECT_TRUE(std::filesystem::is_empty(folder_ / "folder"));
}

#ifndef _WIN32
// One FIFO as the log and the extract: the run waited for a writer, or fed itself until it
// ended by SIGPIPE with no word said. It is refused before the log is opened.
TEST_F(CliTest, RefusesOneFifoAsTheLogAndTheExtract) {
    ASSERT_EQ(mkfifo((folder_ / "fifo").c_str(), 0600), 0);
    const std::string command = "cd " + Quoted(folder_.path().string()) + " && timeout 20 " +
                                Quoted(LOGPELLMARK_CLI) +
                                " -s '*' -o fifo fifo </dev/null >stdout 2>stderr";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    const std::string err = ReadFile(folder_ / "stderr");
    EXPECT_EQ(err.substr(0, err.find('\n')), "Error #  75 was generated by logpellmark") << err;
}
#endif

// Bad usage is answered as GNU tools answer it: one line naming the fault, one pointing to
// --help, exit status 2, and nothing read or written.
TEST_F(CliTest, BadUsageIsNamedOnOneLineAndExitsWithTwo) {
    const struct {
        Arguments arguments;
        std::string told;
    } cases[] = {
        {{"log.txt"}, "option '--search' is required"},
        {{"-s", "X"}, "missing LOG operand"},
        {{"-s"}, "option '--search' requires an argument"},
        {{"-s", "X", "log.txt", "-d"}, "option '--since' requires an argument"},
        {{"-s", "X", "log.txt", "--until"}, "option '--until' requires an argument"},
        {{"-s", "X", "-n", "a", "-o", "b", "log.txt"},
         "options '--name' and '--output' cannot be used together"},
        {{"--bogus", "-s", "X", "log.txt"}, "unrecognized option '--bogus'"},
        // A misspelt option was reported as a missing one, after the whole help.
        {{"--serach", "X", "log.txt"}, "unrecognized option '--serach'"},
        {{"-z", "-s", "X", "log.txt"}, "invalid option -- 'z'"},
        {{"-s", "X", "-x", "", "log.txt"}, "option '--exclude' needs a station pattern"},
        // An empty value after "=" took the next argument: -q became the exclusion.
        {{"-s", "X", "--exclude=", "-q", "log.txt"}, "option '--exclude' needs a station pattern"},
        {{"--search=", "log.txt"}, "option '--search' needs a station pattern"},
        {{"-s", "X", "--output=", "log.txt"},
         "option '--output' needs a path, or - for standard output"},
        {{"-s", "X", "-", "log.txt"}, "standard input (-) can only be read as the only LOG"},
        // An empty search ran one empty pattern and copied records whose station is empty.
        {{"-s", "", "log.txt"}, "option '--search' needs a station pattern"},
        // Dates: no real day gave error 13 after the log was opened; an empty one was no date.
        {{"-s", "X", "-d", "2023-02-30", "log.txt"},
         "invalid date '2023-02-30' for option '--since': a real day written YYYY-MM-DD is needed"},
        {{"-s", "X", "-d", "16.07.2023", "log.txt"},
         "invalid date '16.07.2023' for option '--since': a real day written YYYY-MM-DD is needed"},
        {{"-s", "X", "-d", "", "log.txt"},
         "invalid date '' for option '--since': a real day written YYYY-MM-DD is needed"},
        {{"-s", "X", "--until", "2023-7-1", "log.txt"},
         "invalid date '2023-7-1' for option '--until': a real day written YYYY-MM-DD is needed"},
        {{"-s", "X", "-d", "2023-07-18", "--until", "2023-07-17", "log.txt"},
         "the day of '--until' (2023-07-17) is before that of '--since' (2023-07-18): no record "
         "could be copied"},
        {{"-s", "X", "-f", "GPS", "log.txt"},
         "invalid format 'GPS' for option '--format': uiview, tnc2, csv, gpx or kml is needed"},
        {{"-s", "X", "--utc-offset", "+2", "log.txt"},
         "invalid offset '+2' for option '--utc-offset': +HH:MM or -HH:MM, at most 14:00, is "
         "needed"},
        {{"-s", "X", "--utc-offset", "+14:30", "log.txt"},
         "invalid offset '+14:30' for option '--utc-offset': +HH:MM or -HH:MM, at most 14:00, is "
         "needed"},
        {{"-s", "X", "--time-zone", "Mars/Olympus", "log.txt"},
         "unknown time zone 'Mars/Olympus' for option '--time-zone': "
#ifdef _WIN32
         "local or a POSIX TZ string is needed (Windows has no zone data for IANA names)"},
#else
         "local, an IANA name of the system's zone data or a POSIX TZ string is needed"},
#endif
        {{"-s", "X", "--time-zone", "local", "--utc-offset", "+01:00", "log.txt"},
         "options '--time-zone' and '--utc-offset' cannot be used together"},
        {{"-s", "X", "-k", "", "log.txt"},
         "invalid kinds '' for option '--kinds': default, positions or report kind characters "
         "are needed"},
        {{"-s", "X", "--dedupe=half", "log.txt"},
         "invalid window 'half' for option '--dedupe': whole seconds, 0 to 1000000, are needed"},
        {{"-s", "X", "--gap", "-5", "log.txt"},
         "invalid gap '-5' for option '--gap': whole minutes, 0 to 1000000, are needed"},
        // The same log twice drew every track back to its start and doubled the records.
        {{"-s", "X", "log.txt", "log.txt"}, "log 'log.txt' is given twice: it would be read twice"},
        {{"-s", "X", "log.txt", "DL1ABC-9.txt", "./log.txt"},
         "log './log.txt' is given twice: it would be read twice"},
        // Names: these failed only at the first copy, and passed when nothing matched.
        {{"-s", "X", "-n", "", "log.txt"}, "invalid name '' for option '--name': empty name"},
        {{"-s", "X", "-n", "a/b", "log.txt"},
         "invalid name 'a/b' for option '--name': not a bare file name"},
        {{"-s", "X", "-n", "a\\b", "log.txt"},
         "invalid name 'a\\b' for option '--name': not a bare file name"},
#ifdef _WIN32
        {{"-s", "X", "-n", "CON", "log.txt"}, "invalid name 'CON' for option '--name': reserved name"},
        {{"-s", "X", "-n", "nul.txt", "log.txt"},
         "invalid name 'nul.txt' for option '--name': reserved name"},
        {{"-s", "X", "-n", "a?b", "log.txt"},
         "invalid name 'a?b' for option '--name': not a bare file name"},
#endif
        {{"-s", "X", "-o", "", "log.txt"}, "option '--output' needs a path, or - for standard output"},
        // Windows' way to ask for help was taken for a log, and -s was said to be missing.
        {{"/?"}, "unrecognized option '/?': options begin with '-' here"},
        {{"-s", "X", "log.txt", "/?"}, "unrecognized option '/?': options begin with '-' here"},
    };
    for (const auto& c : cases) {
        const std::string shown = ::testing::PrintToString(c.arguments);
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.status, 2) << shown;
        EXPECT_EQ(outcome.err, "logpellmark-cli: " + c.told +
                                   "\nTry 'logpellmark-cli --help' for more information.\n")
            << shown;
        EXPECT_EQ(outcome.out, "") << shown;
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Select.txt"));
}

// A log continued by a UI-View that writes ISO dates: each header is read in its own layout,
// and the start day and the start marker work on both.
TEST_F(CliTest, ReadsALogThatMixesBothLayouts) {
    const std::string old1 = Header("39813.5000000000", "G4ABC-9*");
    const std::string iso0 = "2009-01-01 23:59:59 23:59:59R G4ABC>APRS,WIDE2-2 <UI Len=19>:";
    const std::string iso1 = "2009-01-02 12:34:56 12:34:56R G4ABC-9*>APRS,WIDE2-2 <UI R Len=32>:";
    const std::string iso2 = "2009-01-02 12:35:10 12:35:10T G4XYZ>APRS,WIDE2-2 <UI Len=19>:";
    const std::string iso3 = "2009-01-03 08:00:00 08:00:00TDL1ABC>APU25N,qAR,DB0ABC:";
    // No such day: read from column 28 as ever, its station is "6R DL1XYZ" and its day 2009.
    const std::string noDate = "2009-02-31 12:34:56 12:34:56R DL1XYZ>APRS:";
    const std::string old2 = Header("39817.2500000000", "DL1ABC");
    WriteFile(folder_ / "mixed.txt",
              old1 + "\r\n!a\r\nSTART UTC 2009-01-02 00:00:00\r\n" + iso0 + "\r\n!b\r\n" + iso1 +
                  "\r\n=c\r\n" + iso2 + "\r\n!d\r\n" + iso3 + "\r\n`e\r\n" + noDate + "\r\n!f\r\n" +
                  old2 + "\r\n_g\r\n");
    const std::string search = "G4ABC*,DL1*,*R DL1XYZ";

    Outcome outcome = Run({"-s", search, "-o", "-", "mixed.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "39813.5000000000\xFEstart\r\n" + old1 + "\r\n!a\r\n" + iso0 +
                               "\r\n!b\r\n" + iso1 + "\r\n=c\r\n" + iso3 + "\r\n`e\r\n" + noDate +
                               "\r\n!f\r\n" + old2 + "\r\n_g\r\n");

    outcome = Run({"-s", search, "-d", "2009-01-02", "-o", "-", "mixed.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "2009-01-02 12:34\xFEstart\r\n" + iso1 + "\r\n=c\r\n" + iso3 +
                               "\r\n`e\r\n" + old2 + "\r\n_g\r\n");
}

// Several logs are read as one log continued, but a record never spans two of them.
TEST_F(CliTest, SeveralLogsAreReadInOrderAsOneLog) {
    // Split between two records, the logs give what the whole log gives.
    const std::size_t second = kLog.find(h2);
    WriteFile(folder_ / "a.txt", kLog.substr(0, second));
    WriteFile(folder_ / "b.txt", kLog.substr(second));
    Outcome outcome = Run({"-s", "DL1ABC*,G4XYZ", "-o", "whole.txt", "log.txt"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    outcome = Run({"-s", "DL1ABC*,G4XYZ", "-n", "Parts", "a.txt", "b.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "Copied 3 records to " + Native("Parts.txt") + "\n");
    EXPECT_EQ(ReadFile(folder_ / "Parts.txt"), ReadFile(folder_ / "whole.txt"));

    // A header at the end of one log does not take the first line of the next as its report.
    WriteFile(folder_ / "c.txt", h1 + "\r\n!5130.00N/00700.00E-\r\n" + h2 + "\r\n");
    WriteFile(folder_ / "d.txt", "=5130.00N\r\n" + h3 + "\r\n`mic-e\r\n");
    outcome = Run({"-s", "DL1ABC*,G4XYZ", "-o", "-", "c.txt", "d.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "45123.5123456789\xFEstart\r\n" + h1 + "\r\n!5130.00N/00700.00E-\r\n" +
                               h3 + "\r\n`mic-e\r\n");

    // A log that begins before the one given before it ends is read as given, with a warning
    // naming both (a shell's "Jul9 Jul10" order drew a line from the 10th back to the 9th).
    WriteFile(folder_ / "Jul9.txt", h1 + "\r\n!5130.00N/00700.00E-\r\n");
    WriteFile(folder_ / "Jul10.txt", h2 + "\r\n=5130.00N\r\n");
    outcome = Run({"-s", "*", "-o", "-", "Jul10.txt", "Jul9.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "logpellmark-cli: warning: Jul9.txt begins before Jul10.txt ends; the "
                           "logs are read in the order given\nCopied 2 records to standard output\n");
    EXPECT_EQ(outcome.out, "45124.2500000000\xFEstart\r\n" + h2 + "\r\n=5130.00N\r\n" + h1 +
                               "\r\n!5130.00N/00700.00E-\r\n");
    outcome = Run({"-s", "*", "-o", "-", "Jul9.txt", "Jul10.txt"});
    EXPECT_EQ(outcome.err, "Copied 2 records to standard output\n");

    // A failure names the log it happened in, and the line in that log.
    WriteFile(folder_ / "bad.txt", "45127 no route here\r\n!x\r\n");
    outcome = Run({"-s", "DL1ABC*", "-o", "-", "log.txt", "bad.txt"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("\nlogpellmark-cli: bad.txt:1: Invalid procedure call"),
              std::string::npos)
        << outcome.err;
    outcome = Run({"-s", "DL1ABC*", "-o", "-", "log.txt", "missing.txt"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')),
              "Error #  53 was generated by logpellmark");
    EXPECT_NE(outcome.err.find("missing.txt"), std::string::npos) << outcome.err;

    // No log may be the extract, whichever place it has in the list.
    outcome = Run({"-s", "DL1ABC*", "-o", "b.txt", "a.txt", "b.txt"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(ReadFile(folder_ / "b.txt"), kLog.substr(second));
}

// Which records are copied: the patterns, less the excluded stations, within the days given.
TEST_F(CliTest, ExclusionsAndAnEndDayNarrowTheChoice) {
    const std::string rec1 = h1 + "\r\n!5130.00N/00700.00E-\x1A\r\n";
    const std::string rec2 = h2 + "\r\n=5130.00N\r\n";
    const std::string rec3 = h3 + "\r\n`mic-e\r\n";
    const struct {
        Arguments arguments;
        std::string extract;  // empty: nothing copied
    } cases[] = {
        {{"-s", "*", "-x", "G4XYZ"}, "45123.5123456789\xFEstart\r\n" + rec1 + rec3},
        {{"-s", "DL1ABC*", "--exclude", "*-9"}, "45126.7500000000\xFEstart\r\n" + rec3},
        {{"-s", "DL1ABC*", "-x", "dl1*"}, ""},
        {{"-s", "*", "--until", "2023-07-17"}, "45123.5123456789\xFEstart\r\n" + rec1 + rec2},
        {{"-s", "*", "-d", "2023-07-17", "--until", "2023-07-17"},
         "45124.2500000000\xFEstart\r\n" + rec2},
        {{"-s", "*", "--until", "2023-07-15"}, ""},
    };
    for (const auto& c : cases) {
        Arguments arguments = c.arguments;
        arguments.insert(arguments.end(), {"-o", "-", "log.txt"});
        const std::string shown = ::testing::PrintToString(arguments);
        const Outcome outcome = Run(arguments);
        EXPECT_EQ(outcome.status, 0) << shown << "\n" << outcome.err;
        EXPECT_EQ(outcome.out, c.extract) << shown;
    }
}

// The other formats write the same records; -n gives the format's extension.
TEST_F(CliTest, FormatsWriteTheChosenRecordsTheirOwnWay) {
    const std::string a = Header("45123.5000000000", "DL1ABC-9*", "APU25N,WIDE2-2 <UI R Len=32>:");
    const std::string b = Header("45123.7500000000", "DL1ABC-9", "S32U6T,WIDE1-1 <UI R Len=20>:");
    const std::string c = Header("45124.2500000000", "G4XYZ", "APRS <UI Len=12>:");
    WriteFile(folder_ / "day.txt", a + "\r\n!4903.50N/07201.75W>088/036\r\n" + b +
                                       "\r\n_10090556c220s004g005t077\r\n" + c +
                                       "\r\n$GPRMC,bad\r\n");

    Outcome outcome = Run({"-s", "DL1ABC*,G4XYZ", "-f", "tnc2", "-o", "-", "day.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "DL1ABC-9>APU25N,WIDE2-2:!4903.50N/07201.75W>088/036\r\n"
                           "DL1ABC-9>S32U6T,WIDE1-1:_10090556c220s004g005t077\r\n"
                           "G4XYZ>APRS:$GPRMC,bad\r\n");
    EXPECT_EQ(outcome.err, "Copied 3 records to standard output\n");

    // The positions decoded are counted, and so are the reports that could not be read.
    outcome = Run({"-s", "DL1ABC*,G4XYZ", "-f", "gpx", "-n", "Trip", "day.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "Copied 3 records to " + Native("Trip.gpx") +
                               " (1 position; 1 report without a position that could be read)\n");
    const std::string gpx = ReadFile(folder_ / "Trip.gpx");
    EXPECT_NE(gpx.find("<name>DL1ABC-9</name>"), std::string::npos) << gpx;
    EXPECT_NE(gpx.find("<time>2023-07-16T12:00:00Z</time>"), std::string::npos) << gpx;
    // G4XYZ has no position, so no track.
    EXPECT_EQ(gpx.find("G4XYZ"), std::string::npos) << gpx;

    // --utc-offset moves the times; the csv has one row per record, its header first.
    outcome = Run({"-s", "DL1ABC*", "-f", "csv", "--utc-offset", "+02:00", "-q", "-o", "-",
                   "day.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out.rfind("time,station,destination,path,type,latitude,longitude,speed_kmh,"
                                "course_deg,altitude_m,symbol,comment\r\n"
                                "2023-07-16T10:00:00Z,DL1ABC-9,APU25N,WIDE2-2,position,49.058333,"
                                "-72.029167,",
                                0),
              0u)
        << outcome.out;
    EXPECT_NE(outcome.out.find("\r\n2023-07-16T16:00:00Z,DL1ABC-9,S32U6T,WIDE1-1,weather,,,"),
              std::string::npos)
        << outcome.out;

    // --stats: a line per station on standard output, or on standard error when the extract
    // goes to standard output.
    outcome = Run({"-s", "DL1ABC*,G4XYZ", "--stats", "-q", "-n", "Stats", "day.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(MessageLines(outcome.out),
              "station    records  first                 last                  positions  "
              "distance_km  top_kmh\n"
              "DL1ABC-9         2  2023-07-16T12:00:00Z  2023-07-16T18:00:00Z          1  "
              "        0.0     66.7\n"
              "G4XYZ            1  2023-07-17T06:00:00Z  2023-07-17T06:00:00Z          0  "
              "        0.0        -\n"
              "total            3  2023-07-16T12:00:00Z  2023-07-17T06:00:00Z          1  "
              "        0.0     66.7\n");
    EXPECT_EQ(ReadFile(folder_ / "Stats.txt").substr(0, 24), "45123.5000000000\xFEstart\r\n");
    outcome = Run({"-s", "G4XYZ", "--stats", "-o", "-", "day.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "45124.2500000000\xFEstart\r\n" + c + "\r\n$GPRMC,bad\r\n");
    EXPECT_EQ(outcome.err.rfind("station   records  first", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find("\nG4XYZ           1  2023-07-17T06:00:00Z"), std::string::npos)
        << outcome.err;
}

// The kinds considered: by default the six, with a word on the timestamped position reports of
// the chosen stations left out; -k positions takes those too. --dedupe leaves out a packet
// heard again through a digipeater within its window.
TEST_F(CliTest, KindsAndDuplicatesChooseTheRecords) {
    const std::string timestamped = "2023-07-16 12:00:00 12:00:00R DL1ABC-9>APRS,WIDE2-2:\r\n"
                                    "@161200z5130.00N/00700.00E>088/036\r\n";
    const std::string direct = "2023-07-16 12:00:10 12:00:10R DL1ABC-9>APRS,WIDE1-1:\r\n"
                               "!5130.00N/00700.00E>088/036\r\n";
    const std::string repeated = "2023-07-16 12:00:40 12:00:40R DL1ABC-9>APRS,DB0ABC*:\r\n"
                                 "!5130.00N/00700.00E>088/036\r\n";
    const std::string other = "2023-07-16 12:00:50 12:00:50R G4XYZ>APRS:\r\n"
                              "/161200z5130.00N/00700.00E>\r\n";
    WriteFile(folder_ / "day.txt", timestamped + direct + repeated + other);
    const std::string left = "1 position report with a time stamp (/ or @) of the chosen "
                             "stations left out: -k positions takes them.\n";
    const struct {
        Arguments arguments;
        std::string records;  // what follows the start marker
        std::string summary;
    } cases[] = {
        {{"-s", "DL1*"}, direct + repeated, "Copied 2 records to standard output\n" + left},
        {{"-s", "DL1*", "-k", "positions"}, timestamped + direct + repeated,
         "Copied 3 records to standard output\n"},
        {{"-s", "*", "--kinds", "@/"}, timestamped + other,
         "Copied 2 records to standard output\n"},
        // 30 seconds apart: the usual window takes it as heard twice, 29 seconds do not.
        {{"-s", "DL1*", "--dedupe"}, direct,
         "Copied 1 record to standard output\n1 record heard twice left out.\n" + left},
        {{"-s", "DL1*", "--dedupe=29"}, direct + repeated,
         "Copied 2 records to standard output\n" + left},
    };
    for (const auto& c : cases) {
        Arguments arguments = c.arguments;
        arguments.insert(arguments.end(), {"-o", "-", "day.txt"});
        const std::string shown = ::testing::PrintToString(arguments);
        const Outcome outcome = Run(arguments);
        EXPECT_EQ(outcome.status, 0) << shown << outcome.err;
        EXPECT_EQ(outcome.out.substr(outcome.out.find("\r\n") + 2), c.records) << shown;
        EXPECT_EQ(outcome.err, c.summary) << shown;
    }
    const Outcome none = Run({"-s", "G4XYZ", "-n", "None", "day.txt"});
    EXPECT_EQ(none.err, "No record matched in 4 records; no file was written.\n" + left);
    // A value is given joined; a LOG after a bare --dedupe stays a LOG.
    const Outcome bare = Run({"-s", "DL1*", "-o", "-", "--dedupe", "day.txt"});
    EXPECT_EQ(bare.status, 0) << bare.err;
    EXPECT_EQ(bare.out.substr(bare.out.find("\r\n") + 2), direct);
}

// Whatever reads standard output gets a whole document even when no record was chosen.
TEST_F(CliTest, NothingChosenOnStandardOutputIsStillAWholeDocument) {
    const struct {
        const char* format;
        std::string out;
    } cases[] = {
        {"tnc2", ""},
        {"csv", "time,station,destination,path,type,latitude,longitude,speed_kmh,course_deg,"
                "altitude_m,symbol,comment\r\n"},
        {"gpx", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                "<gpx version=\"1.1\" creator=\"Log Pellmark\" "
                "xmlns=\"http://www.topografix.com/GPX/1/1\" "
                "xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\">\r\n"
                "</gpx>\r\n"},
        {"kml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                "<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
                "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\r\n"
                "  <Document>\r\n    <Folder>\r\n      <name>Stations</name>\r\n"
                "    </Folder>\r\n  </Document>\r\n</kml>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const Outcome outcome = Run({"-s", "NOBODY", "-f", c.format, "-q", "-o", "-", "log.txt"});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out, c.out);
    }
    // To a file, nothing chosen still makes no file.
    EXPECT_EQ(Run({"-s", "NOBODY", "-f", "gpx", "-o", "none.gpx", "log.txt"}).status, 0);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "none.gpx"));
}

// --stats adds up each station's great-circle steps in log order, and takes the top speed its
// reports gave; the total adds the distances and takes the top of the speeds.
TEST_F(CliTest, StatsTellDistanceAndTopSpeed) {
    const std::string a = Header("45123.5000000000", "DL1ABC-9");
    const std::string b = Header("45123.6000000000", "G4XYZ");
    // A degree of a great circle is 111.2 km on a sphere of the Earth's mean radius.
    WriteFile(folder_ / "trip.txt",
              a + "\r\n!0000.00N/00000.00E>090/010\r\n" + b + "\r\n!5000.00N/00100.00W-\r\n" + a +
                  "\r\n!0000.00N/00100.00E>000/054\r\n" + a + "\r\n>status, no position\r\n" +
                  a + "\r\n!0100.00N/00100.00E>045/020\r\n");
    const Outcome outcome = Run({"-s", "*", "--stats", "-q", "-o", "-", "trip.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("\nDL1ABC-9         3  2023-07-16T12:00:00Z  2023-07-16T12:00:00Z"
                               "          3        222.4    100.0\n"),
              std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("          1          0.0        -\ntotal  "), std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("          4        222.4    100.0\n"), std::string::npos)
        << outcome.err;
}

// A log stamped with Berlin's local time through the spring change: the hour before it and the
// hour after it are an hour apart, where a fixed offset made them two.
TEST_F(CliTest, TimeZoneReadsTheLogsClockAcrossDaylightSavingTime) {
    const std::string before = "2023-03-26 01:30:00 01:30:00R DL1ABC>APRS:";
    const std::string after = "2023-03-26 03:30:00 03:30:00R DL1ABC>APRS:";
    WriteFile(folder_ / "spring.txt", before + "\r\n!5130.00N/00700.00E-\r\n" + after +
                                          "\r\n!5131.00N/00700.00E-\r\n");
    std::vector<std::string> zones = {"CET-1CEST,M3.5.0,M10.5.0/3"};
#ifndef _WIN32
    zones.push_back("Europe/Berlin");
#endif
    for (const std::string& zone : zones) {
        Outcome outcome = Run({"-s", "DL1ABC", "-f", "csv", "--time-zone", zone, "-q", "--stats",
                               "-o", "-", "spring.txt"});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_NE(outcome.out.find("\r\n2023-03-26T00:30:00Z,DL1ABC,"), std::string::npos)
            << zone << "\n" << outcome.out;
        EXPECT_NE(outcome.out.find("\r\n2023-03-26T01:30:00Z,DL1ABC,"), std::string::npos)
            << zone << "\n" << outcome.out;
        EXPECT_NE(outcome.err.find("DL1ABC          2  2023-03-26T00:30:00Z  2023-03-26T01:30:00Z"),
                  std::string::npos)
            << zone << "\n" << outcome.err;
    }
}

// Station names from the air in the --stats table: an escape sequence set the terminal's title
// and cleared its screen, and a name with a letter of two UTF-8 bytes pushed its row out of line.
TEST_F(CliTest, StatsShowControlBytesAndAlignNamesByCharacters) {
#ifdef _WIN32
    const std::string umlaut = "\xDC";  // in the log's code page, as the table writes it
#else
    const std::string umlaut = "\xC3\x9C";
#endif
    const std::string hostile = "\x1B]0;X\x07\x1B[2J";
    WriteFile(folder_ / "heard.txt", Header("45123.5000000000", hostile) + "\r\n!x\r\n" +
                                         Header("45123.5000000000", "D" + umlaut + "1ABC") +
                                         "\r\n!x\r\n");
    const Outcome outcome = Run({"-s", "*", "--stats", "-q", "-n", "Air", "heard.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const std::string rest = "  2023-07-16T12:00:00Z  2023-07-16T12:00:00Z          0          0.0"
                             "        -\n";
    EXPECT_EQ(MessageLines(outcome.out),
              "station         records  first                 last                  positions"
              "  distance_km  top_kmh\n"
              "^[]0;X^G^[[2J         1" + rest +
              "D" + umlaut + "1ABC                1" + rest +
              "total                 2" + rest);
}

// Patterns that can only match stations spelled with spaces, or empty ones, are run as
// given, with one warning line each.
TEST_F(CliTest, OddPatternsAreWarnedAboutAndRunAsGiven) {
    const std::string space = "logpellmark-cli: warning: pattern 2 \" G4XYZ\" begins with a space; "
                              "call signs hold none, so it matches only a station spelled so\n";
    const std::string empty = "logpellmark-cli: warning: pattern 2 is empty (two commas in a row, "
                              "or one at an end); it matches only an empty station\n";
    const struct {
        const char* search;
        std::string told;
    } cases[] = {
        {"DL1ABC*, G4XYZ", space},
        {"DL1ABC*,,G4XYZ", empty},
        {"DL1ABC*,G4XYZ ", "logpellmark-cli: warning: pattern 2 \"G4XYZ \" ends with a space; "
                           "call signs hold none, so it matches only a station spelled so\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        std::filesystem::remove(folder_ / "Select.txt");
        const std::string expected =
            c.told.find("empty") != std::string::npos
                ? "45123.5123456789\xFEstart\r\n" + h1 + "\r\n!5130.00N/00700.00E-\x1A\r\n" + h2 +
                      "\r\n=5130.00N\r\n" + h3 + "\r\n`mic-e\r\n"
                : kBoth;
        const Outcome outcome = Run({"-s", c.search, "log.txt"});
        EXPECT_EQ(outcome.status, 0);
        const std::size_t copied = expected == kBoth ? 2 : 3;
        EXPECT_EQ(outcome.err, c.told + "Copied " + std::to_string(copied) + " records to " +
                                   Native("Select.txt") + "\n");
        EXPECT_EQ(ReadFile(folder_ / "Select.txt"), expected);
    }
}

// A folder named outside the Windows code page: the arguments used to arrive in that code
// page ("Ünïcode ??") and the run failed with 52.
TEST_F(CliTest, ReachesALogInAFolderNamedOutsideTheCodePage) {
    const std::string folder = "\xC3\x9Cn\xC3\xAF" "code \xE3\x83\xAD\xE3\x82\xB0";  // "Ünïcode ログ"
    const std::filesystem::path path = folder_.path() / std::u8string(folder.begin(), folder.end());
    std::filesystem::create_directory(path);
    WriteFile(path / "day.txt", kLog);
    const Outcome outcome = Run({"-s", "DL1ABC*", "-n", "Out", folder + "/day.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(ReadFile(path / "Out.txt"), kBoth);
#ifdef _WIN32
    EXPECT_EQ(outcome.err, "Copied 2 records to " + folder + "\\Out.txt\n");
#else
    EXPECT_EQ(outcome.err, "Copied 2 records to " + folder + "/Out.txt\n");
#endif
}

// The help is read in a console 80 columns wide, and its examples are typed into the system's
// own shell: on Windows the single quotes of a POSIX shell became part of the pattern in
// cmd.exe, and nothing matched.
TEST_F(CliTest, HelpFitsTheConsoleAndItsExamplesWorkInTheSystemsShell) {
    const std::string help = MessageLines(Run({"--help"}).out);
    std::istringstream lines(help);
    std::vector<std::string> commands;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        if (line.rfind("  logpellmark-cli ", 0) == 0) commands.push_back(line);
    }
    ASSERT_GE(commands.size(), 3u);
#ifdef _WIN32
    for (const std::string& command : commands) {
        for (const char* posix : {"'", "~/", "| less", "/*"}) {
            EXPECT_EQ(command.find(posix), std::string::npos) << posix << " in " << command;
        }
    }
    EXPECT_EQ(help.find("\\\n"), std::string::npos) << "no line is continued";
#endif
    // The first example's patterns, typed as the help writes them, name the stations meant.
    const std::string& first = commands.front();
    ASSERT_EQ(first.rfind("  logpellmark-cli -s ", 0), 0u) << first;
    const std::size_t from = std::string("  logpellmark-cli -s ").size();
    const std::string patterns = first.substr(from, first.find(' ', from) - from);
    EXPECT_EQ(ExecuteInShell(folder_.path(), "-q -s " + patterns + " log.txt", folder_ / "log.txt"),
              0);
    EXPECT_EQ(ReadFile(folder_ / "Select.txt"), kBoth) << "-s " << patterns;
}

TEST_F(CliTest, HelpAndVersion) {
    const Outcome help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--since"), std::string::npos);
    // It ends with examples and the exit statuses.
    const std::string out = MessageLines(help.out);
    EXPECT_NE(out.find("\nExamples:\n  logpellmark-cli -s "), std::string::npos);
    EXPECT_NE(out.find("\nExit status: 0 when"), std::string::npos);
    EXPECT_EQ(out.substr(out.find_last_not_of('\n') - 15), "2 for bad usage.\n\n");
    const Outcome version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("logpellmark-cli ", 0), 0u);
}

}  // namespace
}  // namespace logpellmark
