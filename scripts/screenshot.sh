#!/usr/bin/env bash
# Refreshes docs/window.png, the README's picture of the window: builds the program, starts it
# on a virtual X display with a plain window manager, and photographs the window with its frame.
#
# Usage: scripts/screenshot.sh [OUTPUT.png]     (default: docs/window.png)
# Environment: SCREENSHOT_BUILD_DIR (default build-screenshot in the project).
set -euo pipefail

# Runs on the virtual display: waits for the window, photographs the screen, and keeps the
# framed window (the display around it is plain black).
photograph() {
    local program=$1 output=$2 i
    openbox >/dev/null 2>&1 &
    local wm=$!
    sleep 1
    "$program" >/dev/null 2>&1 &
    local app=$!
    for ((i = 0; i < 50; ++i)); do
        xwininfo -name "Log Pellmark" >/dev/null 2>&1 && break
        sleep 0.2
    done
    if ((i == 50)); then
        kill "$app" "$wm" 2>/dev/null || true
        echo "screenshot: the window did not appear" >&2
        return 1
    fi
    sleep 1  # let it paint
    import -window root "$output.screen.png"
    kill "$app" "$wm" 2>/dev/null || true
    convert "$output.screen.png" -trim +repage "$output"
    rm -f "$output.screen.png"
}

if [[ ${1:-} == --on-display ]]; then
    photograph "$2" "$3"
    exit
fi

readonly ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly BUILD="${SCREENSHOT_BUILD_DIR:-$ROOT/build-screenshot}"
readonly OUTPUT="$(realpath -m "${1:-$ROOT/docs/window.png}")"

# What the picture needs beyond the build: a virtual display, a window manager for the title
# bar, the X tools that find the window, the camera, and a close match for the design's face.
. "$ROOT/scripts/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}" xvfb xauth openbox x11-utils imagemagick fonts-liberation

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DLOGPELLMARK_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target logpellmark >/dev/null

mkdir -p "$(dirname "$OUTPUT")"
xvfb-run -a -s "-screen 0 1024x768x24" "${BASH_SOURCE[0]}" --on-display "$BUILD/bin/logpellmark" "$OUTPUT"
echo "screenshot: wrote $OUTPUT"
