#!/usr/bin/env bash
# Reads what the companion writes in its other formats with the tools people open them with:
# GPX and KML are well-formed XML that gpsbabel reads back point for point, the GPX valid
# against the GPX 1.1 schema with Garmin's track-point extension (their rules kept beside this
# script: no download), its speeds and courses those of the CSV; the KML read by the
# fastkml library, a line beside each track; the CSV parses with Python's csv module into a
# row per record that agrees with the TNC2 lines and the GPX.
# Usage: formats_check.sh LOGPELLMARK_CLI MAKE_LOG
set -euo pipefail
cli=$1
make_log=$2
schemas=$(cd "$(dirname "$0")/schemas" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A synthetic log with every report kind, Mic-E and NMEA among them, some of them unreadable;
# every position report is taken, those with a time stamp too.
"$make_log" --seed 11 4 day.txt
search='DL*,G*,*-9'

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# run FORMAT OUTPUT: the summary line's record and position counts, as "RECORDS POSITIONS".
run() {
    local summary
    summary=$("$cli" -s "$search" -k positions -f "$1" -o "$2" day.txt 2>&1 >/dev/null)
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
words = {'!': 'position', '=': 'position-messaging', '/': 'position-timestamped',
         '@': 'position-timestamped-messaging', '$': 'nmea', '_': 'weather', '`': 'mic-e',
         "'": 'mic-e'}
placed = 0
for row, packet in zip(rows, packets):
    assert len(row) == 12, row
    time, station, destination, route, kind, lat, lon = row[:7]
    source, rest = packet.split(b'>', 1)
    assert station.encode('latin-1', 'replace') == source or station.encode() == source, (row, packet)
    assert words[rest.split(b':', 1)[1][:1].decode('latin-1')] == kind, (row, packet)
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
    # The points with a time: a KML placemark's line holds its track's points again, untimed.
    read_back=$(gpsbabel -t -i "$format" -f "day.$format" -o unicsv,utc=0 -F - |
        python3 -c 'import csv, sys; print(sum(1 for r in csv.DictReader(sys.stdin) if r.get("Date")))')
    [ "$read_back" -eq "$positions" ] ||
        fail "$format: gpsbabel read $read_back points back, $positions were written"
    echo "$format: well-formed; gpsbabel read back all $read_back points"
done

xmllint --nonet --noout --schema "$schemas/gpx11_with_tpx2.xsd" day.gpx 2>&1 | tail -n 1 |
    grep -qx 'day.gpx validates' || fail "gpx: not valid against GPX 1.1 with the extension"
# The speeds and courses in the extension are those of the CSV, point for point (the CSV's rows
# with a position, station by station). gpsbabel 1.8 reads no speed or course from the
# extension (only its temperature, heart rate and cadence): Python's XML parser reads them.
python3 - day.csv day.gpx <<'PYTHON'
import csv, sys
import xml.etree.ElementTree as ET
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    all_rows = list(csv.DictReader(f))
rows = [r for r in all_rows if r['latitude']]
ns = {'g': 'http://www.topografix.com/GPX/1/1',
      't': 'http://www.garmin.com/xmlschemas/TrackPointExtension/v2'}
points = ET.parse(sys.argv[2]).getroot().findall('g:trk/g:trkseg/g:trkpt', ns)
assert len(points) == len(rows), (len(points), len(rows))
# Tracks come in the order stations first appear, each in log order.
order = {}
for r in all_rows:
    order.setdefault(r['station'], [])
for r in rows:
    order[r['station']].append(r)
expected = [r for station in order.values() for r in station]
speeds = courses = comments = 0
for point, row in zip(points, expected):
    speed = point.find('g:extensions/t:TrackPointExtension/t:speed', ns)
    course = point.find('g:extensions/t:TrackPointExtension/t:course', ns)
    assert (speed is not None) == bool(row['speed_kmh']), (row, ET.tostring(point))
    assert (course is not None) == bool(row['course_deg']), (row, ET.tostring(point))
    if speed is not None:
        speeds += 1
        assert abs(float(speed.text) * 3.6 - float(row['speed_kmh'])) < 0.05, (row, speed.text)
    if course is not None:
        courses += 1
        assert abs(float(course.text) - float(row['course_deg']) % 360) < 0.05, (row, course.text)
    comment = point.find('g:cmt', ns)
    if comment is not None:
        comments += 1
assert speeds > 100 and courses > 100 and comments > 100, (speeds, courses, comments)
print(f'gpx: valid; {speeds} speeds and {courses} courses as in the csv; {comments} comments')
PYTHON

# fastkml, a KML library, reads a placemark per station with a track; each track of two
# points or more has a line of the same points beside it.
/usr/bin/python3 -W ignore - day.kml day.gpx <<'PYTHON'
import re, sys
from fastkml import kml
document = kml.KML()
with open(sys.argv[1], 'rb') as f:
    document.from_string(f.read())
folder = next(next(document.features()).features())
placemarks = list(folder.features())
with open(sys.argv[2], encoding='utf-8') as f:
    tracks = f.read().count('<trk>')
assert len(placemarks) == tracks, (len(placemarks), tracks)
text = open(sys.argv[1], encoding='utf-8').read()
lines = 0
for block in re.findall(r'<Placemark>.*?</Placemark>', text, re.S):
    coords = re.findall(r'<gx:coord>([^<]*)</gx:coord>', block)
    assert all(len(c.split()) == 3 for c in coords), block
    line = re.search(r'<LineString><coordinates>(.*?)</coordinates>', block, re.S)
    if len(coords) >= 2:
        lines += 1
        assert [c.split(',') for c in line.group(1).split()] == [c.split() for c in coords], block
    else:
        assert line is None, block
print(f'kml: fastkml read {len(placemarks)} placemarks; {lines} lines match their tracks')
PYTHON
echo "formats check passed"
