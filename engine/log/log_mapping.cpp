// Mapping pieces of a log, and the guard that turns the pages of a file cut under a mapping
// into zeros: the system's signal for a page gone (SIGBUS) is caught for the pieces mapped
// here only, and every other such signal goes where it went before.
#include "log_mapping.h"

#include <algorithm>

#if !defined(_WIN32)
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#endif

namespace logpellmark {

#if !defined(_WIN32)

namespace {

// The pieces mapped now, each with the flag of the mapping it belongs to. A piece is made
// known here before it is first read and forgotten before it is unmapped; the signal handler
// only reads the table.
constexpr int kMostGuarded = 64;
struct Guarded {
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> start{0};  // 0: no piece
    std::atomic<std::uintptr_t> end{0};
    std::atomic<std::atomic<bool>*> cut{nullptr};
};
Guarded guarded[kMostGuarded];
std::uintptr_t pageSize = 4096;
struct sigaction previousAction;

void OnPageGone(int number, siginfo_t* info, void* context) {
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Guarded& piece : guarded) {
        const std::uintptr_t start = piece.start.load();
        if (start == 0 || at < start || at >= piece.end.load()) continue;
        if (std::atomic<bool>* cut = piece.cut.load()) cut->store(true);
        // A page of zeros where the file's page was: the read that failed reads it.
        const std::uintptr_t page = at / pageSize * pageSize;
        mmap(reinterpret_cast<void*>(page), pageSize, PROT_READ,
             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        return;
    }
    // Not a page of ours: as it would have been without this handler.
    if ((previousAction.sa_flags & SA_SIGINFO) != 0 && previousAction.sa_sigaction != nullptr) {
        previousAction.sa_sigaction(number, info, context);
        return;
    }
    if ((previousAction.sa_flags & SA_SIGINFO) == 0 && previousAction.sa_handler != SIG_DFL &&
        previousAction.sa_handler != SIG_IGN) {
        previousAction.sa_handler(number);
        return;
    }
    // The default ends the process: with it in place, the read that failed fails again.
    signal(number, SIG_DFL);
}

bool InstallGuard() noexcept {
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [] {
        pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = OnPageGone;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        installed = sigaction(SIGBUS, &action, &previousAction) == 0;
    });
    return installed;
}

int Guard(const void* start, std::size_t size, std::atomic<bool>* cut) noexcept {
    for (int i = 0; i < kMostGuarded; ++i) {
        bool expected = false;
        if (!guarded[i].taken.compare_exchange_strong(expected, true)) continue;
        guarded[i].cut.store(cut);
        guarded[i].end.store(reinterpret_cast<std::uintptr_t>(start) + size);
        guarded[i].start.store(reinterpret_cast<std::uintptr_t>(start));
        return i;
    }
    return -1;
}

void Unguard(int index) noexcept {
    guarded[index].start.store(0);
    guarded[index].end.store(0);
    guarded[index].cut.store(nullptr);
    guarded[index].taken.store(false);
}

}  // namespace

std::unique_ptr<LogMapping> LogMapping::Of(std::FILE* stream) {
    struct stat status;
    const int descriptor = fileno(stream);
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return nullptr;
    }
    if (!InstallGuard()) return nullptr;
    return std::unique_ptr<LogMapping>(new LogMapping(descriptor));
}

LogMapping::~LogMapping() = default;

bool LogMapping::Map(std::uint64_t start, std::size_t size, std::size_t padding,
                     std::uint64_t fileSize, View& view) noexcept {
    const std::uint64_t first = start / pageSize * pageSize;
    const std::size_t lead = static_cast<std::size_t>(start - first);
    const std::size_t length = (lead + size + padding + pageSize - 1) / pageSize * pageSize;
    // Pages wholly past the file's end would be gone: zeros are mapped there instead.
    const std::uint64_t fileEnd = (fileSize + pageSize - 1) / pageSize * pageSize;
    const std::size_t ofFile =
        fileEnd <= first ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(length, fileEnd - first));
    void* base;
    if (ofFile == length) {
        base = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, descriptor_,
                    static_cast<off_t>(first));
        if (base == MAP_FAILED) return false;
    } else {
        base = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1,
                    0);
        if (base == MAP_FAILED) return false;
        if (ofFile > 0 && mmap(base, ofFile, PROT_READ, MAP_PRIVATE | MAP_FIXED, descriptor_,
                               static_cast<off_t>(first)) == MAP_FAILED) {
            munmap(base, length);
            return false;
        }
    }
    const int guard = Guard(base, length, &cut_);
    if (guard < 0) {
        munmap(base, length);
        return false;
    }
    view.base = base;
    view.mapped = length;
    view.guard = guard;
    view.data = static_cast<const char*>(base) + lead;
    return true;
}

void LogMapping::Unmap(View& view) noexcept {
    if (view.base == nullptr) return;
    Unguard(view.guard);
    munmap(view.base, view.mapped);
    view = View{};
}

bool LogMapping::SizeNow(std::uint64_t& size) const noexcept {
    struct stat status;
    if (fstat(descriptor_, &status) != 0) return false;
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

std::size_t LogMapping::ReadAt(std::uint64_t start, char* into, std::size_t size) const noexcept {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t read = pread(descriptor_, into + got, size - got,
                                   static_cast<off_t>(start + got));
        if (read > 0) {
            got += static_cast<std::size_t>(read);
        } else if (read == 0 || errno != EINTR) {
            break;
        }
    }
    return got;
}

#else

// Windows refuses to shorten a file while it is mapped, but a view cannot be given zeros for
// a page lost on a network drive; there the log is read, not mapped.
std::unique_ptr<LogMapping> LogMapping::Of(std::FILE*) { return nullptr; }
LogMapping::~LogMapping() = default;
bool LogMapping::Map(std::uint64_t, std::size_t, std::size_t, std::uint64_t, View&) noexcept {
    return false;
}
void LogMapping::Unmap(View&) noexcept {}
bool LogMapping::SizeNow(std::uint64_t&) const noexcept { return false; }
std::size_t LogMapping::ReadAt(std::uint64_t, char*, std::size_t) const noexcept { return 0; }

#endif

}  // namespace logpellmark
