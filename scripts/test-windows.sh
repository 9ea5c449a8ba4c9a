#!/usr/bin/env bash
# Cross-builds the engine, logpellmark-cli and the window program logpellmark.exe for Windows
# with mingw-w64, runs their tests under wine, checks that the Windows and Linux companions give
# the same extracts byte for byte, and drives the window in a private X server. Installs what is
# missing first. Set LOGPELLMARK_LINUX_CLI to a Linux logpellmark-cli already
# built to skip building one here.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. scripts/packages.sh
ensure_packages g++ cmake make libcli11-dev libgtest-dev mingw-w64 wine wine64 fonts-wine xvfb locales \
    xauth xdotool python3-xlib

build="$root/build-windows"
jobs=$(nproc)
started=$SECONDS

echo "== Cross-building for Windows in $build"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DLOGPELLMARK_WINDOW=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target logpellmark-cli logpellmark engine_test cli_test \
    form_test progress_bar_test win32_window_test
windowsCli="$build/bin/logpellmark-cli.exe"

for program in logpellmark-cli.exe logpellmark.exe; do
    echo "== DLLs $program needs"
    dlls=$(x86_64-w64-mingw32-objdump -p "$build/bin/$program" | awk '/DLL Name:/ {print $3}')
    echo $dlls
    # The system's own DLLs only: nothing of the compiler's runtime is to be shipped beside it.
    if grep -viE '^(kernel32|msvcrt|ucrtbase|user32|gdi32|comctl32|comdlg32|advapi32|shell32|ws2_32|ntdll|api-ms-win-.*)\.dll$' \
        <<<"$dlls"; then
        echo "$program needs DLLs that Windows does not have (above)" >&2
        exit 1
    fi
done

linuxCli=${LOGPELLMARK_LINUX_CLI:-}
if [ -z "$linuxCli" ]; then
    echo "== Building the Linux companion in $build/linux"
    cmake -S . -B "$build/linux" -DCMAKE_BUILD_TYPE=Release -DLOGPELLMARK_WINDOW=OFF \
        -DLOGPELLMARK_TESTS=OFF >/dev/null
    cmake --build "$build/linux" -j"$jobs" --target logpellmark-cli
    linuxCli="$build/linux/bin/logpellmark-cli"
fi
# The golden runs start it from their own folders.
linuxCli=$(realpath "$linuxCli")

# A wine of our own, away from the user's: no desktop, no messages, no add-on installers.
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
echo "== Starting wine in $WINEPREFIX"
wineLog="$build/wine-start.log"
mkdir -p "$WINEPREFIX"
# One server for every run below, rather than one started and stopped per program; a server
# left behind by an earlier run of this script is stopped first.
wineserver -k >/dev/null 2>&1 || true
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
if ! { wineserver -p; timeout 300 wineboot --init && timeout 120 wine cmd.exe /c exit 0; } \
    >"$wineLog" 2>&1; then
    reason=$(grep -v '^\s*$' "$wineLog" | tail -n 1)
    echo "SKIPPED: wine cannot start here: ${reason:-no reason given}"
    exit 0
fi

echo "== Engine, companion and form tests under wine"
for test in engine_test cli_test progress_bar_test form_test; do
    echo "-- $test.exe"
    timeout 600 wine "$build/bin/$test.exe" --gtest_brief=1
done

echo "== Golden runs: Linux and Windows companions on the same logs"
golden="$build/golden"
rm -rf "$golden"
mkdir -p "$golden"

# header STAMP STATION [ROUTE]: a UI-View header line with the station at column 28.
header() {
    local line
    printf -v line '%-27s' "$1 Port 1:"
    printf '%s%s>%s' "$line" "$2" "${3:-APU25N,WIDE2-2,qAR,DB0ABC:}"
}
h1=$(header 45123.5123456789 'DL1ABC-9*')
h2=$(header 45124.2500000000 G4XYZ)
h3=$(header 45126.7500000000 DL1ABC 'APRS,WIDE1-1:')
h4=$(header 45127.1000000000 DL1XYZ)
# Records joined with ending $1; the information lines carry the bytes that text-mode
# reading on Windows would spoil (0x1A) and high bytes that must pass unchanged (0xFE, 0xE4).
records() {
    local end=$1
    printf "%s$end!5130.00N/00700.00E-\xE4$end" "$h1"
    printf "%s$end=5130.00N\x1A$end" "$h2"
    printf "noise \x1A line$end"
    printf "%s$end\`mic-e \xFE$end" "$h3"
    printf "%s$end>status$end" "$h4"
    printf "%s$end'old mic-e$end" "$h4"
}

# Each case: a name, how the log is given (file, stdin, glob: a second log logs/day2.txt
# holding $secondLogBytes beside it, a wildcard in an argument expanded by the shell on Linux
# and by the companion on Windows, windows-path, root-path: the same
# absolute path beginning with "/" on both sides, which is the current drive's root on
# Windows, or unicode-folder: in the folder $unicodeFolder, whose name is not plain ASCII),
# then the arguments;
# LOG stands for the log's name. The log is in $logBytes.
passed=0
failed=0
golden_case() {
    local name=$1 how=$2
    shift 2
    local side dir status
    for side in linux windows; do
        dir="$golden/$name/$side"
        mkdir -p "$dir/logs"
        printf '%s' "$logBytes" >"$dir/logs/day.txt"
        printf 'old extract\r\n' >"$dir/logs/Old.txt"
        local args=()
        local arg log
        if [ "$how" = unicode-folder ]; then
            mkdir -p "$dir/$unicodeFolder"
            mv "$dir/logs/day.txt" "$dir/$unicodeFolder/day.txt"
            log="$unicodeFolder/day.txt"
        elif [ "$how" = windows-path ] && [ "$side" = windows ]; then
            log=$(cd "$dir" && wine winepath.exe -w "$dir/logs/day.txt" 2>/dev/null | tr -d '\r')
        elif [ "$how" = windows-path ] || [ "$how" = root-path ]; then
            log="$dir/logs/day.txt"
        else
            log=logs/day.txt
        fi
        if [ "$how" = glob ]; then
            # A second log beside the first, for a wildcard to find.
            printf '%s' "$secondLogBytes" >"$dir/logs/day2.txt"
        fi
        for arg in "$@"; do
            arg=${arg//LOG/$log}
            if [ "$how" = glob ] && [ "$side" = linux ] && [[ $arg == logs/*'*'* ]]; then
                # On Linux the shell expands a wildcard in a log's name; on Windows the
                # companion does. (Search patterns are not file names.)
                local found
                mapfile -t found < <(cd "$dir" && compgen -G "$arg" | LC_ALL=C sort)
                args+=("${found[@]}")
            else
                args+=("$arg")
            fi
        done
        local program=("$linuxCli")
        [ "$side" = windows ] && program=(wine "$windowsCli")
        local input=/dev/null
        [ "$how" = stdin ] && input="$dir/logs/day.txt"
        status=0
        (cd "$dir" && "${program[@]}" "${args[@]}" <"$input" >"$dir.out" 2>"$dir.err.raw") ||
            status=$?
        echo "$status" >"$dir.status"
        # Text on standard output (the table of --stats) ends its lines in CR LF on Windows.
        if [ -n "${textOut:-}" ]; then
            tr -d '\r' <"$dir.out" >"$dir.out.text"
            mv "$dir.out.text" "$dir.out"
        fi
        # Messages end their lines in CR LF on Windows, and paths there use "\"; each side's
        # own folder is named alike.
        tr -d '\r' <"$dir.err.raw" | tr '\\' / | sed "s|$dir/|FOLDER/|g" >"$dir.err"
    done
    local a="$golden/$name/linux" b="$golden/$name/windows" why=""
    if ! cmp -s "$a.status" "$b.status"; then
        why="exit status $(cat "$a.status") on Linux, $(cat "$b.status") on Windows"
    elif ! cmp -s "$a.out" "$b.out"; then
        why="standard output differs"
    elif ! diff -r "$a" "$b" >/dev/null; then
        why="files differ: $(diff -rq "$a" "$b" | head -n 1 || true)"
    elif [ "$how" != windows-path ] && ! cmp -s "$a.err" "$b.err"; then
        why="messages differ: $(diff "$a.err" "$b.err" | head -n 3 | tr '\n' ' ' || true)"
    elif [ ! -s "$a.err" ] && [ "$(cat "$a.status")" != 0 ]; then
        why="a failure without a message"
    fi
    if [ -z "$why" ]; then
        passed=$((passed + 1))
        printf 'ok    %-22s exit %s\n' "$name" "$(cat "$a.status")"
    else
        failed=$((failed + 1))
        printf 'FAIL  %-22s %s\n' "$name" "$why"
    fi
}

logBytes=$(records $'\r\n'; echo x)
logBytes=${logBytes%x}
golden_case crlf file -s 'DL1*' LOG
golden_case crlf-start-day file -s 'DL1ABC*,G4XYZ' -d 2023-07-18 -n Since LOG
golden_case crlf-windows-path windows-path -s '*-9,DL1ABC' LOG
unicodeFolder=Jürgen
golden_case folder-not-ascii unicode-folder -s 'DL1*' -n Out LOG
# Outside the ANSI code page: such a name used to arrive as "Ünïcode ??".
unicodeFolder='Ünïcode ログ'
golden_case folder-not-code-page unicode-folder -s 'DL1*' -n Out LOG
# A path from the root, which was taken for a Windows-style option.
golden_case log-from-root root-path -s 'DL1*,G4XYZ' LOG
golden_case stdin-to-stdout stdin -s 'DL1*,G4XYZ' -o - -
golden_case replaces-old-extract file -s G4XYZ -n Old LOG
golden_case nothing-matched file -s NOBODY -n Old LOG
golden_case extract-is-the-log file -s 'DL1*' -n day LOG
golden_case name-with-separator file -s 'DL1*' -n 'a/b' LOG
golden_case log-missing file -s 'DL1*' logs/missing.txt
golden_case date-no-date file -s 'DL1*' -d 2023-02-30 LOG

logBytes=$(records $'\n'; echo x)
logBytes=${logBytes%x}
golden_case lf-only file -s 'DL1*,G4XYZ' LOG

logBytes=$(records $'\r'; echo x)
logBytes=${logBytes%x}
golden_case cr-only file -s 'DL1*,G4XYZ' LOG
golden_case cr-only-stdin stdin -s '*' -o - -

# A malformed header after the first copies: the run fails there and keeps what it wrote.
logBytes=$(records $'\r\n'; printf '45128 no route here\r\n!x\r\n'; records $'\r\n'; echo x)
logBytes=${logBytes%x}
golden_case failure-mid-run file -s 'DL1*' LOG

# A log continued by a UI-View that writes ISO dates: each header is read in its own layout.
# The last header has no such day, so it is read from column 28 (station "6R DL1ABC").
logBytes=$(records $'\r\n'
    printf '%s\r\n' 'START UTC 2023-07-20 08:00:00' \
        '2023-07-20 08:00:00 08:00:00R DL1ABC-9*>APU25N,WIDE2-2,qAR,DB0ABC:' '!5130.00N/00700.00E-' \
        '2023-07-21 09:30:00 09:30:00TDL1XYZ>APRS,WIDE1-1:' '`mic-e' \
        '2023-02-31 09:30:00 09:30:00R DL1ABC>APRS:' '!no such day'
    echo x)
logBytes=${logBytes%x}
golden_case mixed-layouts file -s 'DL1*' LOG
golden_case mixed-layouts-start-day file -s 'DL1*,G4XYZ' -d 2023-07-21 -n Since LOG

# The other formats, several logs, exclusions and an end day, on logs with positions of each
# kind, times in both layouts and a Latin-1 comment.
logBytes=$(printf '%b\r\n' \
        "$(header 45123.5000000000 'DL1ABC-9*' 'APU25N,WIDE2-2 <UI R Len=32>:')" \
        '!4903.50N/07201.75W>088/036 M\xFCnchen /A=001234' \
        "$(header 45123.7500000000 G4XYZ 'S32U6T,WIDE1-1 <UI Len=20>:')" \
        '`(_fn"Oj/]' \
        '2023-07-17 06:00:00 06:00:00R DL1XYZ>APRS,WIDE2-1 <UI Len=40>:' \
        '$GPRMC,060000,A,4903.500,N,07201.750,W,036.0,088.0,170723,,*01' \
        "$(header 45124.2500000000 DL1ABC 'APRS <UI Len=12>:')" \
        '_10090556c220s004g005t077'
    echo x)
logBytes=${logBytes%x}
secondLogBytes=$(records $'\r\n'; echo x)
secondLogBytes=${secondLogBytes%x}
for format in tnc2 csv gpx kml; do
    textOut=1 golden_case "format-$format" file -s '*' -f "$format" --stats --utc-offset +02:00 LOG
done
# The machine's own zone: wine takes the Windows zone from TZ, and the Windows companion reads
# that zone's rules through the system's functions; the Linux one reads the zone file. A log
# stamped in Berlin through both changes of 2023: an hour apart on the clock is an hour in UTC
# on the day the clocks go forward, and two on the day they go back.
logBytes=$(printf '%s\r\n' \
        '2023-01-15 12:00:00 12:00:00R DL1ABC>APRS:' '!5130.00N/00700.00E-' \
        '2023-03-26 01:30:00 01:30:00R DL1ABC>APRS:' '!5130.00N/00700.00E-' \
        '2023-03-26 03:30:00 03:30:00R DL1ABC>APRS:' '!5130.00N/00700.00E-' \
        '2023-07-15 12:00:00 12:00:00R DL1ABC>APRS:' '!5130.00N/00700.00E-' \
        '2023-10-29 01:30:00 01:30:00R DL1ABC>APRS:' '!5130.00N/00700.00E-' \
        '2023-10-29 03:30:00 03:30:00R DL1ABC>APRS:' '!5130.00N/00700.00E-'
    echo x)
logBytes=${logBytes%x}
TZ=Europe/Berlin golden_case time-zone-local file -s '*' -f csv --time-zone local -o - LOG
zoneTimes=$(cut -d, -f1 "$golden/time-zone-local/windows.out" | tr -d '\r' | tail -n +2 | tr '\n' ' ')
expectedTimes='2023-01-15T11:00:00Z 2023-03-26T00:30:00Z 2023-03-26T01:30:00Z 2023-07-15T10:00:00Z 2023-10-28T23:30:00Z 2023-10-29T02:30:00Z '
if [ "$zoneTimes" = "$expectedTimes" ]; then
    passed=$((passed + 1))
    printf 'ok    %-22s %s\n' time-zone-local-times "Berlin's changes of 2023 from Windows' rules"
else
    failed=$((failed + 1))
    printf 'FAIL  %-22s %s\n' time-zone-local-times "$zoneTimes"
fi
golden_case several-logs-glob glob -s 'DL1*,G4XYZ' -x '*-9' --until 2023-07-18 -n Both 'logs/day*.txt'
golden_case several-logs-gpx glob -s '*' -f gpx -o - LOG logs/day2.txt
# A run that fails after records were chosen: the older file of the extract's name stays as it
# was, and nothing is left beside it.
golden_case failed-run-keeps-older file -s '*' -f gpx -o logs/Old.txt LOG logs/missing.txt
kept=yes
for side in linux windows; do
    logs="$golden/failed-run-keeps-older/$side/logs"
    if ! printf 'old extract\r\n' | cmp -s - "$logs/Old.txt" ||
        [ "$(ls -A "$logs" | LC_ALL=C sort | tr '\n' ' ')" != "Old.txt day.txt " ]; then
        kept="no, on $side: $(ls -A "$logs" | tr '\n' ' ')"
    fi
done
if [ "$kept" = yes ]; then
    passed=$((passed + 1))
    printf 'ok    %-22s %s\n' failed-run-older-file "the older file as it was, no temporary"
else
    failed=$((failed + 1))
    printf 'FAIL  %-22s %s\n' failed-run-older-file "$kept"
fi

# A reader that goes away (`... -o - | head`): the Windows companion ends quietly, with status 1
# (there is no SIGPIPE to end it by), where it used to report error 52 for standard output.
# Far more than a pipe holds, so that writing must wait for a reader that is gone; and again
# with information lines longer than a write block, which go out on their own.
longRecord() {
    printf '45123.5000000000 144.800   W1AW>APRS,WIDE2-2:\r\n!%s\r\n' "$(head -c 300000 /dev/zero | tr '\0' x)"
}
for pipeCase in reader-gone reader-gone-long-lines; do
    pipeDir="$golden/$pipeCase"
    mkdir -p "$pipeDir"
    if [ "$pipeCase" = reader-gone ]; then
        for _ in $(seq 1 2000); do records $'\r\n'; done >"$pipeDir/day.txt"
    else
        for _ in $(seq 1 20); do longRecord; done >"$pipeDir/day.txt"
    fi
    (cd "$pipeDir" &&
        { code=0; wine "$windowsCli" -s '*' -o - day.txt 2>"$pipeDir.err" || code=$?
          echo "$code" >"$pipeDir.status"; } | head -c 100 >/dev/null)
    status=$(cat "$pipeDir.status")
    if [ ! -s "$pipeDir.err" ] && [ "$status" = 1 ]; then
        passed=$((passed + 1))
        printf 'ok    %-22s exit %s, nothing said\n' "$pipeCase" "$status"
    else
        failed=$((failed + 1))
        printf 'FAIL  %-22s exit %s: %s\n' "$pipeCase" "$status" \
            "$(head -n 2 "$pipeDir.err" | tr '\n' ' ')"
    fi
done

echo "== The window under wine, in a private X server"
# The server started above has no display; the window's tests start one of their own.
wineserver -k >/dev/null 2>&1 || true
windowLog="$build/window-tests.log"
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    bash tests/win32/run_window_tests.sh "$build" "$linuxCli" | tee "$windowLog" || true
passed=$((passed + $(grep -c '^ok ' "$windowLog" || true)))
failed=$((failed + $(grep -c '^FAIL ' "$windowLog" || true)))
if ! grep -q '^ok    exit ' "$windowLog" && ! grep -q '^FAIL ' "$windowLog"; then
    echo "FAIL  window-tests           ended before their last run"
    failed=$((failed + 1))
fi

echo "Windows tests took $((SECONDS - started)) s."
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
