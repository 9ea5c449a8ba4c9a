// The report kinds a run considers: by name, by their characters, and what the default leaves out.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "report_kinds.h"

namespace logpellmark {
namespace {

TEST(ReportKinds, DefaultTakesTheSixMapKindsOnly) {
    const ReportKinds kinds = ReportKinds::Default();
    for (const char c : std::string("!=$_`'")) EXPECT_TRUE(kinds.Has(c)) << c;
    for (const char c : std::string(">:;@/T \r\n\0", 10)) EXPECT_FALSE(kinds.Has(c)) << int(c);
    EXPECT_EQ(kinds.LeftOut(kTimestampedKinds).Characters(), "/@");
    EXPECT_EQ(ReportKinds::Positions().LeftOut(kTimestampedKinds).Characters(), "");
}

TEST(ReportKinds, ReadsNamesAndCharacters) {
    const struct {
        const char* text;
        std::optional<std::string> characters;
    } cases[] = {
        {"default", "!$'=_`"},
        {"positions", "!$'/=@_`"},
        {"!@", "!@"},
        {"@@/", "/@"},
        {"", std::nullopt},
        {"Positions", "Pinost"},  // the characters themselves, not the name
        {"! =", std::nullopt},
        {"!\x01", std::nullopt},
        {"\xE4", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto kinds = ReportKinds::OfText(c.text);
        EXPECT_EQ(kinds ? std::optional(kinds->Characters()) : std::nullopt, c.characters)
            << c.text;
    }
}

}  // namespace
}  // namespace logpellmark
