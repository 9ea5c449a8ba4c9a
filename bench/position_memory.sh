#!/usr/bin/env bash
# Measures what a position held for -f gpx and -f kml (and a station counted by --stats) costs
# in peak memory, with many stations and with few: two logs of the same number of positions, one
# station each or a handful in all, and prints the peak resident memory of each run above the
# plain extract's, per position.
# Usage: bench/position_memory.sh [BIN_DIR] [POSITIONS]   (default build/bin, 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/bin}
positions=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# make STATIONS FILE: POSITIONS records with a plain position, speed, course and a comment each
# station repeats; STATIONS 0 gives every record a station of its own.
make() {
    awk -v n="$positions" -v stations="$1" 'BEGIN {
        for (i = 0; i < n; i++) {
            s = stations == 0 ? i : i % stations
            # The station from column 28, as UI-View writes it.
            printf "%-27sS%06d>APRS,WIDE2-2:\r\n", sprintf("%.10f Port 1:", 45123 + i / n), s
            printf "!%02d%05.2fN/%03d%05.2fE>%03d/%03dMobile %d\r\n", 40 + s % 20, (i % 6000) / 100,
                s % 30, (i % 5900) / 100, 1 + i % 359, i % 120, s % 50
        }
    }' >"$2"
}
peak() {
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
}
for stations in 0 10; do
    log="$work/s$stations.txt"
    make "$stations" "$log"
    base=$(peak "$bin/logpellmark-cli" -s 'S*' -q -o "$work/out.txt" "$log")
    # --stats holds a line per station too, and writes its table after the run.
    for run in "-f gpx" "-f kml" "--stats"; do
        # shellcheck disable=SC2086 # the run's options, split as written
        kib=$(peak "$bin/logpellmark-cli" -s 'S*' -q $run -o "$work/out" "$log")
        label=$([ "$stations" = 0 ] && echo "$positions stations" || echo "$stations stations")
        awk -v f="$kib" -v b="$base" -v p="$positions" -v what="$run, $label" \
            'BEGIN { printf "%-28s peak %7.1f MiB, %6.1f B for each of %d positions\n",
                     what, f / 1024, (f - b) * 1024 / p, p }'
    done
done
