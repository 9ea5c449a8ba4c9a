#!/usr/bin/env bash
# Refreshes docs/window-windows.png, a picture of the Windows window program: cross-builds
# logpellmark.exe, starts it under wine on a virtual X display and photographs the window as
# wine draws it, frame and menu bar included.
#
# Usage: scripts/screenshot-windows.sh [OUTPUT.png]     (default: docs/window-windows.png)
# Uses the Windows build folder build-windows and a wine prefix of its own in it.
set -euo pipefail

# Runs on the virtual display: starts the program, waits for its window and photographs it.
photograph() {
    local program=$1 output=$2 window
    . "$(dirname "${BASH_SOURCE[0]}")/wine-display.sh"
    wine_display_ready
    (cd "$(dirname "$program")" && exec wine "$program") >/dev/null 2>&1 &
    local app=$!
    window=$({ timeout 120 xdotool search --sync --limit 1 --name '^Log Pellmark$' || true; } |
        head -n 1)
    if [[ -z $window ]]; then
        kill "$app" 2>/dev/null || true
        wineserver -k || true
        echo "screenshot: the window did not appear" >&2
        return 1
    fi
    sleep 1  # let it paint
    import -window "$window" "$output"
    kill "$app" 2>/dev/null || true
    wineserver -k || true
}

if [[ ${1:-} == --on-display ]]; then
    photograph "$2" "$3"
    exit
fi

readonly ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly BUILD="$ROOT/build-windows"
readonly OUTPUT="$(realpath -m "${1:-$ROOT/docs/window-windows.png}")"

. "$ROOT/scripts/packages.sh"
ensure_packages g++ cmake make mingw-w64 wine wine64 fonts-wine xvfb xauth xdotool imagemagick

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DLOGPELLMARK_WINDOW=OFF >/dev/null
cmake --build "$BUILD" -j2 --target logpellmark >/dev/null

export WINEPREFIX="$BUILD/wine-screenshot" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [[ ! -f $WINEPREFIX/system.reg ]]; then
    echo "screenshot: making a wine prefix in $WINEPREFIX (once)"
    mkdir -p "$WINEPREFIX"
    DISPLAY= wineboot --init >/dev/null 2>&1
    wineserver -w
fi
mkdir -p "$(dirname "$OUTPUT")"
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    "${BASH_SOURCE[0]}" --on-display "$BUILD/bin/logpellmark.exe" "$OUTPUT"
echo "screenshot: wrote $OUTPUT"
