// Mapped windows of a log and their guard: a process-wide handler of bus errors (what reading
// a mapped page the file no longer holds raises) puts a page of zeros where the lost page was,
// notes where the window was cut, and lets the read go on. A bus error anywhere else is left
// to what handled it before, or ends the process as it would have.
#include "log_mapping.h"

#if !defined(_WIN32)
#include <signal.h>
#include <sys/mman.h>
#include <sys/utsname.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <new>
#endif

namespace logpellmark {

#if defined(_WIN32)

bool LogMapping::Available() noexcept { return false; }
MappedWindow::~MappedWindow() = default;
bool MappedWindow::CutBefore(const char*) const noexcept { return false; }
std::shared_ptr<const MappedWindow> LogMapping::Holding(std::uint64_t, std::uint64_t,
                                                        std::size_t) noexcept {
    return nullptr;
}
bool LogMapping::KeepsLargeFolios(int) noexcept { return false; }
std::uint64_t MappedPagesFoundGone() noexcept { return 0; }

#else

namespace {

constexpr std::uintptr_t kNoneGone = ~std::uintptr_t{0};

// A live window as the handler sees it: where it lies, and the lowest page found gone.
struct Guard {
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<std::uintptr_t> lowestGone{kNoneGone};
};

// More windows than a run keeps at once; past them, a log is read instead.
constexpr int kGuards = 64;
Guard guards[kGuards];
std::atomic<std::uint64_t> pagesGone{0};
struct sigaction before {};
std::once_flag handlerInstalled;
bool handlerIn = false;

std::uintptr_t PageSize() noexcept {
    static const std::uintptr_t size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// Whether the fault at `at` was in a window, now readable again.
bool MendWindowAt(std::uintptr_t at) noexcept {
    for (Guard& guard : guards) {
        if (at < guard.begin.load() || at >= guard.end.load()) continue;
        const std::uintptr_t page = at & ~(PageSize() - 1);
        // Noted before the page reads again, so that a thread that reads the zeros finds the
        // cut noted when it asks.
        std::uintptr_t lowest = guard.lowestGone.load();
        while (page < lowest && !guard.lowestGone.compare_exchange_weak(lowest, page)) {
        }
        void* const zeros = mmap(reinterpret_cast<void*>(page), PageSize(), PROT_READ,
                                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED) return false;
        pagesGone.fetch_add(1);
        return true;
    }
    return false;
}

void OnBusError(int signal, siginfo_t* info, void* context) {
    if (MendWindowAt(reinterpret_cast<std::uintptr_t>(info->si_addr))) return;
    if ((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction != nullptr) {
        before.sa_sigaction(signal, info, context);
        return;
    }
    if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(signal);
        return;
    }
    // The fault comes again once this returns, and ends the process as it would have.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGBUS, &standard, nullptr);
}

void InstallHandler() noexcept {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    handlerIn = sigaction(SIGBUS, &action, &before) == 0;
}

int TakeGuard(const char* data, std::size_t length) noexcept {
    for (int i = 0; i < kGuards; ++i) {
        Guard& guard = guards[i];
        bool free = false;
        if (!guard.taken.compare_exchange_strong(free, true)) continue;
        guard.lowestGone.store(kNoneGone);
        guard.end.store(reinterpret_cast<std::uintptr_t>(data) + length);
        guard.begin.store(reinterpret_cast<std::uintptr_t>(data));
        return i;
    }
    return -1;
}

void ReleaseGuard(int i) noexcept {
    Guard& guard = guards[i];
    guard.begin.store(0);
    guard.end.store(0);
    guard.taken.store(false);
}

}  // namespace

bool LogMapping::Available() noexcept { return true; }

MappedWindow::~MappedWindow() {
    ReleaseGuard(guard_);
    munmap(const_cast<char*>(data_), length_);
}

bool MappedWindow::CutBefore(const char* end) const noexcept {
    return guards[guard_].lowestGone.load() < reinterpret_cast<std::uintptr_t>(end);
}

std::shared_ptr<const MappedWindow> LogMapping::Holding(std::uint64_t from, std::uint64_t to,
                                                        std::size_t windowBytes) noexcept {
    if (last_ && last_->Holds(from, to)) return last_;
    last_.reset();
    if (to <= from) return nullptr;
    last_ = Map(from, std::max<std::uint64_t>(windowBytes, to - from));
    return last_;
}

bool LogMapping::KeepsLargeFolios(int descriptor) noexcept {
    struct statfs system {};
    utsname names{};
    if (fstatfs(descriptor, &system) != 0 || uname(&names) != 0) return false;
    int major = 0;
    int minor = 0;
    if (std::sscanf(names.release, "%d.%d", &major, &minor) != 2) return false;
    const auto since = [&](int atMajor, int atMinor) {
        return major > atMajor || (major == atMajor && minor >= atMinor);
    };
    constexpr unsigned long kXfs = 0x58465342;
    constexpr unsigned long kExt4 = 0xEF53;
    const auto type = static_cast<unsigned long>(system.f_type);
    return (type == kXfs && since(5, 18)) || (type == kExt4 && since(6, 16));
}

std::shared_ptr<const MappedWindow> LogMapping::Map(std::uint64_t from,
                                                    std::uint64_t wanted) noexcept {
    std::call_once(handlerInstalled, InstallHandler);
    if (!handlerIn) return nullptr;
    const std::uint64_t page = PageSize();
    const std::uint64_t start = from / page * page;
    wanted += from - start;
    const std::size_t length = static_cast<std::size_t>((wanted + page - 1) / page * page);
    void* const mapped = mmap(nullptr, length, PROT_READ, MAP_SHARED, descriptor_,
                              static_cast<off_t>(start));
    if (mapped == MAP_FAILED) return nullptr;
    const char* const data = static_cast<const char*>(mapped);
    const int guard = TakeGuard(data, length);
    if (guard < 0) {
        munmap(mapped, length);
        return nullptr;
    }
    MappedWindow* const window = new (std::nothrow) MappedWindow(data, start, length, guard);
    if (window == nullptr) {
        ReleaseGuard(guard);
        munmap(mapped, length);
        return nullptr;
    }
    try {
        return std::shared_ptr<const MappedWindow>(window);
    } catch (const std::bad_alloc&) {
        return nullptr;  // the shared pointer has deleted the window
    }
}

std::uint64_t MappedPagesFoundGone() noexcept { return pagesGone.load(); }

#endif

}  // namespace logpellmark
