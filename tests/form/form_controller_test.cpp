// The form's rules through a stand-in window: the starting state, the search box, what makes
// Open available, the start-day switch, Help and Exit.
#include <gtest/gtest.h>

#include "fake_face.h"
#include "log_text.h"
#include "report_texts.h"

namespace logpellmark::testing {

class FormTest : public ::testing::Test {
protected:
    // The face needs its pointer to the controller before Form_Load, so that edits made while
    // loading can be reported back. Each test thus starts from a loaded form.
    FormTest() : form(face, Options()) {
        face.form = &form;
        face.folder = "/programs/logpellmark";
        form.Form_Load();
    }
    // A fixed year keeps the year list the same whenever the tests run: 2026 makes it end at 2027.
    static FormOptions Options() {
        FormOptions options;
        options.currentYear = [] { return 2026; };
        return options;
    }
    bool openEnabled() { return face[Control::CmdOpen].enabled; }

    // Declared before the controller, which is built on it: members are constructed in this order
    // and destroyed in reverse, so the face outlives the form.
    FakeFace face;
    FormController form;
};

TEST_F(FormTest, StartsWithDateListsFilledAndDisabledAndOpenDisabled) {
    std::vector<std::string> days, years;
    // Days below ten carry a leading zero, as in "01", so the comparison also pins how the lists
    // write their numbers.
    for (int n = 1; n <= 31; ++n) days.push_back((n < 10 ? "0" : "") + std::to_string(n));
    // Every year from 1999 up to the year after this one, so that today's logs can be chosen.
    for (int year = 1999; year <= 2027; ++year) years.push_back(std::to_string(year));
    // The months are the first twelve day texts, "01" to "12".
    const std::vector<std::string> months(days.begin(), days.begin() + 12);
    for (const auto& [box, items] : {std::pair{Control::CboDay, days},
                                     std::pair{Control::CboMonth, months},
                                     std::pair{Control::CboYear, years}}) {
        EXPECT_EQ(face[box].items, items);
        EXPECT_EQ(face[box].text, "") << "no item is chosen";
        EXPECT_FALSE(face[box].enabled);
    }
    EXPECT_EQ(face[Control::TxtSavCsign].text, "Select");
    EXPECT_FALSE(openEnabled());
    EXPECT_FALSE(face[Control::AnmAVI1].visible);
    EXPECT_FALSE(face.clipActive);
    EXPECT_FALSE(face[Control::ChkDefault].checked);
}

// Typed keys pass through the key handler and the change handler, while a text set from code
// reaches only the latter; both ways must end in the same form.
TEST_F(FormTest, SearchTextIsKeptUpperCaseWithTheCaretAtTheEnd) {
    const struct {
        const char* name;
        std::function<void()> edit;
        std::string expected;
    } cases[] = {
        {"typed", [&] { face.type("w1aw-9"); }, "W1AW-9"},
        {"set from code (a paste)", [&] { face.setText(Control::TxtCallsign, "k1abc*,*-9"); },
         "K1ABC*,*-9"},
        {"letters of the code page", [&] { face.type("o\xC3\xA9\xC3\xBF\xC3\x9F"); },
         "O\xC3\x89\xC5\xB8\xC3\x9F"},  // é to É, ÿ to Ÿ, ß kept
        {"Enter inserts nothing", [&] { face.type("dl1\r"); }, "DL1"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The rows share one form, so the box is emptied first; otherwise typed keys would extend
        // the previous row's text.
        face.setText(Control::TxtCallsign, "");
        row.edit();
        EXPECT_EQ(face[Control::TxtCallsign].text, row.expected);
        // The caret counts bytes, not characters: the code page row ends at 7, one for O and two
        // for each of the other three letters.
        EXPECT_EQ(face.caretAt, row.expected.size());
    }
}

// The steps build on each other, each changing one condition and then checking Open before and
// after the next key.
TEST_F(FormTest, OpenChangesOnlyOnAKeyInTheSearchBox) {
    face.type("W");
    EXPECT_TRUE(openEnabled()) << "the first key enables Open";
    face.clickSwitch();
    EXPECT_TRUE(openEnabled()) << "ticking the switch alone changes nothing";
    face.type("1");
    EXPECT_FALSE(openEnabled()) << "a key with the switch on and no date disables Open";

    // Index 0 is "01" in both lists; the year stays unchosen, so two dates out of three are not
    // enough.
    face.chooseItem(Control::CboDay, 0);
    face.chooseItem(Control::CboMonth, 0);
    face.type("A");
    EXPECT_FALSE(openEnabled()) << "the year is still missing";
    // Index 27 counts from 1999 and gives 2026.
    face.chooseItem(Control::CboYear, 27);
    EXPECT_FALSE(openEnabled()) << "choosing the last date alone changes nothing";
    // The box goes from "W1A" to "W1", so it still holds a search text when Open is judged again.
    face.type("\b");
    EXPECT_TRUE(openEnabled()) << "any character key, backspace too, re-enables it";

    face.clickSwitch();
    // Emptied while the switch is off; the same missing year then counts again once the switch is
    // back on.
    face[Control::CboYear].text = "";
    face.type("\r");
    EXPECT_TRUE(openEnabled()) << "with the switch off the dates do not count";
    face.clickSwitch();
    face.type("\r");
    EXPECT_FALSE(openEnabled()) << "Enter counts as a key";
}

// The switch is ticked once for all rows, since with it off the date texts would not matter.
TEST_F(FormTest, ATypedDateCountsWhenItIsOneOfTheItems) {
    face.clickSwitch();
    const struct {
        const char* day;
        const char* month;
        const char* year;
        bool open;
    } cases[] = {
        {"17", "07", "2026", true},
        {"17", "07", "2027", true},
        {"17", "7", "2026", false},     // not as the list writes it
        {"17", "07", "1998", false},    // before the list
        {"17", "07", "2028", false},    // after it
        {"17", "07", "", false},
        {"31", "02", "2001", true},     // each box holds an item; the date is judged at Open
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.day) + " " + row.month + " " + row.year);
        face[Control::CboDay].text = row.day;
        face[Control::CboMonth].text = row.month;
        face[Control::CboYear].text = row.year;
        // Only this key makes the controller judge the dates again; without it Open would keep the
        // previous row's state.
        face.type("X");
        EXPECT_EQ(openEnabled(), row.open);
    }
}

TEST_F(FormTest, SwitchEnablesTheDateBoxesAndKeepsTheirTexts) {
    const Control boxes[] = {Control::CboDay, Control::CboMonth, Control::CboYear};
    face.clickSwitch();
    for (const Control box : boxes) EXPECT_TRUE(face[box].enabled);
    // Index 30 is "31", the text looked for after the switch has gone off and on again.
    face.chooseItem(Control::CboDay, 30);
    face.clickSwitch();
    for (const Control box : boxes) EXPECT_FALSE(face[box].enabled);
    face.clickSwitch();
    EXPECT_EQ(face[Control::CboDay].text, "31");
}

// The three ways are tried in order: the viewer, the face's own text window, then a message with
// the path. Each step turns off one more way and asks for Help again.
TEST_F(FormTest, HelpOpensTheHelpTextBesideTheProgramOrSaysWhereItIs) {
    const std::filesystem::path help = face.folder / "help.txt";
    form.MnuHelp_Click();
    EXPECT_EQ(face.viewerOpened, std::vector{help});
    EXPECT_TRUE(face.textWindowOpened.empty());

    // A viewer that does not start is not recorded, so the request must show up in the other
    // window's list.
    face.viewerStarts = false;
    form.MnuHelp_Click();
    EXPECT_EQ(face.textWindowOpened, std::vector{help}) << "the face's own window stands in";
    EXPECT_TRUE(face.messages.empty());

    face.hasTextWindow = false;
    form.MnuHelp_Click();
    ASSERT_EQ(face.messages.size(), 1u);
    EXPECT_EQ(face.messages[0].title, "Log Pellmark");
    // The path is compared with the platform's own separators, as the message shows it to a
    // person.
    EXPECT_NE(face.messages[0].text.find(Utf8OfPath(help.lexically_normal().make_preferred())),
              std::string::npos)
        << face.messages[0].text;
}

TEST_F(FormTest, AboutNamesTheVersionTheLicenceAndWhereTheSourceIs) {
    form.MenuItem_Click(MenuItem::MnuAbout);
    ASSERT_EQ(face.messages.size(), 1u);
    EXPECT_EQ(face.messages[0].title, "About Log Pellmark");
    const std::string& text = face.messages[0].text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the "\r" makes sure that the version ends there.
    EXPECT_EQ(text.rfind(std::string("Log Pellmark ") + LOGPELLMARK_VERSION + "\r", 0), 0u) << text;
    EXPECT_NE(text.find("MIT licence"), std::string::npos) << text;
    // The archive the build puts beside the help text, and the packages install there.
    EXPECT_NE(text.find("The source comes with it too: " +
                        ShownPath(face.folder / LOGPELLMARK_SOURCE_ARCHIVE)),
              std::string::npos)
        << text;

    // The menu's route must end at the same file that MnuHelp_Click opens.
    form.MenuItem_Click(MenuItem::MnuHelp);
    EXPECT_EQ(face.viewerOpened, std::vector{face.folder / "help.txt"}) << "F1 and the menu's item";
}

TEST_F(FormTest, ExitClosesTheWindow) {
    form.CmdExit_Click();
    // Set by the face's closeWindow, so it shows that Exit went through the window and not just
    // through the controller's own state.
    EXPECT_TRUE(face.closed);
}

}  // namespace logpellmark::testing
