// peak_memory FILE PROGRAM [ARGUMENT...]: runs PROGRAM and writes its peak memory in KiB to FILE,
// on one line: the peak resident set (ru_maxrss), the peak of its private memory (what it
// allocated itself) and the peak of the files it had mapped (its own program and libraries
// among them). A log read through a mapping counts in the resident set while it is mapped, and
// only the private peak says what the program itself holds. The two peaks are looked at every
// tenth of a millisecond while the program runs. A child forked from a test process would count
// the test's own memory too, so the fault tests and the bench measure through this process.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The current private and file-backed resident memory of `child`, from /proc; false once the
// child's entry is gone.
bool ResidentNow(pid_t child, long& privateKiB, long& fileKiB) {
    const std::string path = "/proc/" + std::to_string(child) + "/status";
    std::FILE* status = std::fopen(path.c_str(), "r");
    if (status == nullptr) return false;
    char line[256];
    bool found = false;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        long value = 0;
        if (std::sscanf(line, "RssAnon: %ld", &value) == 1) {
            privateKiB = value;
            found = true;
        } else if (std::sscanf(line, "RssFile: %ld", &value) == 1) {
            fileKiB = value;
        }
    }
    std::fclose(status);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: peak_memory FILE PROGRAM [ARGUMENT...]\n", stderr);
        return 125;
    }
    const pid_t child = fork();
    if (child < 0) return 125;
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(126);
    }
    long peakPrivate = 0;
    long peakFile = 0;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t ended = wait4(child, &status, WNOHANG, &usage);
        if (ended < 0) return 125;
        if (ended == child) break;
        long privateKiB = 0;
        long fileKiB = 0;
        // A child that has exited but not yet been waited for has no memory left to count.
        if (ResidentNow(child, privateKiB, fileKiB)) {
            if (privateKiB > peakPrivate) peakPrivate = privateKiB;
            if (fileKiB > peakFile) peakFile = fileKiB;
        }
        usleep(100);
    }
    std::FILE* file = std::fopen(argv[1], "w");
    if (file == nullptr) return 125;
    std::fprintf(file, "%ld %ld %ld\n", usage.ru_maxrss, peakPrivate, peakFile);
    if (std::fclose(file) != 0) return 125;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
