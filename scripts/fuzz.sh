#!/usr/bin/env bash
# Builds the extract fuzzer with clang under AddressSanitizer and UndefinedBehaviorSanitizer,
# then runs it on a throw-away copy of the seed corpus and prints libFuzzer's final stats.
# Usage: scripts/fuzz.sh [SECONDS]   (no SECONDS: run until stopped with Ctrl-C)
# A failing input is kept in build-fuzz/crashes/; rerun it with build-fuzz/extract_fuzzer FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-}
if [ -n "$seconds" ] && ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/fuzz.sh [SECONDS]" >&2
    exit 2
fi

. scripts/packages.sh
ensure_packages cmake make clang libclang-rt-14-dev

cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target extract_fuzzer

# The corpus grows while fuzzing: grow a copy, so the seeds in the repo stay as they are. The
# fuzzer's own scratch files go there too (TMPDIR), in memory where the system allows, and all
# of it goes at the end.
scratch=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
work=$(mktemp -d -p "$scratch" logpellmark-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -r fuzz/corpus "$work/corpus"
mkdir -p build-fuzz/crashes

options=(-dict=fuzz/extract.dict -max_len=4096 -timeout=10 -print_final_stats=1
         -artifact_prefix="$PWD/build-fuzz/crashes/")
if [ -n "$seconds" ]; then
    options+=(-max_total_time="$seconds")
    echo "== Fuzzing the extract run for $seconds seconds"
else
    echo "== Fuzzing the extract run until stopped (Ctrl-C)"
fi

# A bounded run (as the test command makes) prints only the summary, or the end of the log when
# the fuzzer finds something; an open-ended run shows libFuzzer's progress as it goes.
status=0
if [ -n "$seconds" ]; then
    TMPDIR="$work" build-fuzz/extract_fuzzer "${options[@]}" "$work/corpus" >"$work/fuzz.log" 2>&1 ||
        status=$?
    [ "$status" -eq 0 ] || tail -n 60 "$work/fuzz.log"
else
    TMPDIR="$work" build-fuzz/extract_fuzzer "${options[@]}" "$work/corpus" 2>&1 | tee "$work/fuzz.log" ||
        status=$?
fi
echo "== Fuzzing summary"
grep -E '^#[0-9]+[[:space:]]+DONE|^stat::' "$work/fuzz.log" || true
if [ "$status" -ne 0 ]; then
    echo "The fuzzer found a failing input (exit status $status); it is kept in build-fuzz/crashes/." >&2
fi
exit "$status"
