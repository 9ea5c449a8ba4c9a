#!/usr/bin/env bash
# Reads what the companion writes in its other formats with the tools people open them with:
# GPX and KML are well-formed XML that gpsbabel reads back point for point, the CSV parses
# with Python's csv module into a row per record that agrees with the TNC2 lines and the GPX.
# Usage: formats_check.sh LOGPELLMARK_CLI MAKE_LOG
set -euo pipefail
cli=$1
make_log=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A synthetic log with every report kind, Mic-E and NMEA among them, some of them unreadable.
"$make_log" --seed 11 4 day.txt
search='DL*,G*,*-9'

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# run FORMAT OUTPUT: the summary line's record and position counts, as "RECORDS POSITIONS".
run() {
    local summary
    summary=$("$cli" -s "$search" -f "$1" -o "$2" day.txt 2>&1 >/dev/null)
    echo "$1: $summary" >&2
    sed -nE 's/^Copied ([0-9]+) records to .* \(([0-9]+) positions.*/\1 \2/p; s/^Copied ([0-9]+) records to [^(]*$/\1 -/p' <<<"$summary"
}

read -r records _ < <(run tnc2 day.tnc2)
[ "$records" -gt 1000 ] || fail "too few records chosen to check: $records"
[ "$(wc -l <day.tnc2)" -eq "$records" ] || fail "tnc2: $(wc -l <day.tnc2) lines for $records records"

read -r csvRecords positions < <(run csv day.csv)
[ "$csvRecords" -eq "$records" ] || fail "csv: $csvRecords records, tnc2 $records"
[ "$positions" -gt 100 ] || fail "too few positions decoded to check: $positions"
python3 - day.csv day.tnc2 "$records" "$positions" <<'PYTHON'
import csv, re, sys
path, tnc2, records, positions = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
with open(path, newline='', encoding='utf-8') as f:
    rows = list(csv.reader(f, strict=True))
header = 'time,station,destination,path,type,latitude,longitude,speed_kmh,course_deg,altitude_m,symbol,comment'
assert rows[0] == header.split(','), rows[0]
rows = rows[1:]
assert len(rows) == records, (len(rows), records)
with open(tnc2, 'rb') as f:
    packets = f.read().split(b'\r\n')[:-1]
placed = 0
for row, packet in zip(rows, packets):
    assert len(row) == 12, row
    time, station, destination, route, kind, lat, lon = row[:7]
    source, rest = packet.split(b'>', 1)
    assert station.encode('latin-1', 'replace') == source or station.encode() == source, (row, packet)
    assert rest.split(b':', 1)[1][:1].decode('latin-1') == kind, (row, packet)
    assert re.fullmatch(r'\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ', time), time
    if lat:
        placed += 1
        assert re.fullmatch(r'-?\d+\.\d{6}', lat) and re.fullmatch(r'-?\d+\.\d{6}', lon), row
        assert -90 <= float(lat) <= 90 and -180 <= float(lon) <= 180, row
    else:
        assert lon == '', row
assert placed == positions, (placed, positions)
print(f'csv: {len(rows)} rows, {placed} with a position, all parsed')
PYTHON

for format in gpx kml; do
    read -r count points < <(run "$format" "day.$format")
    [ "$count" -eq "$records" ] || fail "$format: $count records, tnc2 $records"
    [ "$points" -eq "$positions" ] || fail "$format: $points positions, csv $positions"
    xmllint --noout "day.$format" || fail "$format: not well-formed"
    read_back=$(gpsbabel -t -i "$format" -f "day.$format" -o unicsv -F - | tail -n +2 | wc -l)
    [ "$read_back" -eq "$positions" ] ||
        fail "$format: gpsbabel read $read_back points back, $positions were written"
    echo "$format: well-formed; gpsbabel read back all $read_back points"
done
echo "formats check passed"
