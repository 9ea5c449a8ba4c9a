// The Open command through a stand-in window: the file choice, a run with the extract beside
// the log, the status line, the error report with its two boxes, and the person acting while
// the run goes on.
#include <gtest/gtest.h>

#include "fake_face.h"
#include "local_text.h"
#include "report_texts.h"
#include "test_files.h"

namespace logpellmark::testing {

namespace {

// Station at column 28, day 36526 (1 January 2000) and 36525 the day before.
const std::string kW1awNewYear = "36526.5123456789 Port 1:   W1AW>APU25N,WIDE2-2:\r\n";
const std::string kW1awEve = "36525.9000000000 Port 1:   W1AW-9*>APU25N:\r\n";
const std::string kK1abc = "36526.6000000000 Port 1:   K1ABC>APRS:\r\n";
const std::string kPosition = "=5130.00N/00010.00W-Home\r\n";
const std::string kStatus = ">On the air\r\n";
const std::string kMicE = "`c51l\"Z>/]\"4(}\r\n";
const std::string kMarker = "36526.5123456789\xFEstart\r\n";

}  // namespace

class OpenTest : public ::testing::Test {
protected:
    OpenTest() { makeForm({}); }

    // A new form; the clip the program plays is looked for in a folder of the test's own.
    void makeForm(FormOptions options) {
        face = std::make_unique<FakeFace>();
        form = std::make_unique<FormController>(*face, std::move(options));
        face->form = form.get();
        face->folder = programFolder.path();
        WriteFile(programFolder / "search.avi", "RIFF");
        form->Form_Load();
    }
    std::filesystem::path writeLog(const std::string& name, const std::string& bytes) {
        WriteFile(logs / name, bytes);
        face->logAnswer = logs / name;
        return logs / name;
    }
    void chooseDate(const char* day, const char* month, const char* year) {
        if (!face->isChecked(Control::ChkDefault)) face->clickSwitch();
        (*face)[Control::CboDay].text = day;
        (*face)[Control::CboMonth].text = month;
        (*face)[Control::CboYear].text = year;
    }
    void expectPutBack() {
        EXPECT_TRUE((*face)[Control::CmdOpen].visible);
        EXPECT_FALSE((*face)[Control::AnmAVI1].visible);
        EXPECT_FALSE(face->clipOpen);
        EXPECT_FALSE(face->clipAutoPlay);
        EXPECT_TRUE(face->preselected.empty()) << "the dialog forgets the choice";
    }
    std::string caption() const { return face->caption; }

    TempFolder programFolder, logs;
    std::unique_ptr<FakeFace> face;
    std::unique_ptr<FormController> form;
};

TEST_F(OpenTest, EmptySearchOrCancelledDialogOnlyClearTheStatusLine) {
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "cancelled dialog" : "empty search");
        (*face)[Control::Label1].text = "busy";
        if (typed) face->type("w1aw");
        face->logAnswer.clear();
        form->CmdOpen_Click();
        EXPECT_EQ(face->dialogsShown, typed ? 1 : 0);
        EXPECT_EQ((*face)[Control::Label1].text, "");
        EXPECT_EQ(caption(), "Log Pellmark");
        EXPECT_TRUE(face->messages.empty());
        EXPECT_TRUE((*face)[Control::CmdOpen].visible);
        EXPECT_FALSE(face->clipOpen);
    }
}

TEST_F(OpenTest, RunWritesTheExtractBesideTheLogAndTellsHowItEnded) {
    // Kept: W1AW's position, W1AW-9's Mic-E. Dropped: a status report, an unwanted station,
    // and a noise line between records.
    const auto log = writeLog("UIVIEW.TXT", kW1awNewYear + kPosition + "noise\r\n" + kW1awNewYear
                                                + kStatus + kK1abc + kPosition + kW1awEve + kMicE);
    face->type("w1aw,*-9");
    (*face)[Control::TxtSavCsign].text = "PICKED";
    form->CmdOpen_Click();

    EXPECT_TRUE(face->messages.empty());
    EXPECT_EQ(ReadFile(logs / "PICKED.txt"), kMarker + kW1awNewYear + kPosition + kW1awEve + kMicE);
    EXPECT_EQ(caption(), " UIVIEW.TXT");
    EXPECT_EQ((*face)[Control::Label1].text, "2 copied");
    EXPECT_EQ((*face)[Control::Label1].toolTip,
              "2 records copied to " + TextOfPath((logs / "PICKED.txt").make_preferred()));
    expectPutBack();

    // The next dialog opens with no file preselected.
    face->logAnswer.clear();
    form->CmdOpen_Click();
    EXPECT_EQ(face->dialogOpenedWith, "");
    EXPECT_EQ((*face)[Control::Label1].text, "") << "cleared at every Open";
}

TEST_F(OpenTest, NothingMatchedIsSaidAndAnOldExtractIsLeftAlone) {
    writeLog("quiet.txt", kK1abc + kPosition);
    WriteFile(logs / "Select.txt", "an older extract");
    face->type("W1AW");
    form->CmdOpen_Click();
    EXPECT_TRUE(face->messages.empty());
    EXPECT_EQ((*face)[Control::Label1].text, "No match");
    EXPECT_EQ((*face)[Control::Label1].toolTip, "No record matched; no file was written.");
    EXPECT_EQ(ReadFile(logs / "Select.txt"), "an older extract");
}

TEST_F(OpenTest, StartDaySkipsOlderRecordsWhileTheSwitchIsOn) {
    writeLog("day.txt", kW1awEve + kMicE + kW1awNewYear + kPosition);
    chooseDate("01", "01", "2000");
    face->type("W1AW*");
    form->CmdOpen_Click();
    EXPECT_TRUE(face->messages.empty());
    EXPECT_EQ(ReadFile(logs / "Select.txt"), kMarker + kW1awNewYear + kPosition);
}

TEST_F(OpenTest, NoRealDateFailsWithBothBoxesNamingItAsTheWindowShowsIt) {
    writeLog("feb.txt", kW1awNewYear + kPosition);
    chooseDate("31", "02", "2001");
    face->type("W1AW");
    form->CmdOpen_Click();

    ASSERT_EQ(face->messages.size(), 2u);
    EXPECT_EQ(face->messages[0].title, "Error");
    EXPECT_EQ(face->messages[0].text, "Error #  13 was generated by logpellmark\r"
                                      "Type mismatch: day 31, month 02, year 2001 is no date");
    // No run has read a line yet in this program.
    EXPECT_EQ(face->messages[1].title, "Log Pellmark");
    EXPECT_EQ(face->messages[1].text, "Line 1 = \rLine 2 = ");
    EXPECT_EQ(caption(), "Zavezir - Processing feb.txt");
    EXPECT_FALSE(std::filesystem::exists(logs / "Select.txt"));
    EXPECT_EQ((*face)[Control::Label1].text, "");
    expectPutBack();
}

TEST_F(OpenTest, FailureShowsTheRunsLinesAndKeepsWhatWasWritten) {
    const std::string badHeader = "36526.7 Port 1:   W1AW>short";  // ">" before column 28
    writeLog("half.txt", kW1awNewYear + kPosition + kK1abc + kStatus + badHeader + "\r\n"
                             + kPosition);
    face->type("W1AW");
    form->CmdOpen_Click();

    ASSERT_EQ(face->messages.size(), 2u);
    EXPECT_EQ(face->messages[0].text.rfind("Error #  5 was generated by logpellmark\r", 0), 0u)
        << face->messages[0].text;
    EXPECT_EQ(face->messages[1].text, "Line 1 = " + badHeader + "\rLine 2 = >On the air");
    EXPECT_EQ(ReadFile(logs / "Select.txt"), kMarker + kW1awNewYear + kPosition);
    expectPutBack();
}

TEST_F(OpenTest, ALongBadLineIsShownShortWithItsLength) {
    // What a power cut leaves: a day number, then a megabyte of NUL bytes and no station.
    const std::string cut = "45127.5" + std::string(1 << 20, '\0');
    writeLog("cut.txt", kW1awNewYear + kPosition + cut + "\r\n");
    face->type("W1AW");
    form->CmdOpen_Click();

    ASSERT_EQ(face->messages.size(), 2u);
    const std::string& lines = face->messages[1].text;
    EXPECT_LT(lines.size(), 1000u);
    EXPECT_EQ(lines.rfind("Line 1 = 45127.5^@^@", 0), 0u) << lines.substr(0, 40);
    EXPECT_NE(lines.find("^@\xE2\x80\xA6 (1048583 characters)\rLine 2 = " + kPosition.substr(0, 24)),
              std::string::npos);
}

TEST_F(OpenTest, MissingClipFailsIntoTheReport) {
    std::filesystem::remove(programFolder / "search.avi");
    writeLog("clip.txt", kW1awNewYear + kPosition);
    face->type("W1AW");
    form->CmdOpen_Click();
    ASSERT_EQ(face->messages.size(), 2u);
    EXPECT_EQ(face->messages[0].text.rfind("Error #  53 was generated by logpellmark\r", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(logs / "Select.txt"));
    expectPutBack();
}

TEST_F(OpenTest, EventsAreHandledOnceBeforeTheRunOnlyWhenTheSearchHoldsAComma) {
    FormOptions rarely;
    rarely.eventPeriod = std::chrono::hours(1);  // the run itself never gets to handle them
    const struct {
        const char* search;
        int handled;
    } cases[] = {{"W1AW,K1ABC", 1}, {"W1AW", 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.search);
        makeForm(rarely);
        writeLog("comma.txt", kW1awNewYear + kPosition);
        face->type(row.search);
        form->CmdOpen_Click();
        EXPECT_EQ(face->pendingEventsHandled, row.handled);
    }
}

// The person at work while a run goes on: the window handles events at every record here.
class DuringRunTest : public OpenTest {
protected:
    DuringRunTest() {
        FormOptions always;
        always.eventPeriod = std::chrono::milliseconds(0);
        always.recordsPerClockCheck = 1;
        makeForm(always);
    }
};

TEST_F(DuringRunTest, NameEditedBeforeTheFirstCopyAndSwitchClickedMidRunCount) {
    // Five records of W1AW, the first and the last two a day older than the start day.
    writeLog("edit.txt", kW1awEve + kMicE + kW1awNewYear + kPosition + kW1awNewYear + kPosition
                             + kW1awEve + kMicE + kW1awEve + kMicE);
    chooseDate("01", "01", "2000");
    face->type("W1AW*");
    int yields = 0;
    bool shownRunning = false;
    face->onPendingEvents = [&] {
        ++yields;
        shownRunning = face->caption == "Zavezir - Processing edit.txt"
                       && !(*face)[Control::CmdOpen].visible && (*face)[Control::AnmAVI1].visible
                       && face->clipPlaying;
        if (yields == 1) (*face)[Control::TxtSavCsign].text = "LATE";
        if (yields == 4) face->clickSwitch();  // after the third record: start day off
    };
    form->CmdOpen_Click();
    EXPECT_TRUE(shownRunning) << "caption, button and clip show the run while it goes on";
    EXPECT_TRUE(face->messages.empty());
    EXPECT_EQ(ReadFile(logs / "LATE.txt"), kMarker + kW1awNewYear + kPosition + kW1awNewYear
                                               + kPosition + kW1awEve + kMicE + kW1awEve + kMicE);
}

TEST_F(DuringRunTest, ExitStopsTheRunKeepingWholeRecords) {
    constexpr int kRecords = 2000;
    std::string log;
    for (int i = 0; i < kRecords; ++i) log += kW1awNewYear + kPosition;
    writeLog("long.txt", log);
    face->type("W1AW");
    int yields = 0;
    face->onPendingEvents = [&] {
        if (++yields == 50) form->CmdExit_Click();
    };
    form->CmdOpen_Click();

    EXPECT_TRUE(face->closed);
    EXPECT_TRUE(face->messages.empty());
    EXPECT_FALSE(form->running());
    const std::string record = kW1awNewYear + kPosition;
    const std::string written = ReadFile(logs / "Select.txt");
    ASSERT_EQ(written.rfind(kMarker, 0), 0u);
    const std::size_t body = written.size() - kMarker.size();
    EXPECT_EQ(body % record.size(), 0u) << "only whole records are kept";
    EXPECT_GT(body / record.size(), 0u);
    EXPECT_LT(body / record.size(), static_cast<std::size_t>(kRecords)) << "the run went on";
}

}  // namespace logpellmark::testing
