#!/usr/bin/env bash
# Times an extract run started from the Win32 window against logpellmark-cli.exe, both under
# wine on the same synthetic log, and checks that their extracts agree byte for byte. Prints
# the whole programs' ratio and the runs' alone (each program's time on a 1 MiB log, its start,
# taken off).
#
# Usage: bench/windows.sh [SIZE_MIB]      (default: 1024)
# Environment: BENCH_RUNS (timed runs per program, the best is kept; default 3),
#              BENCH_TMPDIR (where the logs go; default the system's temporary folder).
set -euo pipefail
export LC_ALL=C
readonly PATTERNS="DL1ABC*,*-9,G4XYZ"
readonly SEED=20240615
readonly TARGET_WINDOW_RATIO=1.1

# Runs inside the private X server: best wall times of the four runs, then the verdict.
measure() {
    local bin=$1 log=$2 start=$3 runs=$4
    . "$(dirname "${BASH_SOURCE[0]}")/../scripts/wine-display.sh"
    wine_display_ready
    trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
    local windowsLog windowsStart
    windowsLog=$(winepath -w "$log" 2>/dev/null | tr -d '\r')
    windowsStart=$(winepath -w "$start" 2>/dev/null | tr -d '\r')
    declare -A best=()
    # time_best NAME COMMAND...: runs it, failing the bench when it fails; keeps the best time.
    time_best() {
        local name=$1 seconds TIMEFORMAT=%3R
        shift
        seconds=$({ time "$@" >/dev/null 2>"$WORK/$name.err"; } 2>&1) ||
            { cat "$WORK/$name.err" >&2; echo "bench: $name failed" >&2; exit 1; }
        if [[ -z ${best[$name]:-} ]] || awk -v a="$seconds" -v b="${best[$name]}" 'BEGIN { exit !(a < b) }'; then
            best[$name]=$seconds
        fi
    }
    # A first start of each, untimed: wine loads its libraries into the cache.
    wine "$bin/logpellmark-cli.exe" -q -s "$PATTERNS" -n warm "$windowsStart" >/dev/null 2>&1
    wine "$bin/logpellmark-win32-bench.exe" "$PATTERNS" warm "$windowsStart" >/dev/null 2>&1
    local run
    for ((run = 0; run < runs; run++)); do
        time_best cli wine "$bin/logpellmark-cli.exe" -q -s "$PATTERNS" -n cli "$windowsLog"
        time_best window wine "$bin/logpellmark-win32-bench.exe" "$PATTERNS" window "$windowsLog"
        time_best cli_start wine "$bin/logpellmark-cli.exe" -q -s "$PATTERNS" -n clis "$windowsStart"
        time_best window_start wine "$bin/logpellmark-win32-bench.exe" "$PATTERNS" windows "$windowsStart"
    done
    printf '  %-34s %8.3f s\n' "logpellmark-cli.exe" "${best[cli]}" \
        "the window (logpellmark-win32-bench)" "${best[window]}" \
        "logpellmark-cli.exe, 1 MiB" "${best[cli_start]}" \
        "the window, 1 MiB" "${best[window_start]}"
    local whole alone
    whole=$(awk -v w="${best[window]}" -v c="${best[cli]}" 'BEGIN { printf "%.2f", w / c }')
    alone=$(awk -v w="${best[window]}" -v ws="${best[window_start]}" -v c="${best[cli]}" \
        -v cs="${best[cli_start]}" 'BEGIN { if (c - cs > 0) printf "%.2f", (w - ws) / (c - cs); else print "n/a" }')
    printf '  %-34s %8s\n' "window / cli, whole programs" "$whole"
    printf '  %-34s %8s   target <= %s   %s\n' "window / cli, runs alone" "$alone" \
        "$TARGET_WINDOW_RATIO" \
        "$(awk -v v="$alone" -v t="$TARGET_WINDOW_RATIO" 'BEGIN { print (v != "n/a" && v <= t ? "met" : "MISSED") }')"
}

if [[ ${1:-} == --on-display ]]; then
    shift
    WORK=$(dirname "$2")
    measure "$@"
    exit
fi

readonly ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly BUILD="$ROOT/build-windows"
readonly SIZE="${1:-1024}"
readonly RUNS="${BENCH_RUNS:-3}"
[[ $SIZE =~ ^[1-9][0-9]*$ ]] || { echo "bench: a size is a whole number of MiB, not '$SIZE'" >&2; exit 1; }

. "$ROOT/scripts/packages.sh"
ensure_packages g++ cmake make libcli11-dev mingw-w64 wine wine64 fonts-wine xvfb xauth xdotool

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DLOGPELLMARK_WINDOW=OFF >/dev/null
cmake --build "$BUILD" -j2 --target logpellmark-cli logpellmark-win32-bench search_clip >&2
# The log generator runs here, on the build host.
mkdir -p "$BUILD/bench-host"
g++ -std=c++20 -O2 -o "$BUILD/bench-host/make_log" "$ROOT/bench/make_log.cpp"

WORK="$(mktemp -d "${BENCH_TMPDIR:-${TMPDIR:-/tmp}}/logpellmark-bench-windows.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
echo "bench: writing a $SIZE MiB log" >&2
"$BUILD/bench-host/make_log" --seed "$SEED" "$SIZE" "$WORK/log.txt"
"$BUILD/bench-host/make_log" --seed "$SEED" 1 "$WORK/start.txt"
sync "$WORK/log.txt"
cat "$WORK/log.txt" >/dev/null

export WINEPREFIX="$BUILD/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [[ ! -f $WINEPREFIX/system.reg ]]; then
    echo "bench: making a wine prefix in $WINEPREFIX (once)" >&2
    mkdir -p "$WINEPREFIX"
    DISPLAY= wineboot --init >/dev/null 2>&1
    wineserver -w
fi

printf 'Log Pellmark on Windows (under wine %s): best of %s runs, warm cache\n' \
    "$(wine --version 2>/dev/null)" "$RUNS"
printf 'machine: %s, %s cores; patterns "%s"; %s MiB log\n' \
    "$(grep -m 1 'model name' /proc/cpuinfo | sed 's/.*: //')" "$(nproc)" "$PATTERNS" "$SIZE"
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    "${BASH_SOURCE[0]}" --on-display "$BUILD/bin" "$WORK/log.txt" "$WORK/start.txt" "$RUNS"
for pair in "window cli" "windows clis"; do
    set -- $pair
    if cmp -s "$WORK/$1.txt" "$WORK/$2.txt"; then
        echo "  extract of $1.txt identical to logpellmark-cli.exe's ($(stat -c %s "$WORK/$1.txt") bytes)"
    else
        echo "  extract of $1.txt DIFFERS from logpellmark-cli.exe's"
        exit 1
    fi
done
