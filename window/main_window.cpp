// The main window on Qt: its controls as designed, their events handed to the form controller,
// and what the controller asks of the window done with Qt.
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
#include "main_window_face.h"
#include "message_boxes.h"
#include "twips.h"
#include "viewer_launch.h"
#include "window_icon.h"

namespace {

// The client area below the menu bar, in twips.
constexpr int kClientWidth = 6030;
constexpr int kClientHeight = 2025;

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
    : QMainWindow(parent), pieces_(std::move(pieces)), face_(std::make_unique<Face>(*this)),
      form_(std::make_unique<logpellmark::FormController>(*face_, pieces_.formOptions))
{
    setObjectName(QStringLiteral("FrmTarn1"));
    setWindowTitle(QLatin1String(logpellmark::kProgramTitle));
    setWindowIcon(LogPellmarkIcon());
    createControls();
    createMenu();
    placeControls();
    setFocusOrder();
    form_->Form_Load();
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
    connect(TxtCallsign, &QLineEdit::textChanged, this, [this] { form_->TxtCallsign_Change(); });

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
    connect(ChkDefault, &QCheckBox::toggled, this, [this] { form_->ChkDefault_Click(); });

    Label5 = Caption(client, "Label5", "New Logfile Name", 8.25, Qt::AlignLeft | Qt::AlignTop);
    TxtSavCsign = Named(new QLineEdit(client), "TxtSavCsign");
    TxtSavCsign->setFont(DesignFont(8.25));
    TxtSavCsign->setMaxLength(logpellmark::kNameLength);

    AnmAVI1 = Named(new ClipPlayer(client), "AnmAVI1");

    CmdOpen = Named(new QPushButton(QStringLiteral("Open"), client), "CmdOpen");
    connect(CmdOpen, &QPushButton::clicked, this, [this] { form_->CmdOpen_Click(); });
    CmdExit = Named(new QPushButton(QStringLiteral("Exit"), client), "CmdExit");
    connect(CmdExit, &QPushButton::clicked, this, [this] { form_->CmdExit_Click(); });
}

void FrmTarn1::createMenu()
{
    MnuHelp = Named(menuBar()->addAction(QStringLiteral("&Help")), "MnuHelp");
    connect(MnuHelp, &QAction::triggered, this, [this] { form_->MnuHelp_Click(); });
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

bool FrmTarn1::eventFilter(QObject* watched, QEvent* event)
{
    // A character key in the search box: the form sees it before the box does and may swallow
    // it. Keys without a character (arrows, shifts) are not key presses here.
    if (watched == TxtCallsign && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) {
            int keyAscii = text.front().unicode();
            form_->TxtCallsign_KeyPress(keyAscii);
            if (keyAscii == 0)
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void FrmTarn1::closeEvent(QCloseEvent* event)
{
    form_->Form_Unload();
    event->accept();
    QCoreApplication::quit();
}
