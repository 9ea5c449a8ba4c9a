// The companion's manual page is written by hand around its --help; its list of error numbers
// must stay the engine's: every number the engine reports, with its text, and no other; its
// examples must stay those of --help.
#include <cstdio>
#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "failure.h"

namespace {

using logpellmark::ClassicErrorText;
using logpellmark::ErrorNumber;

// The section of the manual page's source that opens with `heading`; empty when there is none.
std::string Section(const std::string& heading)
{
    std::ifstream file(LOGPELLMARK_CLI_MANUAL);
    std::stringstream text;
    text << file.rdbuf();
    const std::string page = text.str();
    const std::size_t start = page.find(heading + "\n");
    if (start == std::string::npos)
        return {};
    return page.substr(start, page.find("\n[", start) - start);
}

std::string ErrorsSection()
{
    return Section("[ERRORS]");
}

std::string HelpText()
{
    std::string text;
    if (std::FILE* help = popen(LOGPELLMARK_CLI " --help", "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, help)) > 0;)
            text.append(buffer, got);
        pclose(help);
    }
    return text;
}

// The example command lines of a text, each joined with the lines that continue it after a
// trailing backslash, and with the blanks that begin a line left out.
std::vector<std::string> CommandLines(const std::string& text, const std::string& command)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    bool continued = false;
    for (std::string line; std::getline(in, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        line.erase(0, start);
        if (continued)
            lines.back() += line;
        else if (line.rfind(command, 0) == 0)
            lines.push_back(line);
        else
            continue;
        continued = lines.back().ends_with(" \\");
        if (continued)
            lines.back().pop_back();
    }
    return lines;
}

// Roff text as it reads: "\-" a hyphen, "\e" a backslash.
std::string Unescaped(std::string text)
{
    for (const auto& [escape, plain] : {std::pair{"\\-", "-"}, std::pair{"\\e", "\\"}}) {
        for (std::size_t at = text.find(escape); at != std::string::npos;
             at = text.find(escape, at + 1))
            text.replace(at, 2, plain);
    }
    return text;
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

// The examples were split by a hanging indent in the page made from --help: the page keeps them
// as unfilled blocks of its own, the same commands as --help gives.
TEST(ManualPage, ExamplesAreThoseOfTheHelpInUnfilledBlocks)
{
    const std::string examples = Section("[=EXAMPLES]");
    ASSERT_FALSE(examples.empty()) << "no [=EXAMPLES] section in " << LOGPELLMARK_CLI_MANUAL;
    const std::string help = HelpText();
    const std::vector<std::string> fromHelp =
        CommandLines(help.substr(help.find("\nExamples:\n")), "logpellmark-cli ");
    EXPECT_EQ(fromHelp.size(), 4u) << help;

    std::vector<std::string> inBlocks;
    std::size_t at = 0;
    for (std::size_t start; (start = examples.find(".nf\n", at)) != std::string::npos;) {
        at = examples.find(".fi\n", start);
        ASSERT_NE(at, std::string::npos) << "a block that is not closed";
        const auto block = CommandLines(Unescaped(examples.substr(start, at - start)),
                                        "logpellmark-cli ");
        inBlocks.insert(inBlocks.end(), block.begin(), block.end());
    }
    EXPECT_EQ(inBlocks, fromHelp);

    const std::string exitStatus = Section("[EXIT STATUS]");
    std::string words = Unescaped(exitStatus.substr(exitStatus.find('\n') + 1));
    std::replace(words.begin(), words.end(), '\n', ' ');
    std::string helpWords = help.substr(help.find("\nExit status: ") + 14);
    std::replace(helpWords.begin(), helpWords.end(), '\n', ' ');
    EXPECT_EQ(helpWords.rfind(words, 0), 0u) << words;
}

}  // namespace
