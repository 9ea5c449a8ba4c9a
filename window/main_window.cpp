// The main window's controls, their starting state and the rules that tie them together:
// the search box, the start-day switch, Help and Exit. The Open command is in open_command.cpp.
#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "clip_player.h"
#include "file_chooser.h"
#include "message_boxes.h"
#include "twips.h"
#include "viewer_launch.h"
#include "window_icon.h"

namespace {

// The client area below the menu bar, in twips.
constexpr int kClientWidth = 6030;
constexpr int kClientHeight = 2025;
// Longest name of the new log, without ".txt".
constexpr int kNameLength = 8;

// The design's face, bold, at `points`; where the system lacks it, the closest sans-serif.
QFont DesignFont(double points)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPointSizeF(points);
    return font;
}

template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QStringList TwoDigitNumbers(int last)
{
    QStringList numbers;
    for (int n = 1; n <= last; ++n)
        numbers << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return numbers;
}

QComboBox* DateBox(QWidget* parent, const char* name)
{
    auto* box = Named(new QComboBox(parent), name);
    box->setEditable(true);
    // Typed text picks no item and adds none: the date is read from the text when Open runs.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setFont(DesignFont(8.25));
    return box;
}

QLabel* Caption(QWidget* parent, const char* name, const char* text, double points,
                Qt::Alignment alignment)
{
    auto* label = Named(new QLabel(QLatin1String(text), parent), name);
    label->setFont(DesignFont(points));
    label->setAlignment(alignment);
    return label;
}

PlatformPieces RealPieces()
{
    PlatformPieces pieces;
    pieces.fileChooser = std::make_unique<DialogFileChooser>();
    pieces.messageBoxes = std::make_unique<DialogMessageBoxes>();
    pieces.viewerLaunch = std::make_unique<SystemViewerLaunch>();
    return pieces;
}

}  // namespace

FrmTarn1::FrmTarn1(QWidget* parent) : FrmTarn1(RealPieces(), parent) {}

FrmTarn1::FrmTarn1(PlatformPieces pieces, QWidget* parent)
    : QMainWindow(parent), pieces_(std::move(pieces))
{
    setObjectName(QStringLiteral("FrmTarn1"));
    setWindowTitle(QLatin1String(kProgramTitle));
    setWindowIcon(LogPellmarkIcon());
    createControls();
    createMenu();
    placeControls();
    setFocusOrder();
    Form_Load();
}

FrmTarn1::~FrmTarn1() = default;

void FrmTarn1::createControls()
{
    auto* client = Named(new QWidget(this), "Client");
    setCentralWidget(client);

    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    Lbl1 = Caption(client, "Lbl1", "Search String", 9.75, centred);
    TxtCallsign = Named(new QLineEdit(client), "TxtCallsign");
    TxtCallsign->setFont(DesignFont(8.25));
    TxtCallsign->installEventFilter(this);
    connect(TxtCallsign, &QLineEdit::textChanged, this, [this] { TxtCallsign_Change(); });

    Label2 = Caption(client, "Label2", "Day", 9.75, centred);
    CboDay = DateBox(client, "CboDay");
    Label3 = Caption(client, "Label3", "Month", 9.75, centred);
    CboMonth = DateBox(client, "CboMonth");
    Label4 = Caption(client, "Label4", "Year", 9.75, centred);
    CboYear = DateBox(client, "CboYear");

    Label1 = Named(new QLabel(client), "Label1");

    Frame1 = Named(new QFrame(client), "Frame1");
    Frame1->setFrameShape(QFrame::NoFrame);
    ChkDefault = Named(new QCheckBox(QStringLiteral("Select Start"), Frame1), "ChkDefault");
    ChkDefault->setFont(DesignFont(8.25));
    // The box stands to the right of its text.
    ChkDefault->setLayoutDirection(Qt::RightToLeft);
    connect(ChkDefault, &QCheckBox::toggled, this, [this] { ChkDefault_Click(); });

    Label5 = Caption(client, "Label5", "New Logfile Name", 8.25, Qt::AlignLeft | Qt::AlignTop);
    TxtSavCsign = Named(new QLineEdit(client), "TxtSavCsign");
    TxtSavCsign->setFont(DesignFont(8.25));
    TxtSavCsign->setMaxLength(kNameLength);

    AnmAVI1 = Named(new ClipPlayer(client), "AnmAVI1");

    CmdOpen = Named(new QPushButton(QStringLiteral("Open"), client), "CmdOpen");
    connect(CmdOpen, &QPushButton::clicked, this, [this] { CmdOpen_Click(); });
    CmdExit = Named(new QPushButton(QStringLiteral("Exit"), client), "CmdExit");
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExit_Click(); });
}

void FrmTarn1::createMenu()
{
    MnuHelp = Named(menuBar()->addAction(QStringLiteral("&Help")), "MnuHelp");
    connect(MnuHelp, &QAction::triggered, this, [this] { MnuHelp_Click(); });
}

void FrmTarn1::placeControls()
{
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    auto place = [dpiX, dpiY](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(PixelRectOfTwips(left, top, width, height, dpiX, dpiY));
    };
    centralWidget()->setFixedSize(PixelsOfTwips(kClientWidth, dpiX),
                                  PixelsOfTwips(kClientHeight, dpiY));
    // Nothing in the window would grow with it, so it keeps its designed size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    place(Lbl1, 1080, 0, 1425, 240);
    // Sized to its text from its designed left edge, as the design's label is.
    Lbl1->resize(Lbl1->sizeHint());
    place(TxtCallsign, 120, 240, 3255, 285);
    place(Label2, 3480, 0, 615, 255);
    place(CboDay, 3480, 240, 735, 315);
    place(Label3, 4320, 0, 735, 255);
    place(CboMonth, 4320, 240, 735, 315);
    place(Label4, 5160, 0, 615, 255);
    place(CboYear, 5160, 240, 735, 315);
    place(Label1, 720, 600, 1095, 255);
    place(Frame1, 4320, 720, 1575, 375);
    place(ChkDefault, 0, 120, 1455, 195);
    place(Label5, 2400, 840, 1575, 255);
    place(TxtSavCsign, 2640, 1080, 1095, 285);
    place(AnmAVI1, 1080, 1080, 975, 735);
    place(CmdOpen, 120, 1440, 735, 375);
    place(CmdExit, 5160, 1440, 735, 375);
}

void FrmTarn1::setFocusOrder()
{
    // The design's order, over the controls that take the focus; labels, the frame and the
    // animation are passed over.
    QWidget* const order[] = {TxtCallsign, CmdOpen, CmdExit, CboDay, CboMonth, CboYear,
                              ChkDefault, TxtSavCsign};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    TxtCallsign->setFocus();
}

void FrmTarn1::Form_Load()
{
    TxtSavCsign->setText(QStringLiteral("Select"));
    AnmAVI1->setActive(false);
    AnmAVI1->hide();
    CboDay->addItems(TwoDigitNumbers(31));
    CboMonth->addItems(TwoDigitNumbers(12));
    CboYear->addItems({QStringLiteral("1999"), QStringLiteral("2000"), QStringLiteral("2001"),
                       QStringLiteral("2002")});
    for (QComboBox* box : {CboDay, CboMonth, CboYear}) {
        box->setCurrentIndex(-1);
        box->setEnabled(false);
    }
    CmdOpen->setEnabled(false);
}

void FrmTarn1::TxtCallsign_Change()
{
    const QString upper = TxtCallsign->text().toUpper();
    if (upper != TxtCallsign->text())
        TxtCallsign->setText(upper);  // comes back here once, with nothing left to change
    TxtCallsign->setCursorPosition(static_cast<int>(TxtCallsign->text().size()));
}

void FrmTarn1::TxtCallsign_KeyPress(int& keyAscii)
{
    if (keyAscii == '\r') {
        keyAscii = 0;
        TxtCallsign->setText(TxtCallsign->text().toUpper());
    }
    const bool dateMissing = CboDay->currentIndex() < 0 || CboMonth->currentIndex() < 0
                             || CboYear->currentIndex() < 0;
    CmdOpen->setEnabled(!(ChkDefault->isChecked() && dateMissing));
}

void FrmTarn1::ChkDefault_Click()
{
    const bool on = ChkDefault->isChecked();
    for (QComboBox* box : {CboDay, CboMonth, CboYear})
        box->setEnabled(on);
}

void FrmTarn1::CmdExit_Click()
{
    close();
}

void FrmTarn1::MnuHelp_Click()
{
    pieces_.viewerLaunch->showTextFile(programFolder() + QStringLiteral("/help.txt"));
}

bool FrmTarn1::eventFilter(QObject* watched, QEvent* event)
{
    // A character key in the search box: the key-press rule sees it before the box does and
    // may swallow it. Keys without a character (arrows, shifts) are not key presses here.
    if (watched == TxtCallsign && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) {
            int keyAscii = text.front().unicode();
            TxtCallsign_KeyPress(keyAscii);
            if (keyAscii == 0)
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void FrmTarn1::closeEvent(QCloseEvent* event)
{
    // Exit and the title bar's close end the program alike; a run in progress stops at its
    // next yield with its files closed and what it wrote kept.
    exitRequested_ = true;
    event->accept();
    QCoreApplication::quit();
}

QString FrmTarn1::programFolder() const
{
    return pieces_.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                           : pieces_.programFolder;
}
