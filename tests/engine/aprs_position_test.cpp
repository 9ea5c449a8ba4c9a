// Positions, motion and altitude read from the report kinds the extract keeps, and the reports
// that must be refused rather than guessed at.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aprs_position.h"

namespace logpellmark {
namespace {

using Kind = AprsReport::Kind;

// Rows write the speed as the knots the report carries times this factor, so the literal can be
// compared with the report's own text: 36 * kKnot is 66.672 km/h for an extension of "088/036".
constexpr double kKnot = 1.852;   // km/h
// Comment and compressed altitudes are sent in feet, so 1234 * kFoot expects 376.1232 m. Mic-E and
// GGA altitudes are sent in metres, and their rows give the number without this factor.
constexpr double kFoot = 0.3048;  // m

// Decimal degrees from whole degrees and minutes: Dm(49, 3.50) is 49 + 3.5 / 60 = 49.058333. Both
// arguments must be non-negative, and south or west is written as a minus before the call. -Dm(72,
// 1.75) is -72.029167, whereas Dm(-72, 1.75) would move the minutes towards zero and give
// -71.970833.
constexpr double Dm(double degrees, double minutes) { return degrees + minutes / 60.0; }

// Exact to the hundredth of a minute for the text formats; a step of base 91 for compressed.
constexpr double kExact = 1e-9;
// Four base 91 digits cut latitude into steps of 1/380926 degree and longitude into steps of
// 1/190463, about 2.6e-6 and 5.3e-6 degrees. This bound is therefore just under two steps of
// longitude: wide enough for a rounded sample, narrow enough to catch a wrong digit in any place
// but the last.
constexpr double kBase91 = 1e-5;

// One report and the whole result expected of it. A field a row leaves out is still checked,
// against its default, so an omitted speed means that the report must have none. Rows name their
// fields, and designated initialisers must follow the order of declaration, so moving a field here
// breaks the rows that use it.
struct PositionRow {
    const char* name;
    // Only Mic-E puts part of the position in the destination, so the rows of the other formats
    // keep this default.
    std::string destination = "APRS";
    // The complete information field, starting with the byte that tells the kind of report, such
    // as '!', '@', '`' or '$'. The decoded comment is a view into this string, so the row must
    // outlive the report decoded from it.
    std::string information;
    // Signed degrees, north positive. For an ambiguous position this is the centre of the area,
    // not the corner the remaining digits spell. It has no default: a row that omits it expects 0.
    double latitude;
    // Signed degrees, east positive, so the date line written as 18000.00W is -180 and not 180.
    double longitude;
    // No value and zero are different results: "360/000" must give a speed of 0, while "..." in
    // the speed's place must give none.
    std::optional<double> speedKmh = std::nullopt;
    // North is 360. A course sent as 000 means not known and is expected as no value, so 0 does
    // not appear as a course in the tables.
    std::optional<double> courseDeg = std::nullopt;
    std::optional<double> altitudeM = std::nullopt;
    // The zero byte is itself an expectation: NMEA sentences carry no symbol, and their rows rely
    // on both symbol fields staying at zero.
    char symbolTable = '\0';
    char symbolCode = '\0';
    // The text left once the position, and any extension or leading Mic-E altitude, has been taken
    // off. An altitude written as "/A=" and the "!DAO!" digits are read but stay in it.
    std::string comment = "";
    // Rows with a compressed position must raise this to kBase91, because their round numbers of
    // degrees need not fall on a base 91 step.
    double degreesTolerance = kExact;
    // One bound serves three units, so a row that loosens it must think in the unit of the value
    // it expects: 0.05 * kKnot for a speed, 1 * kFoot for an altitude. A course in the same row is
    // then compared just as loosely.
    double valueTolerance = 1e-9;  // speed, course and altitude
};

// Compares two optional values: both empty passes, one empty fails, and two numbers must agree
// within the tolerance. The text in what tells speed, course and altitude apart in a failure,
// since the row's name is the same for all three.
void ExpectNear(const char* what, const std::optional<double>& seen,
                const std::optional<double>& expected, double tolerance) {
    // A fatal assertion returns from this helper only, so the caller goes on to the row's other
    // fields. The return also keeps the lines below from reading an empty value.
    ASSERT_EQ(seen.has_value(), expected.has_value()) << what;
    // Past the assertion above, a value in expected means there is one in seen too, so testing one
    // of them is enough for both to be read.
    if (expected) {
        EXPECT_NEAR(*seen, *expected, tolerance) << what;
    }
}

// The comment is the end of the information, as a view into it.
void ExpectCommentInside(const AprsReport& report, std::string_view information,
                         const std::string& expected) {
    // Compares the characters only. A copy of the text held elsewhere would pass here, which is
    // why the next check is needed.
    EXPECT_EQ(report.comment, expected);
    // EXPECT_EQ compares char pointers as addresses, so this holds only if the view ends exactly
    // where the caller's buffer ends. An empty comment is held to it as well: a default view, with
    // its null pointer, would fail.
    EXPECT_EQ(report.comment.data() + report.comment.size(),
              information.data() + information.size());
}

// Decodes each row and compares every field of it, both those the row sets and those it leaves at
// their defaults. The rows are a temporary of the calling statement and live until this function
// returns, which keeps the views in each report valid.
void CheckPositions(const std::vector<PositionRow>& rows) {
    for (const PositionRow& row : rows) {
        // Adds the row's name to every failure in this pass of the loop, including those raised
        // inside the helpers. Without it a failure would give a line number shared by the whole
        // table.
        SCOPED_TRACE(row.name);
        const AprsReport report = DecodeAprsReport(row.destination, row.information);
        // Fatal, because the other fields have no meaning for a report of another kind. It leaves
        // the function, so the rows after a wrongly refused one are not run until that row passes.
        ASSERT_EQ(report.kind, Kind::Position) << row.information;
        // The comparison is signed, so a mixed-up hemisphere fails by twice the latitude instead
        // of passing on its size.
        EXPECT_NEAR(report.position.latitude, row.latitude, row.degreesTolerance);
        EXPECT_NEAR(report.position.longitude, row.longitude, row.degreesTolerance);
        ExpectNear("speed", report.speedKmh, row.speedKmh, row.valueTolerance);
        ExpectNear("course", report.courseDeg, row.courseDeg, row.valueTolerance);
        ExpectNear("altitude", report.altitudeM, row.altitudeM, row.valueTolerance);
        // The table is the decoded one, not always the byte sent: a compressed report writes a
        // digit overlay as a letter from a to j, so 'c' must come out as '2'.
        EXPECT_EQ(report.symbolTable, row.symbolTable);
        EXPECT_EQ(report.symbolCode, row.symbolCode);
        // Must be given the row's own string, the same object that was decoded. Equal text in
        // another buffer would fail the check on addresses.
        ExpectCommentInside(report, row.information, row.comment);
    }
}

// A report that must give nothing. The rows are filled by position, so the order of these fields
// is part of every table of refusals, and the destination has to be written even where it plays no
// part.
struct RefusedRow {
    const char* name;
    std::string destination;
    // Built from a literal, so it would end at a zero byte. The rows that need a control byte use
    // other values, such as \x01 and \x7f.
    std::string information;
};

// Expects each row to be refused as a whole. A number that was read before the fault was found
// must not be left behind in the report, since a caller could take it for a real one.
void CheckUndecodable(const std::vector<RefusedRow>& rows) {
    for (const RefusedRow& row : rows) {
        SCOPED_TRACE(row.name);
        const AprsReport decoded = DecodeAprsReport(row.destination, row.information);
        // Not fatal, unlike the check of the kind in CheckPositions: nothing below depends on it,
        // so one row wrongly accepted does not hide the rows after it.
        EXPECT_EQ(decoded.kind, Kind::Undecodable) << row.information;
        // The optionals are tested for having a value, not for being non-zero, so a speed of 0
        // left in a refused report fails too.
        EXPECT_FALSE(decoded.speedKmh || decoded.courseDeg || decoded.altitudeM);
        // Only emptiness is asked for. A refused report's comment need not point into the
        // information, as that of a decoded one must.
        EXPECT_TRUE(decoded.comment.empty());
    }
}

// The latitude sets the level of ambiguity and the longitude is cut to the same level. At level 3,
// "490 .  N" leaves minutes 0 to 10, with the centre at 5, and 07201.75W loses all but the tens of
// its minutes and becomes 72 degrees 5. At level 1 the longitude 01.75 becomes 01.7x, whose centre
// is 01.75 again, so that row shows the effect in its latitude only.
TEST(AprsPlainPosition, ReadsPositionsAmbiguityAndExtensions) {
    // An extension is the seven bytes after the symbol code, and each half is read for itself:
    // "088/ 12Fast" gives course 88, no speed, and the comment "Fast". The seven bytes go even
    // when a half is unreadable, so "366/   /A=001000" leaves "/A=001000". A slash in the fourth
    // place is not enough, as "Hi /123 bye" shows. With the symbol code '_' the same bytes are
    // wind and stay in the comment.
    CheckPositions({
        {.name = "reference example with comment",
         .information = "!4903.50N/07201.75W-Test 001234",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75),
         .symbolTable = '/', .symbolCode = '-', .comment = "Test 001234"},
        {.name = "with messaging, no comment",
         .information = "=4903.50N/07201.75W-",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75),
         .symbolTable = '/', .symbolCode = '-'},
        {.name = "south, east, overlay on the alternate table",
         .information = "!3352.12S\\15112.34E&",
         .latitude = -Dm(33, 52.12), .longitude = Dm(151, 12.34),
         .symbolTable = '\\', .symbolCode = '&'},
        {.name = "digit overlay",
         .information = "!4903.50N307201.75W#",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75),
         .symbolTable = '3', .symbolCode = '#'},
        {.name = "the poles and the date line",
         .information = "!9000.00S/18000.00W.",
         .latitude = -90, .longitude = -180, .symbolTable = '/', .symbolCode = '.'},
        // Ambiguity: the centre of the area the blanks leave, the longitude following the
        // latitude's level whether it writes its digits or not.
        {.name = "ambiguity 1: tenth of a minute",
         .information = "!4903.5 N/07201.75W-",
         .latitude = Dm(49, 3.55), .longitude = -Dm(72, 1.75),
         .symbolTable = '/', .symbolCode = '-'},
        {.name = "ambiguity 2: whole minute",
         .information = "!4903.  N/07201.75W-",
         .latitude = Dm(49, 3.5), .longitude = -Dm(72, 1.5),
         .symbolTable = '/', .symbolCode = '-'},
        {.name = "ambiguity 2 in both",
         .information = "!4903.  N/07201.  W-",
         .latitude = Dm(49, 3.5), .longitude = -Dm(72, 1.5),
         .symbolTable = '/', .symbolCode = '-'},
        {.name = "ambiguity 3: ten minutes",
         .information = "!490 .  N/07201.75W-",
         .latitude = Dm(49, 5), .longitude = -Dm(72, 5),
         .symbolTable = '/', .symbolCode = '-'},
        {.name = "ambiguity 4: one degree",
         .information = "!49  .  N/072  .  W-",
         .latitude = 49.5, .longitude = -72.5, .symbolTable = '/', .symbolCode = '-'},
        // Data extensions.
        {.name = "course and speed",
         .information = "=4903.50N/07201.75W>088/036Driving",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75),
         .speedKmh = 36 * kKnot, .courseDeg = 88,
         .symbolTable = '/', .symbolCode = '>', .comment = "Driving"},
        {.name = "course 000 is not known, 360 is north",
         .information = "!4903.50N/07201.75W>000/010",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75), .speedKmh = 10 * kKnot,
         .symbolTable = '/', .symbolCode = '>'},
        {.name = "course 360",
         .information = "!4903.50N/07201.75W>360/000",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75), .speedKmh = 0, .courseDeg = 360,
         .symbolTable = '/', .symbolCode = '>'},
        // A course or speed that cannot be read, or a course past 360, is none; the rest stays.
        {.name = "regression: course 366 dropped the whole position",
         .information = "!4903.50N/07201.75W>366/   /A=001000",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75), .altitudeM = 1000 * kFoot,
         .symbolTable = '/', .symbolCode = '>', .comment = "/A=001000"},
        {.name = "regression: course 361 dropped the position and the speed",
         .information = "=4903.50N/07201.75W>361/010",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75), .speedKmh = 10 * kKnot,
         .symbolTable = '/', .symbolCode = '>'},
        {.name = "regression: a course that is no number lost the speed",
         .information = "!4903.50N/07201.75W>1.5/578",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75), .speedKmh = 578 * kKnot,
         .symbolTable = '/', .symbolCode = '>'},
        {.name = "a speed that is no number: the course stays",
         .information = "!4903.50N/07201.75W>088/ 12Fast",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75), .courseDeg = 88,
         .symbolTable = '/', .symbolCode = '>', .comment = "Fast"},
        {.name = "text with a slash as its fourth byte is no extension",
         .information = "!4903.50N/07201.75W>Hi /123 bye",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75),
         .symbolTable = '/', .symbolCode = '>', .comment = "Hi /123 bye"},
        {.name = "dots for course and speed not known",
         .information = "!4903.50N/07201.75W>.../...Parked",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75),
         .symbolTable = '/', .symbolCode = '>', .comment = "Parked"},
        {.name = "PHG stays in the comment",
         .information = "!4903.50N/07201.75W#PHG5132Digi",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75),
         .symbolTable = '/', .symbolCode = '#', .comment = "PHG5132Digi"},
        {.name = "altitude anywhere in the comment",
         .information = "!4903.50N/07201.75W>088/036Hi /A=001234 there",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75),
         .speedKmh = 36 * kKnot, .courseDeg = 88, .altitudeM = 1234 * kFoot,
         .symbolTable = '/', .symbolCode = '>', .comment = "Hi /A=001234 there"},
        {.name = "altitude below sea level",
         .information = "=4903.50N/07201.75W-/A=-00012",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75), .altitudeM = -12 * kFoot,
         .symbolTable = '/', .symbolCode = '-', .comment = "/A=-00012"},
        {.name = "a malformed altitude is none, the next good one counts",
         .information = "=4903.50N/07201.75W-/A=12 /A=000100",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75), .altitudeM = 100 * kFoot,
         .symbolTable = '/', .symbolCode = '-', .comment = "/A=12 /A=000100"},
        {.name = "a weather station's wind is not its course and speed",
         .information = "!4903.50N/07201.75W_220/004g005t077",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75),
         .symbolTable = '/', .symbolCode = '_', .comment = "220/004g005t077"},
    });
}

// Each byte counts as its code less 33. Latitude "5L!!" is 20, 43, 0, 0, or 15427503, and 90 -
// 15427503 / 380926 is exactly 49.5. Longitude "<*e7" is 27, 9, 68, 22, or 20427156, and -180 +
// 20427156 / 190463 misses -72.75 by about 4e-6, hence the wider tolerance. The corners use
// "{{!!", or 68566680, which is exactly 180 degrees of latitude or 360 of longitude.
TEST(AprsCompressedPosition, ReadsPositionAndTheCsBytes) {
    // In "7P[" the course is 22 * 4 = 88 and the speed 1.08^47 - 1 = 36.23 knots. In "S]S" the
    // last byte names a GGA fix, so the first two are one number, 50 * 91 + 60 = 4610, and the
    // altitude is 1.002^4610, about 10004.5 feet. The tolerances of 0.05 knot and 1 foot cover the
    // rounding of the expected values. An unreadable byte here takes away only the values that
    // depend on it, never the position.
    CheckPositions({
        {.name = "reference example: course 88, 36.2 knots",
         .information = "=/5L!!<*e7>7P[",
         .latitude = 49.5, .longitude = -72.75, .speedKmh = 36.2 * kKnot, .courseDeg = 88,
         .symbolTable = '/', .symbolCode = '>', .degreesTolerance = kBase91,
         .valueTolerance = 0.05 * kKnot},
        {.name = "reference example: altitude 10004 feet from a GGA fix",
         .information = "=/5L!!<*e7OS]S",
         .latitude = 49.5, .longitude = -72.75, .altitudeM = 10004 * kFoot,
         .symbolTable = '/', .symbolCode = 'O', .degreesTolerance = kBase91,
         .valueTolerance = 1 * kFoot},
        {.name = "reference example: radio range, ignored",
         .information = "=/5L!!<*e7>{?!",
         .latitude = 49.5, .longitude = -72.75, .symbolTable = '/', .symbolCode = '>',
         .degreesTolerance = kBase91},
        {.name = "blank c: no course, speed or altitude; comment after T",
         .information = "!/5L!!<*e7>  [Hello /A=000050",
         .latitude = 49.5, .longitude = -72.75, .altitudeM = 50 * kFoot,
         .symbolTable = '/', .symbolCode = '>', .comment = "Hello /A=000050",
         .degreesTolerance = kBase91},
        {.name = "overlay a-j stands for a digit",
         .information = "=c5L!!<*e7#  [",
         .latitude = 49.5, .longitude = -72.75, .symbolTable = '2', .symbolCode = '#',
         .degreesTolerance = kBase91},
        {.name = "the south-west corner",
         .information = "!\\{{!!!!!!-  !",
         .latitude = -90, .longitude = -180, .symbolTable = '\\', .symbolCode = '-',
         .degreesTolerance = kBase91},
        {.name = "the north-east corner",
         .information = "!/!!!!{{!!-  !",
         .latitude = 90, .longitude = 180, .symbolTable = '/', .symbolCode = '-',
         .degreesTolerance = kBase91},
        {.name = "regression: course byte '!' is north (360), not unknown; speed s = '!' is 0",
         .information = "=/5L!!<*e7>!![",
         .latitude = 49.5, .longitude = -72.75, .speedKmh = 0, .courseDeg = 360,
         .symbolTable = '/', .symbolCode = '>', .degreesTolerance = kBase91},
        {.name = "the compressed altitude wins over one in the comment",
         .information = "=/5L!!<*e7OS]S/A=000050",
         .latitude = 49.5, .longitude = -72.75, .altitudeM = 10004 * kFoot,
         .symbolTable = '/', .symbolCode = 'O', .comment = "/A=000050",
         .degreesTolerance = kBase91, .valueTolerance = 1 * kFoot},
        // A byte of csT that cannot be read costs what it stands for only.
        {.name = "regression: a blank speed byte lost the position",
         .information = "!/5L!!<*e7>7 [",
         .latitude = 49.5, .longitude = -72.75, .courseDeg = 88,
         .symbolTable = '/', .symbolCode = '>', .degreesTolerance = kBase91},
        {.name = "a blank type byte names no GGA fix: course and speed",
         .information = "!/5L!!<*e7>7P ",
         .latitude = 49.5, .longitude = -72.75, .speedKmh = 36.2 * kKnot, .courseDeg = 88,
         .symbolTable = '/', .symbolCode = '>', .degreesTolerance = kBase91,
         .valueTolerance = 0.05 * kKnot},
        {.name = "s outside base 91: the course stays",
         .information = "=/5L!!<*e7>7~[",
         .latitude = 49.5, .longitude = -72.75, .courseDeg = 88,
         .symbolTable = '/', .symbolCode = '>', .degreesTolerance = kBase91},
        {.name = "c past the last course: neither course nor speed",
         .information = "=/5L!!<*e7>|P[",
         .latitude = 49.5, .longitude = -72.75, .symbolTable = '/', .symbolCode = '>',
         .degreesTolerance = kBase91},
        {.name = "a weather station's cs is wind",
         .information = "=/5L!!<*e7_7P[",
         .latitude = 49.5, .longitude = -72.75, .symbolTable = '/', .symbolCode = '_',
         .degreesTolerance = kBase91},
    });
}

// Destination letters P to Y are the digits 0 to 9, so S32U6T reads 332564. Information bytes
// count as their code less 28: '(' is 12 degrees, '_' is 67, or 7 minutes after taking off 60, and
// 'f' is 74 hundredths. For n, '"' and O, or 82, 6 and 51, speed is 820 + 0 - 800 = 20 knots and
// course is 600 + 51 - 400 = 251. Altitude is base 91 with 10000 m taken off: "4- is 8281 + 1729 +
// 12 = 10022, or 22 m.
TEST(AprsMicE, ReadsDestinationAndInformation) {
    // The reference's destination S32U6T: 33 25.64 N, no longitude offset, west. Its
    // information bytes give 12 07.74 (112 with the offset), 20 knots, course 251, a jeep.
    CheckPositions({
        {.name = "reference example",
         .destination = "S32U6T", .information = "`(_fn\"Oj/",
         .latitude = Dm(33, 25.64), .longitude = -Dm(12, 7.74),
         .speedKmh = 20 * kKnot, .courseDeg = 251, .symbolTable = '/', .symbolCode = 'j'},
        {.name = "longitude offset and SSID",
         .destination = "S32UVT-9", .information = "'(_fn\"Oj/Going home",
         .latitude = Dm(33, 25.64), .longitude = -Dm(112, 7.74),
         .speedKmh = 20 * kKnot, .courseDeg = 251, .symbolTable = '/', .symbolCode = 'j',
         .comment = "Going home"},
        {.name = "south, east; degrees 0-9 are bytes 118-127 with the offset",
         .destination = "3325V4", .information = "`v_fl v>/",
         .latitude = -Dm(33, 25.64), .longitude = Dm(0, 7.74), .speedKmh = 0, .courseDeg = 90,
         .symbolTable = '/', .symbolCode = '>'},
        {.name = "degrees 100-109 are bytes 108-117 with the offset",
         .destination = "3325V4", .information = "`q_fl v>/",
         .latitude = -Dm(33, 25.64), .longitude = Dm(105, 7.74), .speedKmh = 0, .courseDeg = 90,
         .symbolTable = '/', .symbolCode = '>'},
        {.name = "speed over 200 knots, course under 100",
         .destination = "S32U6T", .information = "`(_f2&Xj/",
         .latitude = Dm(33, 25.64), .longitude = -Dm(12, 7.74),
         .speedKmh = 221 * kKnot, .courseDeg = 60, .symbolTable = '/', .symbolCode = 'j'},
        {.name = "course hundreds 4 (400 added) and tens 0 make 0: not known",
         .destination = "S32U6T", .information = "`(_fl \x1cj/",
         .latitude = Dm(33, 25.64), .longitude = -Dm(12, 7.74), .speedKmh = 0,
         .symbolTable = '/', .symbolCode = 'j'},
        {.name = "custom message bits: A-J are digits too",
         .destination = "DCAU6T-15", .information = "`(_fn\"Oj/",
         .latitude = Dm(32, 5.64), .longitude = -Dm(12, 7.74),
         .speedKmh = 20 * kKnot, .courseDeg = 251, .symbolTable = '/', .symbolCode = 'j'},
        {.name = "altitude leading the status text",
         .destination = "S32U6T", .information = "`(_fn\"Oj/\"4-}Hello",
         .latitude = Dm(33, 25.64), .longitude = -Dm(12, 7.74),
         .speedKmh = 20 * kKnot, .courseDeg = 251, .altitudeM = 22,
         .symbolTable = '/', .symbolCode = 'j', .comment = "Hello"},
        {.name = "altitude after a TM-D700's type byte",
         .destination = "S32U6T", .information = "`(_fn\"Oj/]\"4-}=",
         .latitude = Dm(33, 25.64), .longitude = -Dm(12, 7.74),
         .speedKmh = 20 * kKnot, .courseDeg = 251, .altitudeM = 22,
         .symbolTable = '/', .symbolCode = 'j', .comment = "="},
        {.name = "a type byte without altitude stays in the comment",
         .destination = "S32U6T", .information = "`(_fn\"Oj/>Hi}",
         .latitude = Dm(33, 25.64), .longitude = -Dm(12, 7.74),
         .speedKmh = 20 * kKnot, .courseDeg = 251,
         .symbolTable = '/', .symbolCode = 'j', .comment = ">Hi}"},
        {.name = "regression: an altitude inside the status text was not read; it stays there",
         .destination = "S32U6T", .information = "`(_fn\"Oj/>Hi \"4-} there",
         .latitude = Dm(33, 25.64), .longitude = -Dm(12, 7.74),
         .speedKmh = 20 * kKnot, .courseDeg = 251, .altitudeM = 22,
         .symbolTable = '/', .symbolCode = 'j', .comment = ">Hi \"4-} there"},
        {.name = "the first altitude counts, a brace after other bytes is none",
         .destination = "S32U6T", .information = "`(_fn\"Oj/a |}\"4-}\"4.}",
         .latitude = Dm(33, 25.64), .longitude = -Dm(12, 7.74),
         .speedKmh = 20 * kKnot, .courseDeg = 251, .altitudeM = 22,
         .symbolTable = '/', .symbolCode = 'j', .comment = "a |}\"4-}\"4.}"},
        {.name = "regression: course 365 dropped the whole position",
         .destination = "S32U6T", .information = "`(_fn)]j/",
         .latitude = Dm(33, 25.64), .longitude = -Dm(12, 7.74), .speedKmh = 21 * kKnot,
         .symbolTable = '/', .symbolCode = 'j'},
        {.name = "course 370 is none too",
         .destination = "S32U6T", .information = "`(_fn\x1f" "bj/",
         .latitude = Dm(33, 25.64), .longitude = -Dm(12, 7.74), .speedKmh = 20 * kKnot,
         .symbolTable = '/', .symbolCode = 'j'},
        {.name = "ambiguity 2 (L, L): east, centre of the minute",
         .destination = "S32ULL", .information = "`(_fn\"Oj/",
         .latitude = Dm(33, 25.5), .longitude = Dm(12, 7.5),
         .speedKmh = 20 * kKnot, .courseDeg = 251, .symbolTable = '/', .symbolCode = 'j'},
        {.name = "ambiguity 4 (K, Z): a whole degree",
         .destination = "S3KZZZ", .information = "`(_fn\"Oj/",
         .latitude = 33.5, .longitude = -112.5,
         .speedKmh = 20 * kKnot, .courseDeg = 251, .symbolTable = '/', .symbolCode = 'j'},
    });
}

// The last two digits before the point, with the decimals, are minutes and the rest are degrees:
// 4807.038 is 48 + 7.038 / 60 = 48.1173, and 01131.000 is 11 + 31 / 60 = 11.516667. A missing
// checksum is accepted here, while a wrong one must be refused, so the two cases have to stay
// apart in the decoder.
TEST(AprsNmea, ReadsValidFixes) {
    // None of these rows sets a symbol or a comment, so each one also demands zero bytes for the
    // symbol and an empty comment placed at the sentence's end, after the checksum where there is
    // one. A sentence that names the wrong unit, such as an altitude in F, loses that value only.
    CheckPositions({
        {.name = "RMC with speed and course",
         .information = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
         .latitude = Dm(48, 7.038), .longitude = Dm(11, 31), .speedKmh = 22.4 * kKnot,
         .courseDeg = 84.4},
        {.name = "RMC from several systems, no course, mode A",
         .information = "$GNRMC,001031.00,A,4404.13993,N,12118.86023,W,0.146,,100117,,,A*7B",
         .latitude = Dm(44, 4.13993), .longitude = -Dm(121, 18.86023),
         .speedKmh = 0.146 * kKnot},
        {.name = "RMC without a checksum",
         .information = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W",
         .latitude = Dm(48, 7.038), .longitude = Dm(11, 31), .speedKmh = 22.4 * kKnot,
         .courseDeg = 84.4},
        {.name = "GGA with altitude",
         .information = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
         .latitude = Dm(48, 7.038), .longitude = Dm(11, 31), .altitudeM = 545.4},
        {.name = "GGA south-west below the geoid",
         .information =
             "$GPGGA,002153.000,3342.6618,S,11751.3858,W,1,10,1.2,-27.0,M,-34.2,M,,0000*6E",
         .latitude = -Dm(33, 42.6618), .longitude = -Dm(117, 51.3858), .altitudeM = -27},
        {.name = "GGA without altitude",
         .information = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,,,,,,*7C",
         .latitude = Dm(48, 7.038), .longitude = Dm(11, 31)},
        // A value that cannot be read, or is out of its range, is none; the position stays.
        {.name = "regression: RMC course 361 dropped the position",
         .information = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,361.0,230394,003.1,W*66",
         .latitude = Dm(48, 7.038), .longitude = Dm(11, 31), .speedKmh = 22.4 * kKnot},
        {.name = "regression: RMC speed with two points dropped the position",
         .information = "$GPRMC,123519,A,4807.038,N,01131.000,E,22.4.1,084.4,230394,003.1,W*45",
         .latitude = Dm(48, 7.038), .longitude = Dm(11, 31), .courseDeg = 84.4},
        {.name = "GGA altitude in feet is none",
         .information = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,F,46.9,M,,*4C",
         .latitude = Dm(48, 7.038), .longitude = Dm(11, 31)},
        {.name = "GGA altitude no number",
         .information = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,54x.4,M,46.9,M,,*0A",
         .latitude = Dm(48, 7.038), .longitude = Dm(11, 31)},
        {.name = "GLL",
         .information = "$GPGLL,4916.45,N,12311.12,W,225444,A,*1D",
         .latitude = Dm(49, 16.45), .longitude = -Dm(123, 11.12)},
        {.name = "GLL of NMEA 1: no time or status",
         .information = "$GPGLL,4916.45,N,12311.12,W*71",
         .latitude = Dm(49, 16.45), .longitude = -Dm(123, 11.12)},
    });
}

// The extra digits enlarge the minutes before the sign is applied, so a southern latitude becomes
// more negative: 4903.50S with a 9 is -Dm(49, 3.509). They are taken only where the position has
// all its digits, since a thousandth of a minute means nothing added to the centre of a blanked
// area.
TEST(AprsDao, AddsTheExtraDigitsToPlainAndMicEPositions) {
    // "!DAO!": one more digit of the minutes (capital datum letter), or 0 to 90/91 of a
    // hundredth of a minute in base 91 (small letter), away from the equator and the prime
    // meridian. The text stays in the comment.
    constexpr double kBase91Step = 0.01 / 91;
    // "!W12!" adds 0.001 to the latitude's minutes and 0.002 to the longitude's. In the base 91
    // form, '"' is 1 and '4' is 19, so "!w"4!" adds 1 and 19 steps of 0.01 / 91 minute. One such
    // step is about 1.8e-6 degrees, far above kExact, so a step too many or too few fails. At
    // 9000.00N and 18000.00W the digits would pass the limits, and the position must stay as it
    // was instead of being refused.
    CheckPositions({
        {.name = "digits at the comment's end",
         .information = "!4903.50N/07201.75W>Hello!W12!",
         .latitude = Dm(49, 3.501), .longitude = -Dm(72, 1.752),
         .symbolTable = '/', .symbolCode = '>', .comment = "Hello!W12!"},
        {.name = "base 91 at the comment's start",
         .information = "!4903.50N/07201.75W>!w\"4!Hello",
         .latitude = Dm(49, 3.50 + 1 * kBase91Step), .longitude = -Dm(72, 1.75 + 19 * kBase91Step),
         .symbolTable = '/', .symbolCode = '>', .comment = "!w\"4!Hello"},
        {.name = "south and east; a space adds nothing",
         .information = "!4903.50S/07201.75E>!W9 !",
         .latitude = -Dm(49, 3.509), .longitude = Dm(72, 1.75),
         .symbolTable = '/', .symbolCode = '>', .comment = "!W9 !"},
        {.name = "the first well-formed one counts",
         .information = "=4903.50N/07201.75W-!WA1! !W12!",
         .latitude = Dm(49, 3.501), .longitude = -Dm(72, 1.752),
         .symbolTable = '/', .symbolCode = '-', .comment = "!WA1! !W12!"},
        {.name = "after a time stamp, course and speed",
         .information = "@092345z4903.50N/07201.75W>088/036!W12!",
         .latitude = Dm(49, 3.501), .longitude = -Dm(72, 1.752),
         .speedKmh = 36 * kKnot, .courseDeg = 88,
         .symbolTable = '/', .symbolCode = '>', .comment = "!W12!"},
        {.name = "no extra digits after blanked ones",
         .information = "!4903.5 N/07201.75W-!W12!",
         .latitude = Dm(49, 3.55), .longitude = -Dm(72, 1.75),
         .symbolTable = '/', .symbolCode = '-', .comment = "!W12!"},
        {.name = "none that would leave the globe",
         .information = "!9000.00N/18000.00W-!W99!",
         .latitude = 90, .longitude = -180,
         .symbolTable = '/', .symbolCode = '-', .comment = "!W99!"},
        {.name = "not for a compressed position, precise already",
         .information = "!/5L!!<*e7>  [!W99!",
         .latitude = 49.5, .longitude = -72.75,
         .symbolTable = '/', .symbolCode = '>', .comment = "!W99!",
         .degreesTolerance = kBase91},
        {.name = "Mic-E, after the altitude, before the radio's mark",
         .destination = "S32U6T", .information = "`(_fn\"Oj/]\"4-}Hi!wAB!=",
         .latitude = Dm(33, 25.64 + 32 * kBase91Step),
         .longitude = -Dm(12, 7.74 + 33 * kBase91Step),
         .speedKmh = 20 * kKnot, .courseDeg = 251, .altitudeM = 22,
         .symbolTable = '/', .symbolCode = 'j', .comment = "Hi!wAB!="},
        {.name = "Mic-E with ambiguity: none",
         .destination = "S32ULL", .information = "`(_fn\"Oj/!W55!",
         .latitude = Dm(33, 25.5), .longitude = Dm(12, 7.5),
         .speedKmh = 20 * kKnot, .courseDeg = 251,
         .symbolTable = '/', .symbolCode = 'j', .comment = "!W55!"},
    });
}

// The stamp takes seven bytes after the kind: six digits and then 'z', '/' or 'h'. What follows is
// read as if there were no stamp, either plain or compressed, so each form appears here with its
// own extension, altitude and comment rules.
TEST(AprsPositionWithTime, ReadsThePositionAfterEachKindOfTimeStamp) {
    // Only the form of the stamp matters: "992599z" has no such day, hour or minute, yet its
    // position must be kept. Turning this into a range check would lose positions over a value
    // that is not used.
    CheckPositions({
        {.name = "reference example: day, hour, minute in UTC, no messaging",
         .information = "/092345z4903.50N/07201.75W>Test1234",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75),
         .symbolTable = '/', .symbolCode = '>', .comment = "Test1234"},
        {.name = "reference example: local time, messaging",
         .information = "@092345/4903.50N/07201.75W>Test1234",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75),
         .symbolTable = '/', .symbolCode = '>', .comment = "Test1234"},
        {.name = "hour, minute, second; course, speed and altitude",
         .information = "@234517h4903.50S\\07201.75E>088/036/A=001234 Hi",
         .latitude = -Dm(49, 3.50), .longitude = Dm(72, 1.75),
         .speedKmh = 36 * kKnot, .courseDeg = 88, .altitudeM = 1234 * kFoot,
         .symbolTable = '\\', .symbolCode = '>', .comment = "/A=001234 Hi"},
        {.name = "reference example: weather station, its wind no course",
         .information = "@092345z4903.50N/07201.75W_220/004g005t-07r000p000P000h50b09900wRSW",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75),
         .symbolTable = '/', .symbolCode = '_',
         .comment = "220/004g005t-07r000p000P000h50b09900wRSW"},
        {.name = "compressed, with course and speed",
         .information = "/092345z/5L!!<*e7>7P[Moving",
         .latitude = 49.5, .longitude = -72.75, .speedKmh = 36.2 * kKnot, .courseDeg = 88,
         .symbolTable = '/', .symbolCode = '>', .comment = "Moving",
         .degreesTolerance = kBase91, .valueTolerance = 0.05 * kKnot},
        {.name = "compressed with a GGA altitude after a UTC time of day",
         .information = "@234517h/5L!!<*e7OS]S",
         .latitude = 49.5, .longitude = -72.75, .altitudeM = 10004 * kFoot,
         .symbolTable = '/', .symbolCode = 'O', .degreesTolerance = kBase91,
         .valueTolerance = 1 * kFoot},
        {.name = "the stamp's digits are not checked: its time is not used",
         .information = "@992599z4903.50N/07201.75W-",
         .latitude = Dm(49, 3.50), .longitude = -Dm(72, 1.75),
         .symbolTable = '/', .symbolCode = '-'},
    });
    // The stamp must still have its form, because the position is found by counting past it. In
    // "@4903.50N" a point stands among the first six bytes, so it is no stamp, and the text must
    // not be retried as a position without one. The last two rows have a good stamp and fail on 60
    // minutes of latitude and on a byte outside base 91.
    CheckUndecodable({
        {"no such time zone letter", "APRS", "/092345x4903.50N/07201.75W>"},
        {"a letter among the stamp's digits", "APRS", "@09234az4903.50N/07201.75W>"},
        {"no time stamp", "APRS", "@4903.50N/07201.75W>"},
        {"cut short after the stamp", "APRS", "/092345z"},
        {"stamp cut short", "APRS", "/0923"},
        {"malformed position after the stamp", "APRS", "/092345z4960.00N/07201.75W>"},
        {"malformed compressed position after the stamp", "APRS", "@092345h/5L!}<*e7>7P["},
    });
}

// The eight digits after '_' are month, day, hour and minute, here 10 09 05 56, and are not part
// of the comment, which starts at "c220".
TEST(AprsPositionlessWeather, GivesTheWeatherAsComment) {
    // Kept in a named variable because the report's comment is a view into it: a temporary passed
    // straight to the decoder would be gone before the checks below read the view.
    const std::string information = "_10090556c220s004g005t077r000p000P000h50b09900wRSW";
    const AprsReport report = DecodeAprsReport("APRS", information);
    // A kind of its own, apart from Undecodable: the report was read and simply has no position,
    // so its comment is worth keeping.
    EXPECT_EQ(report.kind, Kind::NoPosition);
    // "c220s004" is the wind's direction and speed. Taking it for motion would make a fixed
    // station appear to move.
    EXPECT_FALSE(report.speedKmh || report.courseDeg || report.altitudeM);
    ExpectCommentInside(report, information, "c220s004g005t077r000p000P000h50b09900wRSW");
}

// Refusal covers a kind that is not read, such as '>', in the same way as a damaged one. The empty
// information has not even the byte that tells the kind, so its length must be checked before that
// byte is looked at.
TEST(AprsReportKinds, RefusesWhatCannotBeRead) {
    // "_1009055" has seven of the eight digits. Month 13 is refused here, although the digits of a
    // stamp before a position go unchecked: this report has no coordinates to confirm that it was
    // read correctly.
    CheckUndecodable({
        {"empty", "APRS", ""},
        {"a kind the extract does not read", "APRS", ">Net tonight"},
        {"positionless weather cut short", "APRS", "_1009055"},
        {"positionless weather, month 13", "APRS", "_13090556c220s004"},
    });
}

// The limits are inclusive: 9000.00 is accepted in the table of good positions and 9000.01 is
// refused here. For an ambiguous position it is the centre that must lie on the globe, so 90
// degrees with all minutes blank, centred on 90.5, is refused.
TEST(AprsPlainPosition, RefusesMalformedPositions) {
    // Blanks must run without a gap from the last digit leftwards and stop before the degrees, so
    // "4903. 5N" and "4   .  N" both fail. The longitude may be written with more digits than the
    // latitude, but not with fewer: "07201.7 W" beside a full latitude is refused.
    CheckUndecodable({
        {"Ultimeter raw weather", "APRS", "!!0000007F01C2001E27B2FFFF0000----"},
        {"bare kind", "APRS", "!"},
        {"symbol code missing", "APRS", "!4903.50N/07201.75W"},
        {"60 minutes of latitude", "APRS", "!4960.00N/07201.75W-"},
        {"60 minutes of longitude", "APRS", "!4903.50N/07260.00W-"},
        {"latitude past 90", "APRS", "!9000.01N/07201.75W-"},
        {"latitude 91", "APRS", "!9100.00N/07201.75W-"},
        {"longitude past 180", "APRS", "!4903.50N/18000.01W-"},
        {"ambiguity 4 at 90 leaves the globe", "APRS", "!90  .  N/072  .  W-"},
        {"lower-case hemisphere", "APRS", "!4903.50n/07201.75W-"},
        {"hemispheres swapped", "APRS", "!4903.50E/07201.75N-"},
        {"no point", "APRS", "!4903,50N/07201.75W-"},
        {"digit after a blank", "APRS", "!4903. 5N/07201.75W-"},
        {"longitude more ambiguous than latitude", "APRS", "!4903.50N/07201.7 W-"},
        {"blank degrees", "APRS", "!4   .  N/07201.75W-"},
        {"no such symbol table", "APRS", "!4903.50N#07201.75W-"},
        {"control byte as symbol code", "APRS", "!4903.50N/07201.75W\x01"},
    });
}

// Unlike the three bytes at the end, every byte of the coordinates must be readable. Base 91 ends
// at '{', so '}' is refused, yet four valid digits can still go too far: "{{{{" is 68574960, which
// gives a latitude of about -90.02 or a longitude of about 180.04.
TEST(AprsCompressedPosition, RefusesMalformedPositions) {
    // A complete position has 13 bytes after the kind: table, four of latitude, four of longitude,
    // symbol code, and three for motion or altitude. The literal with \x7f is split in two because
    // a hex escape takes in every hex digit that follows, and would swallow the 7 of "7P[".
    CheckUndecodable({
        {"one byte short", "APRS", "=/5L!!<*e7>7P"},
        {"latitude past the south pole", "APRS", "=/{{{{<*e7>7P["},
        {"longitude past 180", "APRS", "=/5L!!{{{{>7P["},
        {"byte outside base 91 in latitude", "APRS", "=/5L!}<*e7>7P["},
        {"no such table", "APRS", "=k5L!!<*e7>7P["},
        {"symbol code a control byte", "APRS", "=/5L!!<*e7\x7f" "7P["},
    });
}

// A to K are allowed only in the first three places of the destination, so the A in S32UAT is
// refused although DCAU6T is good. The digits must also make a real latitude: S37U6T reads 33
// degrees 75.64 minutes and Y12U6T reads 91 degrees. K, L and Z are blanks, and as in the plain
// format they may not fall in the degrees or come before a digit.
TEST(AprsMicE, RefusesWhatIsNotMicE) {
    // The information needs nine bytes: the kind, three of longitude, three of speed and course,
    // the symbol code and the table. Longitude bytes run from 28 to 127, so \x1b and \x80 lie just
    // outside on either side. Where char is signed, \x80 is negative, and a comparison made
    // without converting it to unsigned would see it below the range instead of above.
    CheckUndecodable({
        {"destination is a plain call", "APU25N", "`(_fn\"Oj/"},
        {"destination too short", "S32U6", "`(_fn\"Oj/"},
        {"destination too long", "S32U6TX", "`(_fn\"Oj/"},
        {"A-K only carry message bits", "S32UAT", "`(_fn\"Oj/"},
        {"M, N and O stand for nothing", "S32M6T", "`(_fn\"Oj/"},
        {"blank degrees", "SKKZZZ", "`(_fn\"Oj/"},
        {"digit after a blank", "S3KU6T", "`(_fn\"Oj/"},
        {"latitude minutes 70", "S37U6T", "`(_fn\"Oj/"},
        {"latitude past 90", "Y12U6T", "`(_fn\"Oj/"},
        {"information cut short", "S32U6T", "`(_fn\"Oj"},
        {"symbol code a control byte", "S32U6T", "`(_fn\"O\x01/"},
        {"longitude byte below 28", "S32U6T", "`\x1b_fn\"Oj/"},
        {"longitude byte past 127", "S32U6T", "`\x80_fn\"Oj/"},
        {"no such symbol table", "S32U6T", "`(_fn\"Oj#"},
    });
}

// The checksum is the exclusive or of the bytes between '$' and '*', in hex. It must be the last
// thing in the sentence, so even one blank after it refuses the report.
TEST(AprsNmea, RefusesWrongChecksumsAndInvalidFixes) {
    // Rows that alter a sentence's content carry a checksum worked out again for it, or none at
    // all, so that the content is what refuses them. Changing the status from A to V flips the
    // bits 0x17, which turns 6A into 7D. With the old checksum such a row would pass even if the
    // status were never looked at, so any new row needs its checksum computed too.
    CheckUndecodable({
        {"wrong checksum",
         "APRS", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6B"},
        {"checksum not hex",
         "APRS", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6G"},
        {"bytes after the checksum",
         "APRS", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A "},
        {"RMC void", "APRS", "$GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*7D"},
        {"RMC mode N", "APRS", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,N*08"},
        {"RMC without position", "APRS", "$GPRMC,123519,A,,,,,022.4,084.4,230394,003.1,W*53"},
        {"RMC 60 minutes", "APRS", "$GPRMC,123519,A,4860.000,N,01131.000,E,022.4,084.4,230394,003.1,W*60"},
        {"RMC lower-case hemisphere", "APRS", "$GPRMC,123519,A,4807.038,n,01131.000,E,022.4,084.4,230394,003.1,W*4A"},
        {"RMC cut short", "APRS", "$GPRMC,123519,A,4807.038,N,01131.000,E"},
        {"GGA no fix", "APRS", "$GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,*46"},
        {"GLL void", "APRS", "$GPGLL,4916.45,N,12311.12,W,225444,V,*0A"},
        {"weather sentence", "APRS", "$ULTW0031003702CE0069----0000863D0001035E000D3F0070002B02B1"},
        {"other talker", "APRS", "$GLRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"},
        {"other sentence", "APRS", "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"},
        {"bare dollar", "APRS", "$"},
    });
}

}  // namespace
}  // namespace logpellmark
