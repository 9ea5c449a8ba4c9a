// How many processors this process may run on: what decides whether the log is read and
// framed on threads of its own.
#pragma once

namespace logpellmark {

// Under `taskset -c 0` one, however many the machine has: a second thread would only take
// turns with the first. At least 1.
unsigned UsableProcessors() noexcept;

}  // namespace logpellmark
