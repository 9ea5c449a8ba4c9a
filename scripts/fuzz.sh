#!/usr/bin/env bash
# Builds the fuzzers with clang under AddressSanitizer and UndefinedBehaviorSanitizer, then runs
# them on throw-away copies of their seed corpora and prints libFuzzer's final stats.
# Usage: scripts/fuzz.sh [SECONDS]
#   SECONDS: the extract run's fuzzer for two thirds of them, the report decoder's for the rest;
#   none: the extract run's fuzzer until stopped with Ctrl-C.
# A failing input is kept in build-fuzz/crashes/; rerun it with build-fuzz/extract_fuzzer FILE
# or build-fuzz/position_fuzzer FILE, whichever found it.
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
cmake --build build-fuzz -j"$(nproc)" --target extract_fuzzer position_fuzzer

# The corpus grows while fuzzing: grow a copy, so the seeds in the repo stay as they are. The
# fuzzers' own scratch files go there too (TMPDIR), in memory where the system allows, and all
# of it goes at the end.
scratch=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
work=$(mktemp -d -p "$scratch" logpellmark-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p build-fuzz/crashes

# Runs one fuzzer: its name, what it fuzzes (for the messages), its seed corpus, its dictionary,
# its longest input, and its seconds (none: until stopped). Returns the fuzzer's exit status.
fuzz() {
    local name=$1 what=$2 seeds=$3 dict=$4 maxLen=$5 time=$6
    cp -r "$seeds" "$work/$name-corpus"
    local options=(-dict="$dict" -max_len="$maxLen" -timeout=10 -print_final_stats=1
                   -artifact_prefix="$PWD/build-fuzz/crashes/")
    if [ -n "$time" ]; then
        options+=(-max_total_time="$time")
        echo "== Fuzzing $what for $time seconds"
    else
        echo "== Fuzzing $what until stopped (Ctrl-C)"
    fi

    # A bounded run (as the test command makes) prints only the summary, or the end of the log
    # when the fuzzer finds something; an open-ended run shows libFuzzer's progress as it goes.
    local status=0
    local log="$work/$name.log"
    if [ -n "$time" ]; then
        TMPDIR="$work" "build-fuzz/$name" "${options[@]}" "$work/$name-corpus" >"$log" 2>&1 ||
            status=$?
        [ "$status" -eq 0 ] || tail -n 60 "$log"
    else
        TMPDIR="$work" "build-fuzz/$name" "${options[@]}" "$work/$name-corpus" 2>&1 | tee "$log" ||
            status=$?
    fi
    echo "== Fuzzing summary: $what"
    grep -E '^#[0-9]+[[:space:]]+DONE|^stat::' "$log" || true
    if [ "$status" -ne 0 ]; then
        echo "The $name found a failing input (exit status $status); it is kept in build-fuzz/crashes/." >&2
    fi
    return "$status"
}

extractRun=(extract_fuzzer "the extract run" fuzz/corpus fuzz/extract.dict 4096)
decoder=(position_fuzzer "the report decoder" fuzz/position_corpus fuzz/position.dict 512)

if [ -z "$seconds" ]; then
    fuzz "${extractRun[@]}" ""
    exit
fi

# Two thirds of the time to the extract run, the rest to the decoder, which is far smaller; a
# single second goes to the extract run alone (libFuzzer reads a limit of 0 as none).
extractSeconds=$(( seconds * 2 / 3 ))
[ "$extractSeconds" -ge 1 ] || extractSeconds=1
decoderSeconds=$(( seconds - extractSeconds ))
status=0
fuzz "${extractRun[@]}" "$extractSeconds" || status=$?
if [ "$decoderSeconds" -ge 1 ]; then
    fuzz "${decoder[@]}" "$decoderSeconds" || status=$?
fi
exit "$status"
