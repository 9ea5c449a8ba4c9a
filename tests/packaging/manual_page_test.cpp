// The companion's manual page is written by hand around its --help; its list of error numbers
// must stay the engine's: every number the engine reports, with its text, and no other.
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "failure.h"

namespace {

using logpellmark::ClassicErrorText;
using logpellmark::ErrorNumber;

std::string ErrorsSection()
{
    std::ifstream file(LOGPELLMARK_CLI_MANUAL);
    std::stringstream text;
    text << file.rdbuf();
    const std::string page = text.str();
    const std::size_t start = page.find("[ERRORS]\n");
    if (start == std::string::npos)
        return {};
    return page.substr(start, page.find("\n[", start) - start);
}

std::string TextOf(int number)
{
    return ClassicErrorText(static_cast<ErrorNumber>(number));
}

TEST(ManualPage, ListsEveryErrorNumberOfTheEngineAndNoOther)
{
    const std::string errors = ErrorsSection();
    ASSERT_FALSE(errors.empty()) << "no [ERRORS] section in " << LOGPELLMARK_CLI_MANUAL;

    // The engine answers a number it does not know with one catch-all text.
    const std::string unknown = TextOf(-1);
    std::set<int> known;
    for (int number = 0; number < 1000; ++number) {
        if (TextOf(number) != unknown)
            known.insert(number);
    }
    ASSERT_FALSE(known.empty());
    for (const int number : known) {
        const std::string entry = ".B " + std::to_string(number) + "\n" + TextOf(number) + ":";
        EXPECT_NE(errors.find(entry), std::string::npos) << "not listed: " << entry;
    }

    const std::regex listed(R"(\.B ([0-9]+)\n)");
    for (auto match = std::sregex_iterator(errors.begin(), errors.end(), listed);
         match != std::sregex_iterator(); ++match) {
        EXPECT_TRUE(known.count(std::stoi((*match)[1])) == 1)
            << "listed, but the engine has no error " << (*match)[1];
    }
}

}  // namespace
