// The text and numbers the output formats write: printable UTF-8 from any log bytes, XML
// escapes, and fixed decimals.
#include <gtest/gtest.h>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <random>
#include <vector>

#include <limits>
#include <string>

#include "decimal_text.h"
#include "output_text.h"
#include "plain_text.h"
#include "xml_text.h"

namespace logpellmark {
namespace {

std::string OutputText(std::string_view bytes) {
    std::string out = "[";
    AppendOutputText(out, bytes);
    return out + "]";
}

TEST(AppendOutputText, MakesPrintableUtf8OfAnyBytes) {
    const struct {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"plain ASCII", "G4ABC-9 Hello, world", "[G4ABC-9 Hello, world]"},
        {"tab kept", "a\tb", "[a\tb]"},
        {"C0 controls, line ends and DEL left out", "a\x01\r\n\x1F\x7F" "b", "[ab]"},
#ifndef _WIN32
        // Outside Windows a log's bytes are taken as UTF-8 first; on Windows they are in the
        // ANSI code page, where these bytes are letters of their own.
        {"valid UTF-8 kept", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x93\xA1",
         "[Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x93\xA1]"},
#endif
        {"Latin-1 letters", "Gr\xFC\xDF" "e", "[Gr\xC3\xBC\xC3\x9F" "e]"},
        {"Windows-1252's euro and quotes", "\x80 \x93x\x94",
         "[\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D]"},
        {"Windows-1252's holes left out", "a\x81\x8D\x8F\x90\x9D" "b", "[ab]"},
#ifndef _WIN32
        {"C1 controls spelt in UTF-8 left out", "a\xC2\x85" "b", "[ab]"},
        {"U+FFFE and U+FFFF left out", "a\xEF\xBF\xBE\xEF\xBF\xBF" "b", "[ab]"},
#endif
        {"overlong form read byte by byte", "\xC0\xAF", "[\xC3\x80\xC2\xAF]"},
        {"surrogate read byte by byte", "\xED\xA0\x80", "[\xC3\xAD\xC2\xA0\xE2\x82\xAC]"},
        // 0x90, a hole in Windows-1252, goes with the other C1 controls.
        {"past U+10FFFF read byte by byte", "\xF4\x90\x80\x80",
         "[\xC3\xB4\xE2\x82\xAC\xE2\x82\xAC]"},
        {"sequence cut by the end", "ab\xE2\x82", "[ab\xC3\xA2\xE2\x80\x9A]"},
        {"sequence cut by ASCII", "\xC3" "A", "[\xC3\x83" "A]"},
        {"NUL left out", std::string("a\0b", 3), "[ab]"},
        {"empty", "", "[]"},
    };
    for (const auto& c : cases) EXPECT_EQ(OutputText(c.bytes), c.expected) << c.name;
}

TEST(AppendXmlText, EscapesMarkupAfterCleaning) {
    const struct {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"markup, a control and Latin-1", "A&B<C>D\"E'F\x01\xE9",
         "A&amp;B&lt;C&gt;D&quot;E&apos;F\xC3\xA9"},
        {"plain, tab kept", "Mobile\tQRV 145.500", "Mobile\tQRV 145.500"},
        {"markup at both ends of a long text", "<in the first eight and the last>",
         "&lt;in the first eight and the last&gt;"},
        {"only markup", "&&''", "&amp;&amp;&apos;&apos;"},
        {"markup, then a byte to convert", "a<b \x80 c", "a&lt;b \xE2\x82\xAC c"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        std::string out = "[";
        AppendXmlText(out, c.bytes);
        EXPECT_EQ(out, "[" + c.expected) << c.name;
    }
}

// The look at plain text goes eight bytes at a time: a byte that ends the run is found at
// every place in texts of every length around the word's, and a tab ends none.
TEST(PlainRunLength, StopsAtTheFirstByteThatIsNotPlain) {
    const std::string stops[] = {std::string(1, '\0'), "\x1F", "\x7F", "\x80", "\xFF", ",", "\""};
    for (std::size_t length = 1; length <= 26; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            std::string text(length, 'a');
            EXPECT_EQ((PlainRunLength<',', '"'>(text)), length);
            text[at] = '\t';
            EXPECT_EQ((PlainRunLength<',', '"'>(text)), length) << "a tab at " << at;
            for (const std::string& stop : stops) {
                text[at] = stop[0];
                EXPECT_EQ((PlainRunLength<',', '"'>(text)), at)
                    << int(static_cast<unsigned char>(stop[0])) << " at " << at << " of " << length;
                // A byte plain to a look for no special bytes.
                const bool special = stop[0] == ',' || stop[0] == '"';
                EXPECT_EQ(PlainRunLength<>(text), special ? length : at);
            }
        }
    }
    EXPECT_EQ(PlainRunLength<>(""), 0u);
}

TEST(AppendScaled, WritesAWholeNumberOverAPowerOfTen) {
    const struct {
        std::int64_t scaled;
        int decimals;
        std::string expected;
    } cases[] = {
        {-1234, 3, "-1.234"},
        {5, 2, "0.05"},
        {-5, 6, "-0.000005"},
        {0, 1, "0.0"},
        {1234, 0, "1234"},
        {-180000000, 6, "-180.000000"},
        {INT64_MAX, 0, "9223372036854775807"},
        {INT64_MIN, 18, "-9.223372036854775808"},
        {7, 18, "0.000000000000000007"},
        {1, 19, ""},
        {1, -1, ""},
    };
    for (const auto& c : cases) {
        std::string out = "[";
        AppendScaled(out, c.scaled, c.decimals);
        EXPECT_EQ(out, "[" + c.expected) << c.scaled << " with " << c.decimals;
    }
}

// The track formats write their held whole numbers (micro-degrees, tenths) by AppendScaled
// where AppendFixed of the quotient was written before: the two agree on every such number.
TEST(AppendScaled, AgreesWithAppendFixedOfTheQuotient) {
    std::mt19937 random(20240615);
    std::uniform_int_distribution<std::int32_t> microDegrees(-180'000'000, 180'000'000);
    std::vector<std::int64_t> numbers = {0, 1, -1, 9, 10, 99, 100, 3600, 65535,
                                         90'000'000, -90'000'000, 180'000'000, -180'000'000};
    for (int i = 0; i < 100000; ++i) numbers.push_back(microDegrees(random));
    constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    for (const std::int64_t number : numbers) {
        for (int decimals = 0; decimals <= 6; ++decimals) {
            std::string scaled;
            std::string fixed;
            AppendScaled(scaled, number, decimals);
            AppendFixed(fixed, static_cast<double>(number) / kPowers[decimals], decimals);
            ASSERT_EQ(scaled, fixed) << number << " with " << decimals;
        }
    }
}

TEST(AppendFixed, WritesExactDecimals) {
    const struct {
        const char* name;
        double value;
        int decimals;
        std::string expected;
    } cases[] = {
        {"latitude", 51.5, 6, "51.500000"},
        {"negative longitude", -0.1, 6, "-0.100000"},
        {"rounds to nearest", 12.3456789, 6, "12.345679"},
        {"one decimal", 18.52, 1, "18.5"},
        {"a tiny negative rounds to zero without a sign", -0.0000001, 6, "0.000000"},
        {"negative zero", -0.0, 1, "0.0"},
        {"a negative that stays one", -0.05, 1, "-0.1"},
        {"large", 123456789.25, 1, "123456789.2"},
        {"NaN writes nothing", std::numeric_limits<double>::quiet_NaN(), 1, ""},
        {"infinity writes nothing", std::numeric_limits<double>::infinity(), 1, ""},
    };
    for (const auto& c : cases) {
        std::string out;
        AppendFixed(out, c.value, c.decimals);
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

// The exact spelling: the shortest way there is, std::to_chars, with the sign rule of the
// function under test.
std::string ExactFixed(double value, int decimals) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    if (text.front() == '-' && text.find_first_not_of("0.", 1) == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

TEST(AppendFixed, AgreesWithExactRoundingNearHalvesAndLimits) {
    std::mt19937_64 random(20240615);
    std::uniform_real_distribution<double> degrees(-180.0, 180.0);
    std::vector<double> values;
    for (int i = 0; i < 200000; ++i) values.push_back(degrees(random));
    // Halves at every scale, and their neighbours one unit in the last place away.
    for (double scale = 1; scale <= 1e9; scale *= 10) {
        for (int k = -2000; k <= 2000; ++k) {
            const double half = (k + 0.5) / scale;
            values.insert(values.end(), {half, std::nextafter(half, 1e300),
                                         std::nextafter(half, -1e300)});
        }
    }
    // Around the largest scaled value rounded the quick way, and far past it.
    for (const double big : {2147483647.5, 2147483648.5, 214748.36475, 1e12 + 0.25, 9e15}) {
        values.insert(values.end(), {big, -big, std::nextafter(big, 0.0)});
    }
    for (const double value : values) {
        for (int decimals = 0; decimals <= 9; ++decimals) {
            std::string out;
            AppendFixed(out, value, decimals);
            ASSERT_EQ(out, ExactFixed(value, decimals))
                << std::hexfloat << value << " with " << decimals << " decimals";
        }
    }
}

}  // namespace
}  // namespace logpellmark
