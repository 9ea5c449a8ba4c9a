#!/usr/bin/env bash
# The Win32 window's tests under wine, run inside a private X server by scripts/test-windows.sh:
# the wiring tests (win32_window_test.exe) at two screen resolutions, then the end-to-end runs
# of logpellmark.exe.
# Usage: run_window_tests.sh BUILD_FOLDER LINUX_CLI, with WINEPREFIX set and the prefix made.
# Prints "ok NAME" or "FAIL NAME" for each; exits 1 when any failed.
set -uo pipefail
build=$1 linuxCli=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/wine-display.sh"
wine_display_ready
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

status=0
# wiring NAME DPI: the wiring tests with the screen at DPI dots per inch.
wiring() {
    local name=$1 dpi=$2 log="$build/$1.log"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >/dev/null 2>&1
    # The resolution is read when wine starts.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -p
    if LOGPELLMARK_EXPECT_DPI=$dpi timeout 300 wine "$build/bin/win32_window_test.exe" \
        --gtest_brief=1 >"$log" 2>&1; then
        printf 'ok    %-22s %s tests passed at %s dpi\n' "$name" \
            "$(grep -o '[0-9]* tests from' "$log" | head -n 1 | cut -d' ' -f1)" "$dpi"
    else
        printf 'FAIL  %-22s at %s dpi (see %s)\n' "$name" "$dpi" "$log"
        grep -E 'Failure|FAILED|Which is|Expected|Actual' "$log" | head -n 20 | sed 's/^/      /'
        status=1
    fi
}
# At one and a half times the usual resolution too: every place and font follows it.
wiring window-wiring-144dpi 144
wiring window-wiring 96
# Text crossing the Windows edge under the Cyrillic ANSI code page 1251 as well (the runs above
# have 1252): wine takes its code page from the Unix locale, built here into the build folder so
# that nothing of the machine's changes.
localeFolder="$build/locale"
if [ ! -d "$localeFolder/ru_RU.UTF-8" ]; then
    mkdir -p "$localeFolder"
    localedef -i ru_RU -f UTF-8 "$localeFolder/ru_RU.UTF-8"
fi
wineserver -k >/dev/null 2>&1 || true
codePageLog="$build/window-code-page-1251.log"
if LOCPATH=$localeFolder LC_ALL=ru_RU.UTF-8 LOGPELLMARK_EXPECT_ACP=1251 timeout 300 \
    wine "$build/bin/win32_window_test.exe" --gtest_filter='*CodePage*' --gtest_brief=1 \
    >"$codePageLog" 2>&1; then
    printf 'ok    %-22s a Cyrillic extract name and a failure in J%s\n' window-code-page-1251 \
        "$(printf '\xc3\xbc')rgen"
else
    printf 'FAIL  %-22s (see %s)\n' window-code-page-1251 "$codePageLog"
    grep -aE 'Failure|Which is|Expected|Actual' "$codePageLog" | head -n 20 | sed 's/^/      /'
    status=1
fi
wineserver -k >/dev/null 2>&1 || true
wineserver -p
# One pass, counted as it goes: its steps wait for the windows and states they need, and a
# failed step closes what it left open, so that each report is the program's own.
timeout 600 bash "$root/tests/win32/end_to_end.sh" "$build/bin" "$build/end-to-end" \
    "$linuxCli" || status=1
exit "$status"
