// Child processes for the fault tests: fork, set up streams, limits and user, exec, wait4.
#include "child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace logpellmark::testing {

namespace {

// A file that cannot be opened yields an empty string, the same as an empty file, so callers
// cannot tell the two apart.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// In the child: only calls that are safe between fork and exec; any setup failure ends it with
// status 126, which no test expects.
[[noreturn]] void BecomeChild(const ChildSetup& setup, gid_t group, const std::string& outPath,
                              const std::string& errPath, char* const* argv) {
    // _exit skips atexit handlers and stdio flushing, which would otherwise write out buffers
    // copied from the parent a second time.
    const auto fail = [] { _exit(126); };
    // This comes before the opens and the exec, so relative paths in them resolve against the
    // child's folder.
    if (chdir(setup.folder.c_str()) != 0) fail();
    int in = setup.inputFd;
    if (in < 0) {
        in = open(setup.inputFile.empty() ? "/dev/null" : setup.inputFile.c_str(), O_RDONLY);
    }
    int out = setup.outputFd;
    if (out < 0) out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) fail();
    // The copies made on 0, 1 and 2 lose close-on-exec, so a pipe end opened with O_CLOEXEC still
    // reaches the program.
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) fail();
    if (setup.fileSizeLimit) {
        // The write past the limit must fail with EFBIG, not kill the program.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{*setup.fileSizeLimit, *setup.fileSizeLimit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) fail();
    }
    if (setup.addressSpaceLimit) {
        const rlimit limit{*setup.addressSpaceLimit, *setup.addressSpaceLimit};
        if (setrlimit(RLIMIT_AS, &limit) != 0) fail();
    }
    // An ignored signal stays ignored across exec, so the default is set explicitly rather than
    // inherited from the test process.
    signal(SIGPIPE, setup.brokenPipeIgnored ? SIG_IGN : SIG_DFL);
    if (setup.user) {
        // Groups go first: once setuid has given up root, neither setgroups nor setgid would be
        // permitted. The output files are already open by now, so the new user needs no right to
        // create them.
        if (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(*setup.user) != 0) fail();
    }
    execv(argv[0], argv);
    _exit(126);
}

}  // namespace

ChildOutcome RunChild(const ChildSetup& setup) {
    const std::filesystem::path outFile =
        setup.outputFile.empty() ? setup.folder / ".child-stdout" : setup.outputFile;
    const std::filesystem::path errFile =
        setup.errorFile.empty() ? setup.folder / ".child-stderr" : setup.errorFile;
    std::vector<std::string> arguments = setup.arguments;
    const std::filesystem::path peakFile = setup.folder / ".child-peak";
    if (setup.measurePeak) {
        arguments.insert(arguments.begin(), {LOGPELLMARK_PEAK_MEMORY, peakFile.string()});
    }
    std::vector<char*> argv;
    // These pointers lead into the strings of `arguments`, which must not change from here until
    // the fork.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The lookup may allocate or take locks, so it is done before the fork. A user without an
    // entry gets the group numbered like the user.
    gid_t group = 0;
    if (setup.user) {
        const passwd* entry = getpwuid(*setup.user);
        group = entry != nullptr ? entry->pw_gid : static_cast<gid_t>(*setup.user);
    }
    const std::string outPath = outFile.string();
    const std::string errPath = errFile.string();

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) BecomeChild(setup, group, outPath, errPath, argv.data());

    // With the parent's copies closed, the other end of a pipe sees end of file or a broken pipe
    // once the child is gone.
    if (setup.inputFd >= 0) close(setup.inputFd);
    if (setup.outputFd >= 0) close(setup.outputFd);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    ChildOutcome outcome;
    // Under measurePeak this is the status of the measuring process, which reports a signal as 128
    // plus its number: SIGKILL (9) gives exitStatus 137 and leaves `signal` at 0.
    if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    if (setup.outputFd < 0 && setup.outputFile.empty()) {
        outcome.out = Slurp(outFile);
        std::filesystem::remove(outFile);
    }
    if (setup.errorFile.empty()) {
        outcome.err = Slurp(errFile);
        std::filesystem::remove(errFile);
    }
    if (setup.measurePeak) {
        std::ifstream(peakFile) >> outcome.peakKiB >> outcome.peakPrivateKiB >>
            outcome.peakMappedKiB;
        std::filesystem::remove(peakFile);
    }
    return outcome;
}

std::optional<uid_t> UnprivilegedUser() {
    const passwd* entry = getpwnam("nobody");
    if (entry == nullptr) return std::nullopt;
    return entry->pw_uid;
}

}  // namespace logpellmark::testing
