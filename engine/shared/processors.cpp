// The processors the system lets this process use.
#include "processors.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <thread>

namespace logpellmark {

unsigned UsableProcessors() noexcept {
#if defined(__linux__)
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        return count > 0 ? static_cast<unsigned>(count) : 1;
    }
#endif
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? count : 1;
}

}  // namespace logpellmark
