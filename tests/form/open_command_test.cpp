// The Open command through a stand-in window: the file choice, a run with the extract beside
// the log, the status line, the error report with its two boxes, and the person acting while
// the run goes on.
#include <gtest/gtest.h>


#include "fake_face.h"
#include "log_text.h"
#include "report_texts.h"
#include "scoped_tz.h"
#include "test_files.h"
#include "window_records.h"

namespace logpellmark::testing {

const std::string& kMarker = kNewYearMarker;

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
              "Copied 2 records to " + Utf8OfPath((logs / "PICKED.txt").make_preferred()));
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
    EXPECT_EQ((*face)[Control::Label1].text, "No match in 1 record");
    EXPECT_EQ((*face)[Control::Label1].toolTip,
              "No record matched in 1 record; no file was written.");
    EXPECT_EQ(ReadFile(logs / "Select.txt"), "an older extract");
}

// Open replaced a 1 MB log of another day lying beside the log under the extract's name.
TEST_F(OpenTest, AFileThatIsNoEarlierExtractIsReplacedOnlyAfterYes) {
    writeLog("day.txt", kW1awNewYear + kPosition);
    const std::string otherLog = kK1abc + kPosition;
    face->type("W1AW");
    (*face)[Control::TxtSavCsign].text = "Dec08";
    const std::string shown = Utf8OfPath((logs / "Dec08.txt").make_preferred());
    const std::string question = "Dec08.txt already exists in "
                                 + Utf8OfPath(std::filesystem::path(logs.path()).make_preferred())
                                 + " and is not an earlier extract. Replace it?";
    const struct {
        const char* name;
        std::string before;
        bool answersYes;
        bool asked;
        std::string after, status, detail;
    } cases[] = {
        {"No keeps it", otherLog, false, true, otherLog, "Dec08.txt not replaced",
         shown + " was left as it was; nothing was written."},
        {"Yes replaces it", otherLog, true, true, kMarker + kW1awNewYear + kPosition, "1 copied",
         "Copied 1 record to " + shown},
        {"an earlier extract, without a question", kMarker + otherLog, false, false,
         kMarker + kW1awNewYear + kPosition, "1 copied", "Copied 1 record to " + shown},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        WriteFile(logs / "Dec08.txt", row.before);
        face->questions.clear();
        face->answersYes = row.answersYes;
        std::string whileAsked;
        face->onQuestion = [&] { whileAsked = ReadFile(logs / "Dec08.txt"); };
        form->CmdOpen_Click();
        ASSERT_EQ(face->questions.size(), row.asked ? 1u : 0u);
        if (row.asked) {
            EXPECT_EQ(face->questions[0].title, "Log Pellmark");
            EXPECT_EQ(face->questions[0].text, question);
            EXPECT_EQ(whileAsked, row.before) << "asked before any byte changed";
        }
        EXPECT_TRUE(face->messages.empty());
        EXPECT_EQ(ReadFile(logs / "Dec08.txt"), row.after);
        EXPECT_EQ((*face)[Control::Label1].text, row.status);
        EXPECT_EQ((*face)[Control::Label1].toolTip, row.detail);
        EXPECT_EQ(face->menuEnabled[MenuItem::MnuShowExtract], row.after != row.before);
        expectPutBack();
    }
}

// The Extract menu's formats: one chosen, UI-View's at first; the chosen one names the file and
// writes it as the engine's writer of that format does with the computer's own clock, a map's
// formats taking the position reports with a time stamp too (the UI-View extract its own six).
TEST_F(OpenTest, TheChosenFormatDecidesTheNextExtractsWriterAndExtension) {
    EXPECT_EQ(form->format(), OutputFormat::UiView);
#ifdef _WIN32
    const TimeZone local = TimeZone::Local();
#else
    // A computer whose clock runs 5 hours ahead of UTC, so that UTC could not pass for it.
    const ScopedTz zone("XST-5");
    const TimeZone local = TimeZone::FixedOffset(5 * 3600);
#endif
    const std::string timestamped = "@092345z5131.00N/00011.00W>Moving\r\n";
    const auto log =
        writeLog("day.txt", kW1awNewYear + kPosition + kK1abc + kPosition + kW1awNewYear + timestamped);
    face->type("W1AW");
    const struct {
        MenuItem item;
        OutputFormat format;
        const char* file;
    } cases[] = {{MenuItem::MnuGpx, OutputFormat::Gpx, "Select.gpx"},
                 {MenuItem::MnuKml, OutputFormat::Kml, "Select.kml"},
                 {MenuItem::MnuCsv, OutputFormat::Csv, "Select.csv"},
                 {MenuItem::MnuUiView, OutputFormat::UiView, "Select.txt"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        form->MenuItem_Click(row.item);
        for (const auto& other : cases) {
            EXPECT_EQ(face->menuChecked[other.item], other.item == row.item);
        }
        form->CmdOpen_Click();
        EXPECT_TRUE(face->questions.empty());

        const auto writer = MakeRecordWriter(row.format, FormatSettings{local});
        ExtractRequest request;
        request.input.log = log;
        request.selection.patterns = SplitSearchString("W1AW");
        request.output.place = logs / "expected";
        request.output.recordWriter = writer.get();
        if (row.format != OutputFormat::UiView) request.selection.kinds = ReportKinds::Positions();
        RunExtract(request);
        EXPECT_EQ(ReadFile(logs / row.file), ReadFile(logs / "expected"));
        EXPECT_NE(ReadFile(logs / row.file), "");
        EXPECT_EQ((*face)[Control::Label1].text,
                  row.format == OutputFormat::UiView ? "1 copied" : "2 copied (2 positions)");
    }
}

// "DL1ABC, G4XYZ" copied fewer records than "DL1ABC,G4XYZ" without a word: the status line and
// its tool tip name each pattern that can match no station, in the companion's words.
TEST_F(OpenTest, PatternsThatCanMatchNoStationAreNamed) {
    writeLog("day.txt", kW1awNewYear + kPosition + kK1abc + kPosition);
    const std::string extract = Utf8OfPath((logs / "Select.txt").make_preferred());
    const std::string space = "Pattern 2 \" K1ABC\" begins with a space; call signs hold none, so "
                              "it matches only a station spelled so.";
    const std::string empty = "Pattern 3 is empty (two commas in a row, or one at an end); it "
                              "matches only an empty station.";
    const struct {
        const char* search;
        std::string status, detail;
    } cases[] = {
        {"W1AW,K1ABC", "2 copied", "Copied 2 records to " + extract},
        {"W1AW, K1ABC", "1 copied; check pattern 2", "Copied 1 record to " + extract + "\r" + space},
        {"W1AW, K1ABC,", "1 copied; check patterns 2, 3",
         "Copied 1 record to " + extract + "\r" + space + "\r" + empty},
        {"G4XYZ ", "No match in 2 records; check pattern 1",
         "No record matched in 2 records; no file was written.\rPattern 1 \"G4XYZ \" ends with a "
         "space; call signs hold none, so it matches only a station spelled so."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.search);
        face->setText(Control::TxtCallsign, "");
        face->type(row.search);
        form->CmdOpen_Click();
        EXPECT_EQ((*face)[Control::Label1].text, row.status);
        EXPECT_EQ((*face)[Control::Label1].toolTip, row.detail);
    }
}

TEST_F(OpenTest, StartDaySkipsOlderRecordsWhileTheSwitchIsOn) {
    writeLog("day.txt", kW1awEve + kMicE + kW1awNewYear + kPosition);
    chooseDate("01", "01", "2000");
    face->type("W1AW*");
    form->CmdOpen_Click();
    EXPECT_TRUE(face->messages.empty());
    EXPECT_EQ(ReadFile(logs / "Select.txt"), kMarker + kW1awNewYear + kPosition);
}

// Ticked with a date box left empty, the run used to go from the first record on while the
// switch stayed ticked.
TEST_F(OpenTest, TickedSwitchWithADateBoxEmptyRunsNothing) {
    const auto log = writeLog("day.txt", kW1awEve + kMicE + kW1awNewYear + kPosition);
    face->type("W1AW*");
    const struct {
        const char* name;
        const char *day, *month, *year;
    } cases[] = {{"day", "", "01", "2000"}, {"month", "01", "", "2000"}, {"year", "01", "01", ""}};
    for (const auto& row : cases) {
        for (const bool dropped : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (dropped ? ", dropped" : ", dialog"));
            face->messages.clear();
            chooseDate(row.day, row.month, row.year);
            if (dropped) {
                form->Form_DragDrop({log});
            } else {
                form->CmdOpen_Click();
            }
            ASSERT_EQ(face->messages.size(), 1u);
            EXPECT_EQ(face->messages[0].text,
                      "Choose the start day (day, month and year), or clear Select Start.");
            EXPECT_EQ(face->dialogsShown, 0);
            EXPECT_EQ(caption(), "Log Pellmark");
            EXPECT_FALSE(std::filesystem::exists(logs / "Select.txt"));
        }
    }
    // Cleared, the switch asks for no day.
    face->clickSwitch();
    form->CmdOpen_Click();
    EXPECT_EQ(ReadFile(logs / "Select.txt"),
              "36525.9000000000\xFEstart\r\n" + kW1awEve + kMicE + kW1awNewYear + kPosition);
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

// A run that fails at no line says where it was instead of the lines; a later failure before
// any run does not repeat that.
TEST_F(OpenTest, AFailureAtNoLineSaysWhereTheRunWasOnlyForThatRun) {
    face->type("W1AW");
    face->logAnswer = logs / "gone.txt";
    form->CmdOpen_Click();
    ASSERT_EQ(face->messages.size(), 2u);
    EXPECT_EQ(face->messages[1].text,
              "No line of the log was read: the run failed while opening it.");

    face->messages.clear();
    writeLog("feb.txt", kW1awNewYear + kPosition);
    chooseDate("31", "02", "2001");
    form->CmdOpen_Click();
    ASSERT_EQ(face->messages.size(), 2u);
    EXPECT_EQ(face->messages[1].text, "Line 1 = \rLine 2 = ");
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

// "2509980 copied" was cut to "2509980 co": the line keeps its designed width where the text
// fits, and takes the room of its row up to the end of the name label where it does not.
TEST_F(OpenTest, StatusLineWidensToItsTextUpToTheNameLabel) {
    const struct {
        int twipsPerCharacter;
        int width;
    } cases[] = {{100, 1095}, {150, 8 * 150}, {1000, 3975 - 720}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.twipsPerCharacter);
        face->twipsPerCharacter = row.twipsPerCharacter;
        writeLog("wide.txt", kW1awNewYear + kPosition + kW1awNewYear + kPosition);
        face->setText(Control::TxtCallsign, "");
        face->type("W1AW");
        form->CmdOpen_Click();
        ASSERT_EQ((*face)[Control::Label1].text, "2 copied");
        EXPECT_EQ((*face)[Control::Label1].widthTwips, row.width);
        face->logAnswer.clear();
        form->CmdOpen_Click();
        EXPECT_EQ((*face)[Control::Label1].widthTwips, 1095) << "cleared, the line is as designed";
    }
}

TEST_F(OpenTest, DroppedFilesTheDialogWouldRefuseRunNothing) {
    face->type("W1AW");
    const auto missing = logs / "missing.txt";
    const struct {
        const char* name;
        std::vector<std::filesystem::path> files;
        std::string told;
    } cases[] = {
        {"a file that is not there", {missing},
         Utf8OfPath(std::filesystem::path(missing).make_preferred()) + "\rThe file does not exist."},
        {"a folder", {logs.path()}, "\rThis is not a file."},
        {"two logs", {writeLog("a.txt", kW1awNewYear + kPosition), writeLog("b.txt", "")},
         "Drop one log at a time: a run reads one log."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        face->messages.clear();
        form->Form_DragDrop(row.files);
        ASSERT_EQ(face->messages.size(), 1u);
        EXPECT_NE(face->messages[0].text.find(row.told), std::string::npos) << face->messages[0].text;
        EXPECT_EQ(caption(), "Log Pellmark");
        EXPECT_FALSE(std::filesystem::exists(logs / "Select.txt"));
        EXPECT_TRUE((*face)[Control::CmdOpen].visible);
    }
}

TEST_F(OpenTest, ShowTheLastExtractSelectsItInItsFolder) {
    EXPECT_FALSE(face->menuEnabled[MenuItem::MnuShowExtract]) << "no extract yet";
    writeLog("quiet.txt", kK1abc + kPosition);
    face->type("W1AW");
    form->CmdOpen_Click();
    EXPECT_FALSE(face->menuEnabled[MenuItem::MnuShowExtract]) << "nothing matched, none written";

    writeLog("day.txt", kW1awNewYear + kPosition);
    (*face)[Control::TxtSavCsign].text = "SHOWN";
    form->CmdOpen_Click();
    EXPECT_TRUE(face->menuEnabled[MenuItem::MnuShowExtract]);
    form->MenuItem_Click(MenuItem::MnuShowExtract);
    ASSERT_EQ(face->shownInFolder.size(), 1u);
    EXPECT_TRUE(std::filesystem::equivalent(face->shownInFolder[0], logs / "SHOWN.txt"));

    face->folderShows = false;
    form->MenuItem_Click(MenuItem::MnuShowExtract);
    ASSERT_EQ(face->messages.size(), 1u);
    EXPECT_NE(face->messages[0].text.find("The folder could not be opened.\rThe extract is "),
              std::string::npos) << face->messages[0].text;
    std::filesystem::remove(logs / "SHOWN.txt");
    form->MenuItem_Click(MenuItem::MnuShowExtract);
    ASSERT_EQ(face->messages.size(), 2u);
    EXPECT_NE(face->messages[1].text.find("\rThe extract is no longer there."), std::string::npos);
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
    WriteFile(logs / "LATE.txt", "another's");
    face->answersYes = true;
    int yields = 0;
    bool shownRunning = false;
    face->onPendingEvents = [&] {
        ++yields;
        shownRunning = face->caption == "Zavezir - Processing edit.txt"
                       && !(*face)[Control::CmdOpen].visible && (*face)[Control::AnmAVI1].visible
                       && face->clipPlaying;
        if (yields == 1) (*face)[Control::TxtSavCsign].text = "LATE";  // not an extract there
        if (yields == 4) face->clickSwitch();  // after the third record: start day off
    };
    form->CmdOpen_Click();
    EXPECT_TRUE(shownRunning) << "caption, button and clip show the run while it goes on";
    EXPECT_TRUE(face->messages.empty());
    ASSERT_EQ(face->questions.size(), 1u) << "asked of the name the box held at the first copy";
    EXPECT_EQ(face->questions[0].text.rfind("LATE.txt already exists in ", 0), 0u);
    EXPECT_EQ(ReadFile(logs / "LATE.txt"), kMarker + kW1awNewYear + kPosition + kW1awNewYear
                                               + kPosition + kW1awEve + kMicE + kW1awEve + kMicE);
}

// A log dropped onto the window is opened as if chosen in the dialog, while Open may be pressed.
TEST_F(DuringRunTest, DroppedLogRunsAsIfChosenWhileOpenIsEnabled) {
    const auto log = writeLog("dropped.txt", kW1awNewYear + kPosition);
    face->logAnswer.clear();
    EXPECT_FALSE(face->dropAccepted) << "Open is not enabled before a key in the search box";
    form->Form_DragDrop({log});
    EXPECT_FALSE(std::filesystem::exists(logs / "Select.txt"));

    face->type("W1AW");
    EXPECT_TRUE(face->dropAccepted);
    bool acceptedDuringRun = true;
    face->onPendingEvents = [&] {
        acceptedDuringRun = face->dropAccepted;
        form->Form_DragDrop({log});  // taken for nothing: no run nests in this one
    };
    form->Form_DragDrop({log});
    EXPECT_EQ(face->dialogsShown, 0);
    EXPECT_TRUE(face->messages.empty());
    EXPECT_EQ(ReadFile(logs / "Select.txt"), kMarker + kW1awNewYear + kPosition);
    EXPECT_EQ(caption(), " dropped.txt");
    EXPECT_FALSE(acceptedDuringRun) << "nothing is taken while a run goes on";
    EXPECT_TRUE(face->dropAccepted);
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

// Exit is answered while a line of any length is read: here a header of 32 MiB with no route,
// which would fail the run at its end. The clock is looked at every 4096 records, as by
// default, and after every megabyte read.
TEST_F(OpenTest, ExitIsAnsweredWhileAHugeLineIsRead) {
    FormOptions everyLook;
    everyLook.eventPeriod = std::chrono::milliseconds(0);
    makeForm(everyLook);
    writeLog("huge.txt", kW1awNewYear + kPosition + "45127.5" + std::string(32 << 20, 'x')
                             + "\r\n" + kW1awNewYear + kPosition);
    face->type("W1AW");
    int pumps = 0;
    face->onPendingEvents = [&] {
        if (++pumps == 2) form->CmdExit_Click();
    };
    form->CmdOpen_Click();

    EXPECT_EQ(pumps, 2);
    EXPECT_TRUE(face->closed);
    EXPECT_TRUE(face->messages.empty()) << face->messages.front().text;
    EXPECT_FALSE(form->running());
    EXPECT_EQ(ReadFile(logs / "Select.txt"), kMarker + kW1awNewYear + kPosition);
}

}  // namespace logpellmark::testing
