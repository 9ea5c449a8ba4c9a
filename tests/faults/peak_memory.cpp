// peak_memory FILE PROGRAM [ARGUMENT...]: runs PROGRAM and writes its peak resident memory in KiB
// to FILE. A child forked from the test process itself would count the test's own memory too,
// so the fault tests measure through this small process instead.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: peak_memory FILE PROGRAM [ARGUMENT...]\n", stderr);
        return 125;
    }
    const pid_t child = fork();
    if (child < 0) return 125;
    if (child == 0) {
        execv(argv[2], argv + 2);
        _exit(126);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) return 125;
    std::FILE* file = std::fopen(argv[1], "w");
    if (file == nullptr) return 125;
    std::fprintf(file, "%ld\n", usage.ru_maxrss);
    if (std::fclose(file) != 0) return 125;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
