#!/usr/bin/env bash
# Builds everything and runs all tests: a normal build, then again under AddressSanitizer
# and UndefinedBehaviorSanitizer, the engine's tests under ThreadSanitizer, then a minute of
# fuzzing, then the Windows build's tests under wine, then the packages' checks. Installs what
# is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=$(nproc)
passed=0
# Adds the count of tests a run gives in its closing line ("... out of N", "N passed, 0 failed").
count_passed() {
    local n
    n=$(sed -nE 's/.*tests failed out of ([0-9]+)$/\1/p; s/^([0-9]+) passed, 0 failed$/\1/p;
                s/^\[  PASSED  \] ([0-9]+) tests?\.$/\1/p' "$1" |
        tail -n 1)
    passed=$((passed + ${n:-0}))
}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

run_suite() {
    local dir=$1
    shift
    echo "== Building in $dir ($*)"
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    echo "== Testing in $dir"
    (cd "$dir" && ctest --output-on-failure -j"$jobs") | tee "$log"
    count_passed "$log"
}

export QT_QPA_PLATFORM=offscreen
run_suite build -DCMAKE_BUILD_TYPE=Release -DLOGPELLMARK_SANITIZE=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DLOGPELLMARK_SANITIZE=ON
# The reader reads ahead on a thread of its own: the engine's tests under ThreadSanitizer.
echo "== Building in build-thread (ThreadSanitizer, the engine's tests)"
cmake -S . -B build-thread -DCMAKE_BUILD_TYPE=Debug -DLOGPELLMARK_THREAD_SANITIZE=ON \
    -DLOGPELLMARK_WINDOW=OFF >/dev/null
cmake --build build-thread -j"$jobs" --target engine_test
echo "== Testing in build-thread"
TSAN_OPTIONS=halt_on_error=1 build-thread/bin/engine_test --gtest_brief=1 | tee "$log"
count_passed "$log"
bash scripts/fuzz.sh 60
# The Windows build under wine, compared with the Linux companion just built.
LOGPELLMARK_LINUX_CLI=build/bin/logpellmark-cli bash scripts/test-windows.sh | tee "$log"
count_passed "$log"
# The packages a user downloads, made from the two builds above, installed and run.
bash scripts/test-packages.sh | tee "$log"
count_passed "$log"
echo "All test suites passed."
echo "$passed passed, 0 failed"
