// The main window's face: its controls as designed, the starting state as they show it, and
// the wiring of the search box, the start-day switch, the date boxes, Help and Exit to the form.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>

#include "clip_player.h"
#include "twips.h"
#include "window_fixture.h"

namespace {

// Exercises the main window through its widgets, which are found by object name, while the
// fixture's viewer and message boxes record what they are asked to show. The layout test converts
// a table of twips at the window's own resolution and compares each control with it. The behaviour
// tests send keys and clicks, then read the state of other controls, above all whether Open is
// enabled, to see that the form was told and that its answer came back. Order matters in them: the
// switch must be on before a date can be entered, and a character key makes the form judge Open
// again.
struct DesignedControl {
    const char* name;
    QString text;
    int left, top, width, height;  // twips, from the client area or the frame
    double points;                 // bold at this size; 0 for the window's default font
};

// Positions count from the parent: ChkDefault at 0, 120 inside Frame1 stands at 4320, 840 in the
// client area. A twip is 1/1440 inch, so at 96 dpi 15 twips make one pixel and a button of 735 by
// 375 comes out at 49 by 25.
const DesignedControl kDesign[] = {
    {"Lbl1", "Search String", 1080, 0, 1425, 240, 9.75},
    {"TxtCallsign", "", 120, 240, 3255, 285, 8.25},
    {"Label2", "Day", 3480, 0, 615, 255, 9.75},
    {"CboDay", "", 3480, 240, 735, 315, 8.25},
    {"Label3", "Month", 4320, 0, 735, 255, 9.75},
    {"CboMonth", "", 4320, 240, 735, 315, 8.25},
    {"Label4", "Year", 5160, 0, 615, 255, 9.75},
    {"CboYear", "", 5160, 240, 735, 315, 8.25},
    {"Label1", "", 720, 600, 1095, 255, 0},
    {"Frame1", "", 4320, 720, 1575, 375, 0},
    {"ChkDefault", "Select Start", 0, 120, 1455, 195, 8.25},
    {"Label5", "New Logfile Name", 2400, 840, 1575, 255, 8.25},
    {"TxtSavCsign", "Select", 2640, 1080, 1095, 285, 8.25},
    {"AnmAVI1", "", 1080, 1080, 975, 735, 0},
    {"CmdOpen", "Open", 120, 1440, 735, 375, 0},
    {"CmdExit", "Exit", 5160, 1440, 735, 375, 0},
};

// A widget of any other class gives an empty string, which is what the rows without text expect.
// The button cast takes in the check box as well as the push buttons.
QString TextOf(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    return {};
}

}  // namespace

TEST_F(WindowTest, ControlsStandWhereTheDesignPutsThem)
{
    // Read from the window for each axis, so that the expected pixels follow the screen the test
    // runs on.
    const double dpiX = window->logicalDpiX();
    const double dpiY = window->logicalDpiY();
    EXPECT_EQ(window->windowTitle(), "Log Pellmark");
    EXPECT_EQ(window->centralWidget()->size(),
              QSize(PixelsOfTwips(6030, dpiX), PixelsOfTwips(2025, dpiY)));

    for (const DesignedControl& design : kDesign) {
        SCOPED_TRACE(design.name);
        auto* widget = control<QWidget>(design.name);
        // Ends the test at a missing control, since the lines below dereference it.
        ASSERT_NE(widget, nullptr);
        const QRect expected = PixelRectOfTwips(design.left, design.top, design.width,
                                                design.height, dpiX, dpiY);
        if (QLatin1String(design.name) == QLatin1String("Lbl1")) {
            // Sized to its text from its designed corner.
            EXPECT_EQ(widget->pos(), expected.topLeft());
            EXPECT_EQ(widget->size(), widget->sizeHint());
        } else {
            EXPECT_EQ(widget->geometry(), expected);
        }
        EXPECT_EQ(TextOf(widget), design.text);
        // Rows with 0 skip the font check, because the default font differs between systems.
        if (design.points > 0) {
            EXPECT_TRUE(widget->font().bold());
            EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), design.points);
        }
    }
    EXPECT_EQ(control<QCheckBox>("ChkDefault")->parentWidget(), control<QWidget>("Frame1"));
    EXPECT_EQ(control<QLineEdit>("TxtSavCsign")->maxLength(), 8);

    // The menus, and each one's items with their shortcuts ("-" a separator, "(*)" the chosen
    // item of a choice, "( )" another).
    QStringList menus;
    for (QAction* top : window->menuBar()->actions()) {
        QStringList items;
        for (QAction* item : top->menu()->actions()) {
            const QString mark = !item->isCheckable() ? "" : item->isChecked() ? "(*) " : "( ) ";
            // An item without a shortcut still gets the blank before it, so its entry ends in a
            // space, and the expected strings keep that space before the bar.
            items << (item->isSeparator() ? QString("-")
                                          : mark + item->objectName() + " " + item->text() + " "
                                                + item->shortcut().toString());
        }
        menus << top->menu()->objectName() + " " + top->text() + ": " + items.join(" | ");
    }
    EXPECT_EQ(menus, QStringList({
                         "MnuExtract &Extract: (*) MnuUiView &UI-View log (.txt)  | "
                         "( ) MnuGpx &GPX track (.gpx)  | ( ) MnuKml &KML for Google Earth (.kml)  | "
                         "( ) MnuCsv &CSV table (.csv)  | - | "
                         "MnuShowExtract &Show the last extract in its folder ",
                         "MnuHelpMenu &Help: MnuHelp Log Pellmark &Help F1 | - | MnuAbout &About "
                         "Log Pellmark ",
                     }));
    EXPECT_FALSE(window->findChild<QAction*>("MnuShowExtract")->isEnabled()) << "no extract yet";
}

TEST_F(WindowTest, TabOrderFollowsTheDesignFromTheSearchBox)
{
    const QStringList expected = {"TxtCallsign", "CmdOpen",  "CmdExit",    "CboDay",
                                  "CboMonth",    "CboYear", "ChkDefault", "TxtSavCsign"};
    QStringList order;
    auto* first = control<QWidget>("TxtCallsign");
    QWidget* widget = first;
    do {
        // The focus chain is a ring that also runs through widgets the design does not list, such
        // as the inner parts of a combo box. Those are passed over, and the walk ends when it is
        // back at the search box.
        if (expected.contains(widget->objectName()) && !order.contains(widget->objectName()))
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(window->focusWidget(), first);
}

// The form's starting state as the controls show it (what the lists hold is the form's).
TEST_F(WindowTest, StartsWithDateBoxesFilledButDisabledAndOpenDisabled)
{
    const struct {
        const char* name;
        QString first, last;
    } dateBoxes[] = {{"CboDay", "01", "31"}, {"CboMonth", "01", "12"}, {"CboYear", "1999", "2027"}};
    for (const auto& box : dateBoxes) {
        SCOPED_TRACE(box.name);
        auto* combo = control<QComboBox>(box.name);
        ASSERT_GT(combo->count(), 0);
        EXPECT_EQ(combo->itemText(0), box.first);
        EXPECT_EQ(combo->itemText(combo->count() - 1), box.last);
        // The lists are filled but no item is chosen, so each box starts out blank.
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_TRUE(combo->isEditable());
        EXPECT_FALSE(combo->isEnabled());
    }
    EXPECT_FALSE(control<QPushButton>("CmdOpen")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("CmdOpen")->isVisible());
    EXPECT_FALSE(control<QCheckBox>("ChkDefault")->isChecked());
    EXPECT_FALSE(control<ClipPlayer>("AnmAVI1")->isVisible());
    EXPECT_FALSE(control<ClipPlayer>("AnmAVI1")->isActive());
}

// A key that makes a character (Return too) reaches the form as a key press; one that makes
// none does not. (Which key does what to Open is the form's rule.)
TEST_F(WindowTest, CharacterKeysInTheSearchBoxReachTheForm)
{
    auto* search = control<QLineEdit>("TxtCallsign");
    auto* open = control<QPushButton>("CmdOpen");
    QTest::keyClick(search, Qt::Key_W);
    EXPECT_TRUE(open->isEnabled()) << "the first key enables Open";
    // The click alone leaves Open as it was; the form judges it again at the next character key.
    // Right therefore has to leave Open enabled, and Return, with no date chosen, has to disable
    // it.
    control<QCheckBox>("ChkDefault")->click();
    QTest::keyClick(search, Qt::Key_Right);
    EXPECT_TRUE(open->isEnabled()) << "a key without a character is no key press";
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_FALSE(open->isEnabled()) << "with the switch on and no date, a key disables Open";
}

TEST_F(WindowTest, EnterIsSwallowedButStillUpdatesOpen)
{
    auto* search = control<QLineEdit>("TxtCallsign");
    // No returnPressed signal shows that the line edit did not act on the keys, while the enabled
    // Open button shows that the form still heard of a key press.
    QSignalSpy returns(search, &QLineEdit::returnPressed);
    QTest::keyClick(search, Qt::Key_Return);
    QTest::keyClick(search, Qt::Key_Enter);
    EXPECT_EQ(returns.count(), 0);
    EXPECT_EQ(search->text(), "");
    EXPECT_TRUE(control<QPushButton>("CmdOpen")->isEnabled());
}

TEST_F(WindowTest, SearchTextIsKeptUpperCaseWithTheCaretAtTheEnd)
{
    auto* search = control<QLineEdit>("TxtCallsign");
    const struct {
        const char* name;
        std::function<void()> edit;
        QString expected;
    } cases[] = {
        {"typed", [&] { QTest::keyClicks(search, "w1aw-9"); }, "W1AW-9"},
        {"pasted",
         [&] {
             QGuiApplication::clipboard()->setText("k1abc*,*-9");
             QTest::keyClick(search, Qt::Key_V, Qt::ControlModifier);
         },
         "K1ABC*,*-9"},
        {"set from code", [&] { search->setText("dl1abc"); }, "DL1ABC"},
        {"typed in the middle",
         [&] {
             // The caret stands after "W1", so X gives "W1XAW". An ordinary insertion would leave
             // the caret at 3; the check below wants it at 5, the end of the text.
             search->setText("W1AW");
             search->setCursorPosition(2);
             QTest::keyClick(search, Qt::Key_X);
         },
         "W1XAW"},
    };
    for (const auto& edit : cases) {
        SCOPED_TRACE(edit.name);
        // The same box serves each case, so text left by the one before would end up in the
        // result.
        search->clear();
        edit.edit();
        EXPECT_EQ(search->text(), edit.expected);
        EXPECT_EQ(search->cursorPosition(), edit.expected.size());
    }
}

TEST_F(WindowTest, SwitchClicksReachTheFormAndItsAnswerReachesTheDateBoxes)
{
    auto* startSwitch = control<QCheckBox>("ChkDefault");
    QComboBox* dates[] = {control<QComboBox>("CboDay"), control<QComboBox>("CboMonth"),
                          control<QComboBox>("CboYear")};
    startSwitch->click();
    for (QComboBox* box : dates)
        EXPECT_TRUE(box->isEnabled());
    // The second click shows that the boxes follow the switch both ways, not just the first time.
    startSwitch->click();
    for (QComboBox* box : dates)
        EXPECT_FALSE(box->isEnabled());
}

TEST_F(WindowTest, HelpShowsTheHelpTextBesideTheProgram)
{
    window->findChild<QAction*>("MnuHelp")->trigger();
    const QString expected = QCoreApplication::applicationDirPath() + "/help.txt";
    EXPECT_EQ(viewer->opened, QStringList{expected});
    // The build places the text there; a person gets a real page, not an empty file.
    EXPECT_GT(QFile(expected).size(), 1000);
}

TEST_F(WindowTest, F1OpensHelpAndAboutNamesTheVersion)
{
    // As the system delivers a key, so that the window's shortcuts see it.
    window->activateWindow();
    // Shortcuts act only in an active window, so without this wait F1 could be sent too early and
    // open nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window->windowHandle(), Qt::Key_F1);
    EXPECT_EQ(viewer->opened, QStringList{QCoreApplication::applicationDirPath() + "/help.txt"});
    window->findChild<QAction*>("MnuAbout")->trigger();
    // Guards the indexing below, which is undefined on an empty list.
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].title, "About Log Pellmark");
    // The \r straight after the version pins its end: a box naming a longer version that merely
    // begins the same way would fail.
    EXPECT_TRUE(boxes->shown[0].text.startsWith("Log Pellmark " LOGPELLMARK_VERSION "\r"))
        << boxes->shown[0].text.toStdString();
}

TEST_F(WindowTest, HelpFallsBackToAReadOnlyWindowOfItsOwn)
{
    // Makes the fixture's viewer report that it did not start, which sends the window to its own
    // help view.
    viewer->starts = false;
    window->findChild<QAction*>("MnuHelp")->trigger();
    auto* text = window->findChild<QPlainTextEdit*>("HelpTextView");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(text->isReadOnly());
    QFile help(QCoreApplication::applicationDirPath() + "/help.txt");
    // Opened without QIODevice::Text, so line ends are compared as stored. toPlainText ends lines
    // with \n, and the comparison holds only if the file does too.
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    EXPECT_EQ(text->toPlainText(), QString::fromUtf8(help.readAll()));
    // In a fixed-pitch face, each line of the file one line on the screen: its tables and
    // indented lists were wrapped into the window's width.
    EXPECT_TRUE(QFontInfo(text->font()).fixedPitch());
    EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Only the width shrinks. The events are then processed so that the new layout is in place
    // before the scroll bar's range is read.
    text->window()->resize(300, text->window()->height());
    QCoreApplication::processEvents();
    EXPECT_GT(text->horizontalScrollBar()->maximum(), 0) << "a narrow window scrolls, not wraps";
}

TEST_F(WindowTest, ADateTypedIntoTheBoxesReachesTheForm)
{
    // The date boxes are disabled until the switch is on, and a disabled box takes no typing.
    control<QCheckBox>("ChkDefault")->click();
    QTest::keyClicks(control<QComboBox>("CboDay"), "17");
    QTest::keyClicks(control<QComboBox>("CboMonth"), "07");
    QTest::keyClicks(control<QComboBox>("CboYear"), "2026");
    // This key makes the form judge Open with the switch on. Without a date it would disable the
    // button, so an enabled one proves that the typed text arrived and not only a list choice.
    QTest::keyClick(control<QLineEdit>("TxtCallsign"), Qt::Key_W);
    EXPECT_TRUE(control<QPushButton>("CmdOpen")->isEnabled()) << "the typed date reached the form";
}

TEST_F(WindowTest, ExitClosesTheWindow)
{
    // No run is in progress here, so the window has to be gone as soon as the click returns.
    QTest::mouseClick(control<QPushButton>("CmdExit"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

// The year box showed "026" for 2026 where its field was too narrow for the text.
TEST_F(WindowTest, DateBoxesShowTheirWidestItemWhole)
{
    // Enables the boxes, so that they are measured as they look in use.
    control<QCheckBox>("ChkDefault")->click();
    for (const char* name : {"CboDay", "CboMonth", "CboYear"}) {
        SCOPED_TRACE(name);
        auto* box = control<QComboBox>(name);
        // The last item stands for the widest: "31", "12" and "2027" have as many digits as any
        // other item in their lists.
        box->setCurrentIndex(box->count() - 1);
        QLineEdit* field = box->lineEdit();
        // Measured in the field's own font. With no text margins, for example, a text 28 pixels
        // wide needs a field of at least 32.
        const int needed = field->fontMetrics().horizontalAdvance(field->text());
        const QMargins margins = field->textMargins();
        // The line edit keeps two pixels a side inside its text margins.
        EXPECT_LE(2 + margins.left() + needed + margins.right() + 2, field->width())
            << field->text().toStdString();
    }
}
