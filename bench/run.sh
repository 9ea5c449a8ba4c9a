#!/usr/bin/env bash
# Times logpellmark-cli against the line-scanning floor (wc -l) and a plain awk selection on
# synthetic logs, checks that the extracts agree byte for byte, and prints ratios and peak memory.
#
# Usage: bench/run.sh [SIZE_MIB...]        (default: 1024 100)
# Environment: BENCH_RUNS (timed runs per command, in rounds; the median is kept; default 7),
#              BENCH_AWK_RUNS (the same for the slow awk runs; default 3), BENCH_CACHE (read:
#              each log is read back from disk into the page cache before its runs, the
#              default; written: it is timed as held from its writing),
#              BENCH_BUILD_DIR (default build-bench in the project), BENCH_TMPDIR (where the
#              temporary folder for the logs goes; default the system's), BENCH_WINDOW=OFF to
#              leave the window program out of the build.
set -euo pipefail
export LC_ALL=C

readonly ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly BUILD="${BENCH_BUILD_DIR:-$ROOT/build-bench}"
readonly BIN="$BUILD/bin"
readonly FAST_RUNS="${BENCH_RUNS:-7}"
readonly AWK_RUNS="${BENCH_AWK_RUNS:-3}"
readonly CACHE="${BENCH_CACHE:-read}"
readonly PATTERNS="DL1ABC*,*-9,G4XYZ"
readonly SEED=20240615
SIZES=("$@")
[[ ${#SIZES[@]} -gt 0 ]] || SIZES=(1024 100)

# Targets, printed beside the measurements: against wc -l on logs of 1 GiB and more, on
# smaller ones (where starting up weighs more), and with both programs held to one processor.
readonly TARGET_WC_RATIO_LARGE=1.0
readonly TARGET_WC_RATIO_SMALL=1.2
readonly TARGET_ONE_CORE_RATIO=1.5
readonly TARGET_RSS_MIB=8
# The log's windows mapped at a time (at most 64 MiB), with the program's own files.
readonly TARGET_MAPPED_MIB=72
readonly TARGET_WINDOW_RATIO=1.1
# The other formats: csv and gpx at most twice wc -l; the streamed ones as flat as the extract,
# the grouped ones (gpx, kml) holding each chosen position in no more than the README says: a
# position's 32 bytes and its share of the stations' calls and the comments, 33 bytes in all
# with few stations (bench/position_memory.sh), and a byte for the wander of peak memory.
readonly TARGET_FORMAT_RATIO=2
readonly TARGET_POSITION_BYTES=34
readonly FORMATS=(tnc2 csv gpx kml)
# The formats timed again with every position report (-k positions), against the same target.
readonly POSITION_FORMATS=(csv gpx)

say() { printf '%s\n' "$*" >&2; }
die() { say "bench: $*"; exit 1; }

for arg in "${SIZES[@]}"; do
    [[ $arg =~ ^[1-9][0-9]*$ ]] || die "a size is a whole number of MiB, not '$arg'"
done
[[ $FAST_RUNS =~ ^[1-9][0-9]*$ ]] || die "BENCH_RUNS must be a whole number above 0"
[[ $AWK_RUNS =~ ^[1-9][0-9]*$ ]] || die "BENCH_AWK_RUNS must be a whole number above 0"
[[ $CACHE == read || $CACHE == written ]] || die "BENCH_CACHE is read or written, not '$CACHE'"

# What the benchmark itself needs beyond the project's build tools.
install_missing() {
    local missing=() pair
    for pair in "$@"; do
        [[ -e ${pair%%:*} ]] || command -v "${pair%%:*}" >/dev/null 2>&1 || missing+=("${pair#*:}")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    say "bench: installing ${missing[*]}"
    local sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    "${sudo[@]}" apt-get install -y "${missing[@]}" >&2 || die "could not install ${missing[*]}"
}
install_missing /usr/bin/time:time taskset:util-linux gawk:gawk cmake:cmake g++:g++ \
    /usr/share/cmake/CLI11/CLI11Config.cmake:libcli11-dev

# --- build (Release, its own folder) -------------------------------------------------------
window="${BENCH_WINDOW:-ON}"
configure() {
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DLOGPELLMARK_TESTS=OFF \
        -DLOGPELLMARK_WINDOW="$1" >"$BUILD/configure-window-$1.log" 2>&1
}
mkdir -p "$BUILD"
if ! configure "$window"; then
    [[ $window == ON ]] || { cat "$BUILD/configure-window-OFF.log" >&2; die "configure failed"; }
    say "bench: configuring with the window failed (see $BUILD/configure-window-ON.log);" \
        "going on without it"
    window=OFF
    configure OFF || { cat "$BUILD/configure-window-OFF.log" >&2; die "configure failed"; }
fi
cmake --build "$BUILD" -j2 --target make_log peak_memory logpellmark-cli >&2
have_window_bench=no
# (No grep -q on the pipe: with pipefail, cmake killed by the early close would count as no.)
if [[ $window == ON ]] && cmake --build "$BUILD" --target help 2>/dev/null |
        grep 'logpellmark-window-bench' >/dev/null; then
    if cmake --build "$BUILD" -j2 --target logpellmark-window-bench >&2; then
        have_window_bench=yes
    else
        say "bench: the window driver did not build; the window run is left out"
    fi
fi
[[ -x $BIN/logpellmark-window-bench ]] || have_window_bench=no

# --- logs in a temporary folder ------------------------------------------------------------
WORK="$(mktemp -d "${BENCH_TMPDIR:-${TMPDIR:-/tmp}}/logpellmark-bench.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

# time_once NAME COMMAND...: runs COMMAND once (output discarded, standard error kept in
# $WORK/NAME.err) and adds, per NAME, its wall time to WALLS[NAME], its processor time (user +
# system, of all its processes) to CPUS[NAME], and keeps the largest peak resident set in
# PEAK_KIB[NAME]. Processor time says more than wall time when other work shares the machine.
# take_medians then puts each command's median times in WALL[NAME] and CPU[NAME].
declare -A WALLS=() CPUS=() WALL=() CPU=() PEAK_KIB=()
# A raised priority, where allowed, so that other work on the machine takes less of our time.
PRIORITY=()
if nice -n -10 true 2>/dev/null && [[ $(nice -n -10 nice) -lt $(nice) ]]; then
    PRIORITY=(nice -n -10)
fi
time_once() {
    local name="$1" wall user system kib cpu TIMEFORMAT='%3R %3U %3S'
    shift
    if ! { time "${PRIORITY[@]}" /usr/bin/time -q -f %M -o "$WORK/$name.rss" "$@" >/dev/null \
            2>"$WORK/$name.err"; } 2>"$WORK/$name.times"; then
        cat "$WORK/$name.err" >&2
        die "$name failed: $*"
    fi
    read -r wall user system <"$WORK/$name.times"
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.3f", u + s }')
    kib=$(tail -n 1 "$WORK/$name.rss")
    WALLS[$name]+="$wall "
    CPUS[$name]+="$cpu "
    if ((kib > ${PEAK_KIB[$name]:-0})); then PEAK_KIB[$name]=$kib; fi
}

# peak_once NAME COMMAND...: runs COMMAND once more, untimed, under peak_memory, and keeps its
# peak private memory (what it allocated itself) in PRIVATE_KIB[NAME] and the peak of the files
# it had mapped (the log's windows, its own program and libraries) in MAPPED_KIB[NAME]. A log
# read through a mapping counts in the resident set while it is mapped: the targets judge the
# private memory. (Not in the timed runs: peak_memory looks at the program all the time.)
declare -A PRIVATE_KIB=() MAPPED_KIB=()
peak_once() {
    local name="$1" rss private mapped
    shift
    if ! "$BIN/peak_memory" "$WORK/$name.peak" "$@" >/dev/null 2>"$WORK/$name.peak.err"; then
        cat "$WORK/$name.peak.err" >&2
        die "$name failed: $*"
    fi
    read -r rss private mapped <"$WORK/$name.peak"
    PRIVATE_KIB[$name]=$private
    MAPPED_KIB[$name]=$mapped
}

# median SAMPLES: the median of the space-separated numbers.
median() {
    tr ' ' '\n' <<<"$1" | sort -g |
        awk 'NF { v[++n] = $1 } END { printf "%.3f", n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }'
}
take_medians() {
    local name
    for name in "${!WALLS[@]}"; do
        WALL[$name]=$(median "${WALLS[$name]}")
        CPU[$name]=$(median "${CPUS[$name]}")
    done
}
# The machine's load averages over 1, 5 and 15 minutes.
load() { cut -d ' ' -f 1-3 /proc/loadavg; }

# show NAME LABEL: one line of measurements.
show() {
    printf '  %-24s %9.3f s   cpu %7.3f s   peak RSS %6s MiB\n' "$2" "${WALL[$1]}" "${CPU[$1]}" \
        "$(mib "${PEAK_KIB[$1]}")"
}
# ratio TABLE NAME OTHER: the median time of NAME over that of OTHER from WALL or CPU, each
# less the time of an empty command (on a busy machine that alone can be tens of milliseconds).
ratio() {
    local -n times="$1"
    awk -v a="${times[$2]}" -v b="${times[$3]}" -v e="${times[empty]}" \
        'BEGIN { if (b - e > 0) printf "%.2f", (a - e) / (b - e); else printf "n/a" }'
}
# runs_ratio TABLE: (window - its start) over (cli - its start), from WALL or CPU.
runs_ratio() {
    local -n times="$1"
    awk -v w="${times[window]}" -v ws="${times[window_start]}" \
        -v c="${times[cli]}" -v cs="${times[cli_start]}" \
        'BEGIN { if (c - cs > 0) printf "%.2f", (w - ws) / (c - cs); else printf "n/a" }'
}
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v != "n/a" && v <= t ? "met" : "MISSED") }'; }

# same_extract LABEL FILE REFERENCE: says whether FILE equals REFERENCE byte for byte.
mismatches=0
same_extract() {
    if cmp -s "$2" "$3"; then
        printf '  extract of %-18s identical to logpellmark-cli'"'"'s, byte for byte (%s bytes)\n' \
            "$1" "$(stat -c %s "$2")"
    else
        printf '  extract of %-18s DIFFERS from logpellmark-cli'"'"'s: %s\n' "$1" \
            "$(cmp "$2" "$3" 2>&1 | head -n 1)"
        mismatches=$((mismatches + 1))
    fi
}

awks=(gawk)
command -v mawk >/dev/null 2>&1 && awks+=(mawk)
# The run on two processors says something only where there are more than two.
two_processors=0
(($(nproc) > 2)) && two_processors=1
missed=()
largest=0
for size in "${SIZES[@]}"; do
    if ((size > largest)); then largest=$size; fi
done

printf 'Log Pellmark benchmark: median of %s interleaved runs (awk: %s) with a warm cache;\n' \
    "$FAST_RUNS" "$AWK_RUNS"
printf 'ratios are of times less those of an empty command, targets judged on wall time%s\n' \
    "$([[ ${#PRIORITY[@]} -eq 0 ]] || echo "; timed commands run at nice -10")"
printf 'machine: %s, %s cores; patterns "%s"; logs held in the page cache as %s\n' \
    "$(grep -m 1 'model name' /proc/cpuinfo | sed 's/.*: //')" "$(nproc)" "$PATTERNS" \
    "$([[ $CACHE == read ]] && echo "read from disk" || echo "written")"

for size in "${SIZES[@]}"; do
    log="$WORK/log_$size.txt"
    say "bench: writing a $size MiB log"
    "$BIN/make_log" --seed "$SEED" "$size" "$log"
    # Written out to disk first, so that the system's writing of it does not share the machine
    # with the timed runs; then, unless BENCH_CACHE=written, dropped from the page cache and
    # read back once, as a log read from disk is held there (a log just written stays held in
    # the small pieces it was written in, which costs every reader more to look at).
    sync "$log"
    if [[ $CACHE == read ]]; then
        dd if="$log" iflag=nocache count=0 status=none
    fi
    cat "$log" >/dev/null
    lines=$(wc -l <"$log")

    printf '\n%s MiB log (%s bytes, %s lines)\n' "$size" "$(stat -c %s "$log")" "$lines"

    WALLS=() CPUS=() WALL=() CPU=() PEAK_KIB=()
    with_window=no
    if [[ $size == "$largest" && $have_window_bench == yes ]]; then
        with_window=yes
        # The window needs a display; Qt's offscreen platform stands in when there is none.
        if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
            export QT_QPA_PLATFORM=offscreen
        fi
        # A 1 MiB log shows what starting each program costs, apart from its run.
        "$BIN/make_log" --seed "$SEED" 1 "$WORK/start.txt"
    fi
    # Rounds, not one command after the other: whatever else loads the machine then weighs on
    # all of them alike. Short extract names: the window's name box holds eight characters.
    load_before=$(load)
    for ((run = 0; run < FAST_RUNS; run++)); do
        time_once empty true
        time_once wc wc -l "$log"
        time_once cli "$BIN/logpellmark-cli" -s "$PATTERNS" -n "c$size" "$log"
        # Both held to one processor: what the companion costs where no other is free; and to
        # two, as on the two-processor machines most of its users have.
        time_once wc_one taskset -c 0 wc -l "$log"
        time_once cli_one taskset -c 0 "$BIN/logpellmark-cli" -s "$PATTERNS" -n "o$size" "$log"
        if ((two_processors)); then
            time_once wc_two taskset -c 0,1 wc -l "$log"
            time_once cli_two taskset -c 0,1 "$BIN/logpellmark-cli" -s "$PATTERNS" -n "t$size" \
                "$log"
        fi
        for format in "${FORMATS[@]}"; do
            time_once "$format" "$BIN/logpellmark-cli" -s "$PATTERNS" -f "$format" \
                -o "$WORK/f$size.$format" "$log"
        done
        for format in "${POSITION_FORMATS[@]}"; do
            time_once "k_$format" "$BIN/logpellmark-cli" -s "$PATTERNS" -k positions \
                -f "$format" -o "$WORK/k$size.$format" "$log"
        done
        if [[ $with_window == yes ]]; then
            time_once window "$BIN/logpellmark-window-bench" --search "$PATTERNS" \
                --name "w$size" "$log"
            time_once window_start "$BIN/logpellmark-window-bench" --search "$PATTERNS" \
                --name ws "$WORK/start.txt"
            time_once cli_start "$BIN/logpellmark-cli" -s "$PATTERNS" -n cs "$WORK/start.txt"
        fi
    done
    for ((run = 0; run < AWK_RUNS; run++)); do
        for awk_program in "${awks[@]}"; do
            time_once "$awk_program" "$awk_program" -v search="$PATTERNS" \
                -v out="$WORK/${awk_program}_$size.txt" -f "$ROOT/bench/select.awk" "$log"
        done
    done
    take_medians
    printf '  load average before the runs %s, after them %s\n' "$load_before" "$(load)"
    PRIVATE_KIB=() MAPPED_KIB=()
    peak_once cli "$BIN/logpellmark-cli" -s "$PATTERNS" -n "m$size" "$log"
    for format in "${FORMATS[@]}"; do
        peak_once "$format" "$BIN/logpellmark-cli" -s "$PATTERNS" -f "$format" \
            -o "$WORK/m$size.$format" "$log"
    done

    cli_extract="$WORK/c$size.txt"
    [[ -f $cli_extract ]] || die "logpellmark-cli wrote no extract at $cli_extract"
    show empty "empty command (true)"
    show wc "wc -l"
    show cli "logpellmark-cli"
    printf '  %-24s %s\n' "" "$(head -n 1 "$WORK/cli.err")"
    show wc_one "wc -l on one processor"
    show cli_one "ours on one processor"
    if ((two_processors)); then
        show wc_two "wc -l on two processors"
        show cli_two "ours on two processors"
    fi
    for format in "${FORMATS[@]}"; do show "$format" "logpellmark-cli -f $format"; done
    for format in "${POSITION_FORMATS[@]}"; do
        show "k_$format" "-k positions -f $format"
    done
    printf '  %-24s %s\n' "" "$(head -n 1 "$WORK/gpx.err")"
    for awk_program in "${awks[@]}"; do show "$awk_program" "$awk_program select.awk"; done
    if [[ $with_window == yes ]]; then
        show window "window run"
        show cli_start "logpellmark-cli, 1 MiB"
        show window_start "window run, 1 MiB"
    fi

    copied_lines=$(wc -l <"$cli_extract")
    printf '  copied %s records of about %s (%s %% of the records)\n' \
        "$(((copied_lines - 1) / 2))" "$((lines / 2))" \
        "$(awk -v c="$(((copied_lines - 1) / 2))" -v r="$((lines / 2))" 'BEGIN { printf "%.1f", 100 * c / r }')"
    for awk_program in "${awks[@]}"; do
        same_extract "$awk_program" "$WORK/${awk_program}_$size.txt" "$cli_extract"
    done
    same_extract "one processor" "$WORK/o$size.txt" "$cli_extract"
    ((two_processors == 0)) || same_extract "two processors" "$WORK/t$size.txt" "$cli_extract"

    if [[ $with_window == yes ]]; then
        same_extract "the window" "$WORK/w$size.txt" "$cli_extract"
        same_extract "the window, 1 MiB" "$WORK/ws.txt" "$WORK/cs.txt"
    fi

    cli_mib=$(mib "${PRIVATE_KIB[cli]}")
    target_wc_ratio=$TARGET_WC_RATIO_SMALL
    ((size < 1024)) || target_wc_ratio=$TARGET_WC_RATIO_LARGE
    wc_ratio=$(ratio WALL cli wc)
    wc_verdict=$(verdict "$wc_ratio" "$target_wc_ratio")
    rss_verdict=$(verdict "$cli_mib" "$TARGET_RSS_MIB")
    printf '  %-24s %6s wall  %6s cpu   target <= %s   %s\n' "ours / wc -l" "$wc_ratio" \
        "$(ratio CPU cli wc)" "$target_wc_ratio" "$wc_verdict"
    [[ $wc_verdict == met ]] || missed+=("ours / wc -l on $size MiB")
    if ((two_processors)); then
        two_ratio=$(ratio WALL cli_two wc_two)
        two_verdict=$(verdict "$two_ratio" "$target_wc_ratio")
        printf '  %-24s %6s wall  %6s cpu   target <= %s   %s\n' "two processors: ours / wc" \
            "$two_ratio" "$(ratio CPU cli_two wc_two)" "$target_wc_ratio" "$two_verdict"
        [[ $two_verdict == met ]] || missed+=("two processors: ours / wc -l on $size MiB")
    fi
    one_ratio=$(ratio WALL cli_one wc_one)
    if ((size >= 1024)); then
        one_verdict=$(verdict "$one_ratio" "$TARGET_ONE_CORE_RATIO")
        printf '  %-24s %6s wall  %6s cpu   target <= %s   %s\n' "one processor: ours / wc" \
            "$one_ratio" "$(ratio CPU cli_one wc_one)" "$TARGET_ONE_CORE_RATIO" "$one_verdict"
        [[ $one_verdict == met ]] || missed+=("one processor: ours / wc -l on $size MiB")
    else
        printf '  %-24s %6s wall  %6s cpu   (judged on 1 GiB)\n' "one processor: ours / wc" \
            "$one_ratio" "$(ratio CPU cli_one wc_one)"
    fi
    for awk_program in "${awks[@]}"; do
        printf '  %-24s %6s wall  %6s cpu\n' "$awk_program / ours" \
            "$(ratio WALL "$awk_program" cli)" "$(ratio CPU "$awk_program" cli)"
    done
    printf '  %-24s %6s MiB                target <= %s MiB   %s\n' "our peak private memory" \
        "$cli_mib" "$TARGET_RSS_MIB" "$rss_verdict"
    printf '  %-24s %6s MiB                target <= %s MiB (with our own program)\n' \
        "files we had mapped" "$(mib "${MAPPED_KIB[cli]}")" "$TARGET_MAPPED_MIB"
    [[ $rss_verdict == met ]] || missed+=("peak private memory on $size MiB")
    ((${MAPPED_KIB[cli]} <= TARGET_MAPPED_MIB * 1024)) || missed+=("files mapped on $size MiB")
    # The formats: time against wc -l, and memory: flat for those written as they come, and per
    # position held for those grouped by station (over the extract's own peak).
    positions=$(sed -nE 's/.*\(([0-9]+) positions?.*/\1/p' "$WORK/gpx.err")
    for format in "${FORMATS[@]}"; do
        format_ratio=$(ratio WALL "$format" wc)
        format_mib=$(mib "${PRIVATE_KIB[$format]}")
        if [[ $format == csv || $format == gpx ]]; then
            format_verdict=$(verdict "$format_ratio" "$TARGET_FORMAT_RATIO")
            printf '  %-24s %6s wall  %6s cpu   target <= %s   %s\n' "-f $format / wc -l" \
                "$format_ratio" "$(ratio CPU "$format" wc)" "$TARGET_FORMAT_RATIO" "$format_verdict"
            [[ $format_verdict == met ]] || missed+=("-f $format / wc -l on $size MiB")
        else
            printf '  %-24s %6s wall  %6s cpu\n' "-f $format / wc -l" "$format_ratio" \
                "$(ratio CPU "$format" wc)"
        fi
        if [[ $format == gpx || $format == kml ]]; then
            per_position=$(awk -v f="${PRIVATE_KIB[$format]}" -v c="${PRIVATE_KIB[cli]}" -v p="$positions" \
                'BEGIN { if (p > 0) printf "%.1f", (f > c ? f - c : 0) * 1024 / p; else printf "n/a" }')
            # Peaks of memory wander by a few hundred KiB from run to run: with fewer
            # positions than this that is more than they take, and the figure says nothing.
            if ((positions >= 50000)); then
                format_verdict=$(verdict "$per_position" "$TARGET_POSITION_BYTES")
            else
                format_verdict="not judged (too few positions)"
            fi
            printf '  %-24s %6s MiB, %s B for each of %s positions held   target <= %s B   %s\n' \
                "-f $format peak private" "$format_mib" "$per_position" "$positions" \
                "$TARGET_POSITION_BYTES" "$format_verdict"
            [[ $format_verdict != MISSED ]] ||
                missed+=("-f $format memory per position on $size MiB")
        else
            format_verdict=$(verdict "$format_mib" "$TARGET_RSS_MIB")
            printf '  %-24s %6s MiB                target <= %s MiB   %s\n' \
                "-f $format peak private" "$format_mib" "$TARGET_RSS_MIB" "$format_verdict"
            [[ $format_verdict == met ]] || missed+=("-f $format peak private memory on $size MiB")
        fi
    done
    for format in "${POSITION_FORMATS[@]}"; do
        format_ratio=$(ratio WALL "k_$format" wc)
        format_verdict=$(verdict "$format_ratio" "$TARGET_FORMAT_RATIO")
        printf '  %-24s %6s wall  %6s cpu   target <= %s   %s\n' "-k positions -f $format" \
            "$format_ratio" "$(ratio CPU "k_$format" wc)" "$TARGET_FORMAT_RATIO" "$format_verdict"
        [[ $format_verdict == met ]] || missed+=("-k positions -f $format / wc -l on $size MiB")
    done
    if [[ $with_window == yes ]]; then
        window_ratio=$(ratio WALL window cli)
        window_verdict=$(verdict "$window_ratio" "$TARGET_WINDOW_RATIO")
        printf '  %-24s %6s wall  %6s cpu   target <= %s   %s\n' "window / cli" "$window_ratio" \
            "$(ratio CPU window cli)" "$TARGET_WINDOW_RATIO" "$window_verdict"
        [[ $window_verdict == met ]] || missed+=("window / cli on $size MiB")
        # The same with each program's start (its time on the 1 MiB log) taken off: the run
        # itself, started from the window, against the companion's.
        run_ratio=$(runs_ratio WALL)
        run_verdict=$(verdict "$run_ratio" "$TARGET_WINDOW_RATIO")
        printf '  %-24s %6s wall  %6s cpu   target <= %s   %s\n' "window / cli, runs alone" \
            "$run_ratio" "$(runs_ratio CPU)" "$TARGET_WINDOW_RATIO" "$run_verdict"
        [[ $run_verdict == met ]] || missed+=("window / cli, runs alone, on $size MiB")
    fi
    rm -f "$log" "$WORK/c$size.txt" "$WORK/o$size.txt" "$WORK/t$size.txt" "$WORK/w$size.txt" "$WORK"/*awk_"$size".txt "$WORK/f$size".* "$WORK/m$size".*
done

if [[ $have_window_bench == no ]]; then
    printf '\nwindow run: left out (no logpellmark-window-bench in %s)\n' "$BIN"
fi
printf '\n'
if ((mismatches > 0)); then
    printf 'FAILED: %s extract(s) differ from logpellmark-cli'"'"'s\n' "$mismatches"
    exit 1
fi
if ((${#missed[@]} > 0)); then
    printf 'targets missed: %s\n' "$(IFS=';'; echo "${missed[*]}" | sed 's/;/; /g')"
else
    printf 'all targets met\n'
fi
