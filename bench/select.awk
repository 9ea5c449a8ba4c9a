# The extract selection written in plain awk, as the benchmark's yardstick: it frames records,
# tests stations and report kinds and writes the extract exactly as logpellmark-cli does.
#
# Usage: LC_ALL=C awk -v search=PATTERNS -v out=EXTRACT -f select.awk LOG
# Exit status 0 at the end of the log, 1 at a malformed header line (as the real run fails).
# There is no start day: the benchmark does not use one.

BEGIN {
    # CR LF, a lone LF and a lone CR each end a line; the extract always uses CR LF.
    RS = "\r\n|\n|\r"
    ORS = "\r\n"
    if (out == "") out = "/dev/stdout"

    # The search box upper-cases what is typed; the pieces between commas are kept untrimmed.
    search = toupper(search)
    patternCount = split(search, piece, ",")
    if (patternCount == 0) {
        # split() gives nothing for an empty text, but the empty text is one (empty) pattern.
        patternCount = 1
        piece[1] = ""
    }
    for (i = 1; i <= patternCount; i++) {
        p = piece[i]
        len = length(p)
        if (len > 0 && substr(p, len) == "*") {
            kind[i] = "prefix"; text[i] = substr(p, 1, len - 1)
        } else if (len > 0 && substr(p, 1, 1) == "*") {
            kind[i] = "suffix"; text[i] = substr(p, 2)
        } else {
            kind[i] = "exact"; text[i] = p
        }
        textLength[i] = length(text[i])
    }
    reportKinds = "!=$_`'"
    copied = 0
    failed = 0
}

# The line after a header is its information line, whatever it holds.
expectInformation {
    expectInformation = 0
    first = substr($0, 1, 1)
    if (first == "" || !index(reportKinds, first)) next
    stationLength = length(station)
    for (i = 1; i <= patternCount; i++) {
        if (kind[i] == "prefix") {
            hit = substr(station, 1, textLength[i]) == text[i]
        } else if (kind[i] == "suffix") {
            hit = stationLength >= textLength[i] && \
                  substr(station, stationLength - textLength[i] + 1) == text[i]
        } else {
            hit = station == text[i]
        }
        if (hit) {
            if (copied == 0) print substr(header, 1, 16) "\376start" > out
            print header > out
            print $0 > out
            copied++
            break
        }
    }
    next
}

# Header test: not empty, no upper-case START, first character a digit.
$0 == "" || index($0, "START") { next }
{
    first = substr($0, 1, 1)
    if (first < "0" || first > "9") next
    arrow = index(substr($0, 28), ">")
    if (arrow < 2) {
        printf "select.awk: malformed header at line %d\n", NR > "/dev/stderr"
        failed = 1
        exit 1
    }
    station = substr($0, 28, arrow - 1)
    if (substr(station, arrow - 1) == "*") station = substr(station, 1, arrow - 2)
    header = $0
    expectInformation = 1
}

END {
    if (copied > 0) close(out)
    if (failed) exit 1
}
