#!/usr/bin/env bash
# Builds everything and runs all tests: a normal build, then again under AddressSanitizer
# and UndefinedBehaviorSanitizer, then a minute of fuzzing, then the Windows build's tests under
# wine. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=$(nproc)
run_suite() {
    local dir=$1
    shift
    echo "== Building in $dir ($*)"
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    echo "== Testing in $dir"
    (cd "$dir" && ctest --output-on-failure -j"$jobs")
}

export QT_QPA_PLATFORM=offscreen
run_suite build -DCMAKE_BUILD_TYPE=Release -DLOGPELLMARK_SANITIZE=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DLOGPELLMARK_SANITIZE=ON
bash scripts/fuzz.sh 60
# The Windows build under wine, compared with the Linux companion just built.
LOGPELLMARK_LINUX_CLI=build/bin/logpellmark-cli bash scripts/test-windows.sh
echo "All test suites passed."
