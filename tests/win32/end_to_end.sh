#!/usr/bin/env bash
# End-to-end runs of the real logpellmark.exe under wine, typed and clicked with xdotool: an
# extract through the real file dialog, compared byte for byte with the Linux companion's, the
# impossible start day (31 February) with its two message boxes, Select Start ticked with the day
# empty, the question before a file that is no earlier extract is replaced, a GPX made from the
# Extract menu compared with the Windows companion's, a log dropped on the window as a file
# manager drops it (by XDND, which wine hands the window as WM_DROPFILES), and F1 and About.
# Usage: end_to_end.sh BIN_FOLDER WORK_FOLDER LINUX_CLI. Needs DISPLAY (a private X server)
# and WINEPREFIX set, with wine's windows unmanaged. Prints "ok NAME" or "FAIL NAME: why" for
# each run and exits 1 when any failed; a failed run leaves a picture of the screen in
# WORK_FOLDER and closes what it left open, so that the runs after it report on their own.
# Every step waits for the window, box or caption it needs rather than for a fixed time: the
# first wine session of a new prefix is slow, its first file dialog above all.
set -euo pipefail
bin=$1 work=$2 linuxCli=$3
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
rm -rf "$work"
mkdir -p "$work/run" "$work/feb" "$work/linux"

# header STAMP STATION: a UI-View header line with the station at column 28.
header() { printf '%-27s%s>APU25N,WIDE2-2,qAR,DB0ABC:' "$1 Port 1:" "$2"; }
{
    printf '%s\r\n!5130.00N/00700.00E-\xE4\r\n' "$(header 45123.5123456789 'DL1ABC-9*')"
    printf '%s\r\n=5130.00N\x1A\r\n' "$(header 45124.2500000000 G4XYZ)"
    printf '%s\r\n`mic-e \xFE\r\n' "$(header 45126.7500000000 DL1ABC)"
    printf '%s\r\n>status\r\n' "$(header 45127.1000000000 DL1XYZ)"
} >"$work/run/day.txt"
cp "$work/run/day.txt" "$work/feb/day.txt"
cp "$work/run/day.txt" "$work/linux/day.txt"

failed=0
program=""
# fail NAME WHY: reports a failed run, with a picture of the screen beside the logs when
# ImageMagick is there to take it, then closes the boxes and dialogs the run left open.
fail() {
    echo "FAIL  $1: $2"
    if command -v import >/dev/null; then
        import -window root "$work/$1.png" 2>/dev/null && echo "      the screen then: $work/$1.png"
    fi
    failed=1
    if [ -n "${window:-}" ] && kill -0 "$program" 2>/dev/null; then
        close_boxes || echo "      a box or dialog is still open: $(boxes | head -n 1 | xargs -r xdotool getwindowname 2>/dev/null)"
    fi
}
finish() {
    if [ -n "$program" ] && kill -0 "$program" 2>/dev/null; then kill "$program" || true; fi
}
trap finish EXIT

# windows_titled TITLE [OPTION...]: the ids of the windows whose whole title matches TITLE (a
# regular expression), other than the program's own, one a line; OPTIONs go to xdotool search
# (--onlyvisible: the shown ones). Fails when no search gets through. xdotool ends at an X error
# when a window it reads goes away meanwhile, as wine's do whenever a dialog or box closes: the
# answer of such a search, empty or not, is no answer, and it is asked again.
windows_titled() {
    local title=$1 attempt found
    shift
    for attempt in $(seq 1 20); do
        if found=$(xdotool search "$@" --name "^$title\$" 2>"$work/search.err") ||
            [ ! -s "$work/search.err" ]; then
            grep -vx "${window:-}" <<<"$found" || true
            return 0
        fi
        sleep 0.1
    done
    echo "      xdotool could not look through the windows: $(head -n 1 "$work/search.err")" >&2
    return 1
}
# wait_window TITLE [SECONDS]: the id of the first shown window titled TITLE, other than the
# program's own, once it is there; nothing when none came within SECONDS (30).
wait_window() {
    local deadline=$((SECONDS + ${2:-30})) found
    while :; do
        found=$(windows_titled "$1" --onlyvisible | head -n 1) || found=""
        if [ -n "$found" ] || [ "$SECONDS" -ge "$deadline" ]; then
            printf '%s' "$found"
            return 0
        fi
        sleep 0.2
    done
}
# no_window TITLE [SECONDS]: waits until no window is titled TITLE (the program's own aside),
# shown or not; says no when one still is after SECONDS (0: looks once).
no_window() {
    local deadline=$((SECONDS + ${2:-0})) found
    while :; do
        if found=$(windows_titled "$1") && [ -z "$found" ]; then return 0; fi
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}
# wait_caption TEXT [SECONDS]: waits until the program's window is titled TEXT, and says no
# when it is not after SECONDS (30).
wait_caption() {
    local deadline=$((SECONDS + ${2:-30}))
    until [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}
# boxes: the shown windows with a title, other than the program's own: its boxes and dialogs,
# the help viewer.
boxes() { windows_titled '.+' --onlyvisible; }
# close_boxes: closes every box and dialog that is open, each with the first key that does:
# Escape (a dialog, a box with OK), Alt+F4 (the viewer), N (No to a question); done when none is
# left and none follows within a second (the second of two boxes). Says no when one stays.
close_boxes() {
    local round box key
    for round in 1 2 3 4 5 6; do
        box=$(boxes | head -n 1) || continue
        if [ -z "$box" ]; then
            sleep 1
            box=$(boxes | head -n 1) || continue
            [ -n "$box" ] || return 0
        fi
        for key in Escape alt+F4 n; do
            focus_on "$box" && xdotool key "$key"
            sleep 0.5
            xwininfo -id "$box" 2>/dev/null | grep -q IsViewable || break
        done
    done
    [ -z "$(boxes)" ]
}
# focus_on WINDOW: gives it the keyboard, and says no when it does not take it.
focus_on() {
    local attempt
    for attempt in 1 2 3 4 5; do
        timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null || true
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.5
    done
    return 1
}
# click_at WINDOW X Y: a click at a point of the window's client area, in pixels.
click_at() {
    xdotool mousemove --window "$1" $((clientLeft + $2)) $((clientTop + $3)) click 1
    sleep 0.3
}

(cd "$work" && exec wine "$bin/logpellmark.exe") >"$work/program.log" 2>&1 &
program=$!
# wine's first window of a session takes a while.
window=$(wait_window 'Log Pellmark' 120)
if [ -z "$window" ]; then
    fail window-opens "no window titled \"Log Pellmark\" within 2 minutes"
    exit 1
fi
# The client area (402 × 135 pixels at 96 dots per inch) lies in the window's bottom middle,
# below the caption and menu bar, which wine draws into the same X window.
eval "$(xdotool getwindowgeometry --shell "$window")"
clientLeft=$(((WIDTH - 402) / 2))
clientTop=$((HEIGHT - 135 - clientLeft))

# --- An extract through the real dialog ------------------------------------------------------
run_extract() {
    focus_on "$window" || { fail extract-run "the window does not take the focus"; return; }
    click_at "$window" 60 25  # the search box
    xdotool type --delay 30 'dl1*'
    # Tab to Open, which the first key enabled, and press it.
    xdotool key --delay 100 Tab space
    local dialog
    dialog=$(wait_window Open 30)
    [ -n "$dialog" ] || { fail extract-run "no file dialog"; return; }
    focus_on "$dialog" || { fail extract-run "the dialog does not take the focus"; return; }
    xdotool type --delay 20 "$(winepath -w "$work/run/day.txt" 2>/dev/null | tr -d '\r')"
    xdotool key Return
    wait_caption ' day.txt' 60 ||
        { fail extract-run "the caption never became \" day.txt\""; return; }
    (cd "$work/linux" && "$linuxCli" -q -s 'DL1*' -n Select day.txt)
    if ! cmp -s "$work/run/Select.txt" "$work/linux/Select.txt"; then
        fail extract-run "the extract differs from the Linux companion's"
        return
    fi
    echo "ok    extract-run            identical to the Linux companion's ($(stat -c %s "$work/run/Select.txt") bytes)"
}

# --- 31 February: both boxes, no extract -------------------------------------------------
impossible_date() {
    focus_on "$window" || { fail impossible-date "the window does not take the focus"; return; }
    click_at "$window" 370 62  # Select Start, in its frame
    click_at "$window" 245 26  # the day box's text
    xdotool type --delay 30 31
    click_at "$window" 301 26
    xdotool type --delay 30 02
    click_at "$window" 357 26
    xdotool type --delay 30 2001
    # Enter in the search box: Open follows the dates chosen.
    click_at "$window" 60 25
    xdotool key Return
    click_at "$window" 32 109  # Open
    local dialog box
    dialog=$(wait_window Open 30)
    [ -n "$dialog" ] || { fail impossible-date "no file dialog"; return; }
    focus_on "$dialog" || { fail impossible-date "the dialog does not take the focus"; return; }
    xdotool type --delay 20 "$(winepath -w "$work/feb/day.txt" 2>/dev/null | tr -d '\r')"
    xdotool key Return
    for title in Error 'Log Pellmark'; do
        box=$(wait_window "$title" 30)
        [ -n "$box" ] || { fail impossible-date "no box titled \"$title\""; return; }
        focus_on "$box" || { fail impossible-date "the box \"$title\" does not take the focus"; return; }
        xdotool key Return
        # Closed before the next is looked for: the second box may have the same title.
        no_window "$title" 10 || { fail impossible-date "the box \"$title\" stayed open"; return; }
    done
    [ ! -e "$work/feb/Select.txt" ] || { fail impossible-date "an extract was written"; return; }
    wait_caption 'Zavezir - Processing day.txt' 10 ||
        { fail impossible-date "the caption is not \"Zavezir - Processing day.txt\""; return; }
    echo "ok    impossible-date        boxes \"Error\" and \"Log Pellmark\", no extract"
}

# --- Select Start ticked, the day box empty: a word, and no dialog --------------------------------
ticked_empty_date() {
    focus_on "$window" || { fail ticked-empty-date "the window does not take the focus"; return; }
    # The switch is still ticked with 31 February: the day box is emptied.
    click_at "$window" 245 26
    xdotool key End shift+Home BackSpace
    click_at "$window" 32 109  # Open
    local box
    box=$(wait_window 'Log Pellmark' 30)
    [ -n "$box" ] || { fail ticked-empty-date "no box titled \"Log Pellmark\""; return; }
    no_window Open || { fail ticked-empty-date "the file dialog opened"; return; }
    focus_on "$box" || { fail ticked-empty-date "the box does not take the focus"; return; }
    xdotool key Return
    no_window 'Log Pellmark' 10 || { fail ticked-empty-date "the box stayed open"; return; }
    focus_on "$window" || { fail ticked-empty-date "the window does not take the focus back"; return; }
    click_at "$window" 370 62  # Select Start cleared for the runs that follow
    echo "ok    ticked-empty-date      a box asked for the start day; no dialog, no run"
}

# open_log FOLDER: presses Open and chooses FOLDER/day.txt in the real dialog.
open_log() {
    focus_on "$window" || return 1
    click_at "$window" 32 109
    local dialog
    dialog=$(wait_window Open 30)
    [ -n "$dialog" ] && focus_on "$dialog" || return 1
    xdotool type --delay 20 "$(winepath -w "$1/day.txt" 2>/dev/null | tr -d '\r')"
    xdotool key Return
}

# --- A file that is no earlier extract: No keeps it, Yes replaces it; an extract needs no question
replace_question() {
    local run="$work/run" box
    printf 'another day\r\n' >"$run/Other.txt"
    (cd "$work/linux" && "$linuxCli" -q -s 'DL1*' -n Other day.txt)
    focus_on "$window" || { fail replace-question "the window does not take the focus"; return; }
    click_at "$window" 200 81  # the name box
    xdotool key End shift+Home BackSpace
    xdotool type --delay 30 Other
    for answer in n y; do
        open_log "$run" || { fail replace-question "no file dialog"; return; }
        box=$(wait_window 'Log Pellmark' 60)
        [ -n "$box" ] || { fail replace-question "no question before replacing Other.txt"; return; }
        focus_on "$box" || { fail replace-question "the question does not take the focus"; return; }
        [ "$(cat "$run/Other.txt")" = $'another day\r' ] ||
            { fail replace-question "Other.txt changed before the answer"; return; }
        xdotool key "$answer"
        wait_caption ' day.txt' 60 ||
            { fail replace-question "the caption never became \" day.txt\""; return; }
    done
    cmp -s "$run/Other.txt" "$work/linux/Other.txt" ||
        { fail replace-question "Yes did not replace Other.txt with the extract"; return; }
    # After No the file was kept: asked twice, and only Yes replaced it (checked above), so an
    # earlier extract, made to differ, is replaced next without a question.
    printf '45000.0000000000\xFEstart\r\nold\r\n' >"$run/Other.txt"
    open_log "$run" || { fail replace-question "no file dialog"; return; }
    for _ in $(seq 1 120); do cmp -s "$run/Other.txt" "$work/linux/Other.txt" && break; sleep 0.25; done
    no_window 'Log Pellmark' ||
        { fail replace-question "a question before replacing an earlier extract"; return; }
    cmp -s "$run/Other.txt" "$work/linux/Other.txt" ||
        { fail replace-question "the earlier extract was not replaced"; return; }
    # The file is written as the run goes: its caption says when it is over.
    wait_caption ' day.txt' 30 ||
        { fail replace-question "the caption never became \" day.txt\""; return; }
    echo "ok    replace-question       No kept Other.txt, Yes replaced it; an earlier extract replaced unasked"
}

# --- The Extract menu's GPX: the Windows companion's -f gpx -k positions --time-zone local --
gpx_from_menu() {
    local run="$work/run"
    focus_on "$window" || { fail gpx-menu "the window does not take the focus"; return; }
    # Alt+E opens the Extract menu, G its GPX item.
    xdotool key alt+e
    sleep 0.5
    xdotool key g
    sleep 0.5
    open_log "$run" || { fail gpx-menu "no file dialog"; return; }
    # The caption was " day.txt" before the run too: the file shows that it began.
    for _ in $(seq 1 120); do [ -s "$run/Other.gpx" ] && break; sleep 0.25; done
    wait_caption ' day.txt' 30 || { fail gpx-menu "the run did not end"; return; }
    (cd "$run" && wine "$bin/logpellmark-cli.exe" -q -s 'DL1*' -f gpx -k positions --time-zone local \
        -o companion.gpx day.txt) >/dev/null 2>&1
    [ -s "$run/companion.gpx" ] || { fail gpx-menu "the companion wrote no GPX"; return; }
    cmp -s "$run/Other.gpx" "$run/companion.gpx" ||
        { fail gpx-menu "Other.gpx differs from logpellmark-cli.exe -f gpx -k positions --time-zone local"; return; }
    # Back to the UI-View extract.
    focus_on "$window" && { xdotool key alt+e; sleep 0.5; xdotool key u; }
    echo "ok    gpx-menu               Other.gpx identical to the Windows companion's ($(stat -c %s "$run/Other.gpx") bytes)"
}

# --- A log dropped on the window: Open's run on it, as if chosen; nothing while Open is off ----
# drop_log FILE: drops FILE on the window's client area, as a drag from a file manager does.
drop_log() {
    /usr/bin/python3 "$here/drop_file.py" "$window" $((clientLeft + 100)) $((clientTop + 60)) "$1"
}
dropped_log() {
    local drop="$work/drop"
    mkdir -p "$drop"
    cp "$work/linux/day.txt" "$drop/day.txt"
    focus_on "$window" || { fail dropped-log "the window does not take the focus"; return; }
    click_at "$window" 200 81  # the name box, back to the default name
    xdotool key End shift+Home BackSpace
    xdotool type --delay 30 Select
    click_at "$window" 60 25  # the search box, emptied: Open is disabled
    xdotool key End shift+Home BackSpace
    drop_log "$drop/day.txt" || { fail dropped-log "the window refused the drop"; return; }
    sleep 2
    [ ! -e "$drop/Select.txt" ] || { fail dropped-log "a drop while Open was disabled ran"; return; }
    [ -z "$(xdotool search --name '^Open$' 2>/dev/null)" ] ||
        { fail dropped-log "a drop while Open was disabled opened the dialog"; return; }
    focus_on "$window" || { fail dropped-log "the window does not take the focus"; return; }
    click_at "$window" 60 25
    xdotool type --delay 30 'dl1*'
    drop_log "$drop/day.txt" || { fail dropped-log "the window refused the drop"; return; }
    for _ in $(seq 1 120); do cmp -s "$drop/Select.txt" "$work/linux/Select.txt" && break; sleep 0.25; done
    cmp -s "$drop/Select.txt" "$work/linux/Select.txt" ||
        { fail dropped-log "no extract beside the dropped log, or not the Linux companion's"; return; }
    [ -z "$(xdotool search --name '^Open$' 2>/dev/null)" ] ||
        { fail dropped-log "the drop opened the file dialog"; return; }
    echo "ok    dropped-log            nothing while Open was off; then the extract beside the dropped log"
}

# --- F1 and About ----------------------------------------------------------------------------
help_and_about() {
    focus_on "$window" || { fail help-about "the window does not take the focus"; return; }
    click_at "$window" 60 25  # the search box
    xdotool key F1
    local viewer box
    viewer=$(wait_window '.*help.*' 60)
    [ -n "$viewer" ] || { fail help-about "F1 started no viewer on help.txt"; return; }
    focus_on "$viewer" && xdotool key alt+F4
    focus_on "$window" || { fail help-about "the window does not take the focus back"; return; }
    # Alt+H opens the Help menu, A its About item.
    xdotool key alt+h
    sleep 0.5
    xdotool key a
    box=$(wait_window 'About Log Pellmark' 30)
    [ -n "$box" ] || { fail help-about "no box titled \"About Log Pellmark\""; return; }
    focus_on "$box" || { fail help-about "the About box does not take the focus"; return; }
    xdotool key Return
    no_window 'About Log Pellmark' 10 || { fail help-about "the About box stayed open"; return; }
    echo "ok    help-about             F1 opened the help text; About showed its box"
}

run_extract
impossible_date
ticked_empty_date
replace_question
gpx_from_menu
dropped_log
help_and_about

# Exit ends the program.
focus_on "$window" && click_at "$window" 368 109
for _ in $(seq 1 40); do kill -0 "$program" 2>/dev/null || break; sleep 0.25; done
if kill -0 "$program" 2>/dev/null; then
    fail exit "the program is still running after Exit"
else
    echo "ok    exit                   the program ended"
fi
exit "$failed"
