// The Open command's wiring in the Qt window: the file choice, the boxes and the question, the
// Extract menu, the status line, a drop, and Exit in the middle of a run. What the run and the
// form decide is the form controller's and the engine's to test.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "clip_player.h"
#include "extract_run.h"
#include "record_formats.h"
#include "twips.h"
#include "window_fixture.h"
#include "window_records.h"

using namespace logpellmark::testing;

class OpenTest : public WindowTest {
protected:
    // Types the search text as a person would, so that Open becomes available.
    void search(const QString& text) { QTest::keyClicks(control<QLineEdit>("TxtCallsign"), text); }
    void chooseDate(int day, int month, int year)
    {
        control<QCheckBox>("ChkDefault")->setChecked(true);
        control<QComboBox>("CboDay")->setCurrentIndex(day - 1);
        control<QComboBox>("CboMonth")->setCurrentIndex(month - 1);
        control<QComboBox>("CboYear")->setCurrentIndex(year - 1999);
    }
    void clickOpen() { QTest::mouseClick(control<QPushButton>("CmdOpen"), Qt::LeftButton); }
    void expectPutBack()
    {
        EXPECT_TRUE(control<QPushButton>("CmdOpen")->isVisible());
        auto* clip = control<ClipPlayer>("AnmAVI1");
        EXPECT_FALSE(clip->isVisible());
        EXPECT_FALSE(clip->isOpen());
        EXPECT_FALSE(clip->autoPlay());
        EXPECT_TRUE(chooser->fileName().isEmpty());
    }
};

TEST_F(OpenTest, EmptySearchBoxOnlyClearsTheStatusLine)
{
    control<QLabel>("Label1")->setText("busy");
    QTest::keyClick(control<QLineEdit>("TxtCallsign"), Qt::Key_Return);  // enables Open
    clickOpen();
    EXPECT_EQ(chooser->asked, 0);
    EXPECT_EQ(control<QLabel>("Label1")->text(), "");
    EXPECT_EQ(window->windowTitle(), "Log Pellmark");
}

TEST_F(OpenTest, CancelledDialogChangesNothing)
{
    control<QLabel>("Label1")->setText("busy");
    search("W1AW");
    chooser->answer = "";
    clickOpen();
    EXPECT_EQ(chooser->asked, 1);
    EXPECT_EQ(window->windowTitle(), "Log Pellmark");
    EXPECT_EQ(control<QLabel>("Label1")->text(), "");
    EXPECT_TRUE(boxes->shown.empty());
    expectPutBack();
}

TEST_F(OpenTest, RunWritesTheExtractBesideTheLogAndNamesItInTheCaption)
{
    // Kept: W1AW's position, W1AW-9's Mic-E. Dropped: a status report, an unwanted station,
    // and a noise line between records.
    const std::string log = kW1awNewYear + kPosition + "noise\r\n" + kW1awNewYear + kStatus
                            + kK1abc + kPosition + kW1awEve + kMicE;
    chooser->answer = writeFile("UIVIEW.TXT", log);
    const QString workingFolder = QDir::currentPath();
    search("w1aw,*-9");
    control<QLineEdit>("TxtSavCsign")->setText("PICKED");
    clickOpen();

    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(readFile(folder.filePath("PICKED.txt")),
              "36526.5123456789\xFEstart\r\n" + kW1awNewYear + kPosition + kW1awEve + kMicE);
    EXPECT_EQ(window->windowTitle(), " UIVIEW.TXT");
    EXPECT_EQ(QDir::currentPath(), workingFolder);
    expectPutBack();

    // The second dialog opens without the first choice preselected.
    chooser->answer = "";
    clickOpen();
    EXPECT_EQ(chooser->preselected, "");
}

TEST_F(OpenTest, TickedSwitchWithNoDayChosenRunsNothing)
{
    chooser->answer = writeFile("day.txt", kW1awNewYear + kPosition);
    search("W1AW");  // Open is enabled before the switch is ticked
    QTest::mouseClick(control<QCheckBox>("ChkDefault"), Qt::LeftButton);
    ASSERT_TRUE(control<QCheckBox>("ChkDefault")->isChecked());
    clickOpen();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text,
              "Choose the start day (day, month and year), or clear Select Start.");
    EXPECT_EQ(chooser->asked, 0);
    EXPECT_FALSE(QFile::exists(folder.filePath("Select.txt")));
}

TEST_F(OpenTest, AFileThatIsNoEarlierExtractIsReplacedOnlyAfterYes)
{
    chooser->answer = writeFile("day.txt", kW1awNewYear + kPosition);
    const std::string extract = "36526.5123456789\xFEstart\r\n" + kW1awNewYear + kPosition;
    search("W1AW");
    control<QLineEdit>("TxtSavCsign")->setText("Dec08");
    const QString dec08 = folder.filePath("Dec08.txt");
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        writeFile("Dec08.txt", "another day's log");
        boxes->asked.clear();
        boxes->answersYes = yes;
        clickOpen();
        ASSERT_EQ(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked[0].text,
                  "Dec08.txt already exists in " + QDir::toNativeSeparators(folder.path())
                      + " and is not an earlier extract. Replace it?");
        EXPECT_EQ(readFile(dec08), yes ? extract : "another day's log");
        EXPECT_EQ(control<QLabel>("Label1")->text(), yes ? "1 copied" : "Dec08.txt not replaced");
        expectPutBack();
    }
    // Now an earlier extract: replaced without a question.
    boxes->asked.clear();
    clickOpen();
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_EQ(readFile(dec08), extract);
}

TEST_F(OpenTest, TheExtractMenuChoosesTheFormatOfTheNextExtract)
{
    const QString log = writeFile("day.txt", kW1awNewYear + kPosition);
    chooser->answer = log;
    search("W1AW");
    auto* gpx = window->findChild<QAction*>(QStringLiteral("MnuGpx"));
    auto* uiView = window->findChild<QAction*>(QStringLiteral("MnuUiView"));
    ASSERT_TRUE(gpx != nullptr && uiView != nullptr);
    EXPECT_TRUE(uiView->isChecked());
    EXPECT_FALSE(gpx->isChecked());
    gpx->trigger();
    EXPECT_TRUE(gpx->isChecked());
    EXPECT_FALSE(uiView->isChecked());
    clickOpen();

    // As the engine's GPX writer writes it with the computer's own clock.
    const auto writer = logpellmark::MakeRecordWriter(
        logpellmark::OutputFormat::Gpx, logpellmark::FormatSettings{logpellmark::TimeZone::Local()});
    logpellmark::ExtractRequest request;
    request.input.log = log.toStdString();
    request.selection.patterns = logpellmark::SplitSearchString("W1AW");
    request.output.place = std::filesystem::path(folder.filePath("expected.gpx").toStdString());
    request.output.recordWriter = writer.get();
    logpellmark::RunExtract(request);
    EXPECT_EQ(readFile(folder.filePath("Select.gpx")), readFile(folder.filePath("expected.gpx")));
    EXPECT_FALSE(QFile::exists(folder.filePath("Select.txt")));
}

TEST_F(OpenTest, NoDateFailsWithBothBoxesAndLeavesTheProcessingCaption)
{
    chooser->answer = writeFile("feb.txt", kW1awNewYear + kPosition);
    chooseDate(31, 2, 2000);
    search("W1AW");
    clickOpen();

    ASSERT_EQ(boxes->shown.size(), 2u);
    EXPECT_EQ(boxes->shown[0].title, "Error");
    EXPECT_TRUE(boxes->shown[0].text.startsWith(
        "Error #  13 was generated by logpellmark\rType mismatch"))
        << boxes->shown[0].text.toStdString();
    // No run has read a line yet in this program.
    EXPECT_EQ(boxes->shown[1].title, "Log Pellmark");
    EXPECT_EQ(boxes->shown[1].text, "Line 1 = \rLine 2 = ");
    EXPECT_EQ(window->windowTitle(), "Zavezir - Processing feb.txt");
    EXPECT_FALSE(QFile::exists(folder.filePath("Select.txt")));
    expectPutBack();
}

TEST_F(OpenTest, MissingClipFailsIntoTheReport)
{
    QTemporaryDir emptyProgramFolder;
    makeWindow(emptyProgramFolder.path());
    chooser->answer = writeFile("clip.txt", kW1awNewYear + kPosition);
    search("W1AW");
    clickOpen();

    ASSERT_EQ(boxes->shown.size(), 2u);
    EXPECT_TRUE(boxes->shown[0].text.startsWith("Error #  53 was generated by logpellmark\r"))
        << boxes->shown[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath("Select.txt")));
    expectPutBack();
}

TEST_F(OpenTest, StatusLineTakesTheRoomItsTextNeedsAndTheExtractCanBeShown)
{
    std::string log;
    for (int i = 0; i < 12345; ++i)
        log += kW1awNewYear + kPosition;
    chooser->answer = writeFile("many.txt", log);
    search("W1AW");
    clickOpen();
    auto* status = control<QLabel>("Label1");
    ASSERT_EQ(status->text(), "12345 copied");
    ASSERT_GT(status->sizeHint().width(), PixelsOfTwips(1095, window->logicalDpiX()))
        << "the text needs more than the designed width";
    EXPECT_GE(status->width(), status->sizeHint().width()) << "the whole text is shown";
    EXPECT_EQ(status->x(), PixelsOfTwips(720, window->logicalDpiX()));

    auto* show = window->findChild<QAction*>("MnuShowExtract");
    ASSERT_TRUE(show->isEnabled());
    show->trigger();
    EXPECT_EQ(viewer->shownInFolder, QStringList{folder.filePath("Select.txt")});
}

// A pattern that can match no station is named in the status line, and told of on a line of its
// own in the tool tip; a file with no UI-View record is told from a log without the stations.
TEST_F(OpenTest, StatusLineNamesPatternsThatMatchNoStationAndFilesThatHoldNoRecord)
{
    chooser->answer = writeFile("day.txt", kW1awNewYear + kPosition + kK1abc + kPosition);
    search("W1AW, K1ABC");
    clickOpen();
    auto* status = control<QLabel>("Label1");
    EXPECT_EQ(status->text(), "1 copied; check pattern 2");
    EXPECT_TRUE(status->toolTip().endsWith(
        "\nPattern 2 \" K1ABC\" begins with a space; call signs hold none, so it matches only "
        "a station spelled so."))
        << status->toolTip().toStdString();

    chooser->answer = writeFile("picture.txt", "\x89PNG\r\n\x1A\n");
    clickOpen();
    EXPECT_EQ(status->text(), "No match: no UI-View record in this file; check pattern 2");
}

// Dropping a log onto the window, as a file manager drops it: while Open is enabled, the same as
// choosing it in the dialog; before that, the window takes no drop at all.
TEST_F(OpenTest, DroppedLogIsOpenedAsIfChosen)
{
    const QString log = writeFile("dropped.txt", kW1awNewYear + kPosition);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(log)});
    const auto drop = [&] {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &dropped);
        return true;
    };
    EXPECT_FALSE(window->acceptDrops()) << "Open is not enabled yet";
    search("W1AW");
    ASSERT_TRUE(window->acceptDrops());
    EXPECT_TRUE(drop());
    EXPECT_EQ(chooser->asked, 0);
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(readFile(folder.filePath("Select.txt")), "36526.5123456789\xFEstart\r\n" + kW1awNewYear + kPosition);
    EXPECT_EQ(window->windowTitle(), " dropped.txt");
    EXPECT_FALSE(control<QLineEdit>("TxtCallsign")->acceptDrops()) << "a file dropped there is the window's";
}

TEST_F(OpenTest, PendingEventsAreHandledOnceBeforeTheRunOnlyWhenTheTextHoldsAComma)
{
    const struct {
        const char* search;
        bool handledDuringOpen;
    } cases[] = {{"W1AW,K1ABC", true}, {"W1AW", false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.search);
        chooser->answer = writeFile("comma.txt", kW1awNewYear + kPosition);
        auto* open = control<QPushButton>("CmdOpen");
        auto* search = control<QLineEdit>("TxtCallsign");
        search->clear();
        QTest::keyClicks(search, row.search);
        // Open is hidden only while the command is running.
        bool handled = false, handledDuringOpen = false;
        QTimer::singleShot(0, [&] {
            handled = true;
            handledDuringOpen = !open->isVisible();
        });
        open->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return handled; }));
        EXPECT_EQ(handledDuringOpen, row.handledDuringOpen);
    }
}

// Exit, by the button or by the title bar, while a run is copying: the run stops at its next
// yield, the extract keeps whole records up to there, and the window goes.
class ExitDuringRunTest : public OpenTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExitDuringRunTest, KeepsWhatWasWritten)
{
    logpellmark::FormOptions always = Options();
    always.eventPeriod = std::chrono::milliseconds(0);
    makeWindow(QCoreApplication::applicationDirPath(), always);
    constexpr int kRecords = 20000;
    std::string log;
    for (int i = 0; i < kRecords; ++i)
        log += kW1awNewYear + kPosition;
    chooser->answer = writeFile("long.txt", log);
    const QString extract = folder.filePath("Select.txt");


    // Stands in for the person: once the extract has appeared, ends the program.
    const bool byButton = QLatin1String(GetParam()) == QLatin1String("Exit button");
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        if (!QFile::exists(extract))
            return;
        person.stop();
        if (byButton)
            control<QPushButton>("CmdExit")->click();
        else
            window->close();
    });
    person.start(0);
    search("W1AW");
    clickOpen();

    EXPECT_FALSE(person.isActive()) << "the run ended before the person could press Exit";
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(boxes->shown.empty());
    const std::string written = readFile(extract);
    const std::string marker = "36526.5123456789\xFEstart\r\n";
    const std::string record = kW1awNewYear + kPosition;
    ASSERT_EQ(written.compare(0, marker.size(), marker), 0);
    const std::size_t body = written.size() - marker.size();
    EXPECT_EQ(body % record.size(), 0u) << "only whole records are kept";
    EXPECT_GT(body / record.size(), 0u);
    EXPECT_LT(body / record.size(), static_cast<std::size_t>(kRecords)) << "the run went on";
    EXPECT_EQ(written.substr(marker.size(), record.size()), record);
}

INSTANTIATE_TEST_SUITE_P(ByButtonOrTitleBar, ExitDuringRunTest,
                         ::testing::Values("Exit button", "title bar"),
                         [](const auto& row) {
                             return std::string(row.param[0] == 'E' ? "ExitButton" : "TitleBar");
                         });
