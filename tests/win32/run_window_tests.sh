#!/usr/bin/env bash
# The Win32 window's tests under wine, run inside a private X server by scripts/test-windows.sh:
# the wiring tests (win32_window_test.exe), then the end-to-end runs of logpellmark.exe.
# Usage: run_window_tests.sh BUILD_FOLDER LINUX_CLI, with WINEPREFIX set and the prefix made.
# Prints "ok NAME" or "FAIL NAME" for each; exits 1 when any failed.
set -uo pipefail
build=$1 linuxCli=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/wine-display.sh"
wine_display_ready
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

status=0
log="$build/win32_window_test.log"
if timeout 300 wine "$build/bin/win32_window_test.exe" --gtest_brief=1 >"$log" 2>&1; then
    echo "ok    window-wiring          $(grep -o '[0-9]* tests from' "$log" | head -n 1 | cut -d' ' -f1) tests passed"
else
    echo "FAIL  window-wiring          (see $log)"
    grep -E 'Failure|FAILED|Which is|Expected|Actual' "$log" | head -n 20 | sed 's/^/      /'
    status=1
fi
timeout 600 bash "$root/tests/win32/end_to_end.sh" "$build/bin" "$build/end-to-end" "$linuxCli" ||
    status=1
exit "$status"
