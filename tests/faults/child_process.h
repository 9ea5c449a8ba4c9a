// Runs a program in a child process with chosen standard streams, file-size limit and user,
// and tells how it ended and how much memory it took at its peak.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace logpellmark::testing {

struct ChildSetup {
    std::vector<std::string> arguments;  // the program first
    std::filesystem::path folder;        // working folder
    // Standard input: an open descriptor (taken over, closed here), else this file, else /dev/null.
    int inputFd = -1;
    std::filesystem::path inputFile;
    // Standard output: an open descriptor (taken over), else this file, else a file in `folder`
    // whose bytes come back in the outcome.
    int outputFd = -1;
    std::filesystem::path outputFile;
    // Standard error: this file, else a file in `folder` whose bytes come back in the outcome.
    std::filesystem::path errorFile;
    // Largest file the child may write (RLIMIT_FSIZE); writing past it fails with EFBIG.
    std::optional<unsigned long> fileSizeLimit;
    // Largest address space the child may take (RLIMIT_AS): past it allocations fail.
    std::optional<unsigned long> addressSpaceLimit;
    // Start the child with SIGPIPE ignored, as some callers leave it.
    bool brokenPipeIgnored = false;
    // Run as this user and group (needs root).
    std::optional<uid_t> user;
    // Measure the program's peak memory on its own, through the peak_memory program.
    bool measurePeak = false;
};

struct ChildOutcome {
    int exitStatus = -1;  // -1 when the child did not exit by itself
    int signal = 0;       // the signal that ended it, if one did
    std::string out;      // standard output, when it went to the file in `folder`
    std::string err;      // standard error, when it went to the file in `folder`
    // When measured: the peak resident memory (ru_maxrss), and the peaks of its private part
    // and of the files mapped (the log among them, when it is read through a mapping).
    long peakKiB = 0;
    long peakPrivateKiB = 0;
    long peakMappedKiB = 0;
};

ChildOutcome RunChild(const ChildSetup& setup);

// The user "nobody", under which permission checks bite even when the tests run as root;
// none when it cannot be looked up.
std::optional<uid_t> UnprivilegedUser();

}  // namespace logpellmark::testing
