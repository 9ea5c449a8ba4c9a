// The main window on Qt: its controls as designed, their events handed to the form controller,
// and what the controller asks of the window done with Qt.
#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <vector>

#include "clip_player.h"
#include "file_chooser.h"
#include "form_design.h"
#include "main_window_face.h"
#include "message_boxes.h"
#include "native_path.h"
#include "twips.h"
#include "viewer_launch.h"
#include "window_icon.h"

using logpellmark::Control;
using logpellmark::DesignOf;

namespace {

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

// `widget` named, and lettered as designed.
template <typename Widget>
Widget* Designed(Widget* widget, Control control)
{
    const logpellmark::ControlDesign& design = DesignOf(control);
    widget->setObjectName(QLatin1String(design.name));
    if (design.boldPoints > 0)
        widget->setFont(DesignFont(design.boldPoints));
    return widget;
}

QComboBox* DateBox(QWidget* parent, Control control)
{
    auto* box = Designed(new QComboBox(parent), control);
    box->setEditable(true);
    // A file dropped on the box is the window's to take.
    box->lineEdit()->setAcceptDrops(false);
    // Typed text picks no item and adds none: the date is read from the text when Open runs.
    box->setInsertPolicy(QComboBox::NoInsert);
    // The field is narrow: with the line edit's own margin of two pixels a side, "2026" ran
    // past it and the field scrolled its first digit out of sight. A pixel less a side keeps
    // the widest item whole.
    box->lineEdit()->setTextMargins(-1, 0, -1, 0);
    return box;
}

QLabel* Caption(QWidget* parent, Control control, Qt::Alignment alignment)
{
    auto* label = Designed(new QLabel(QLatin1String(DesignOf(control).text), parent), control);
    label->setAlignment(alignment);
    return label;
}

template <typename Button>
Button* Labelled(QWidget* parent, Control control)
{
    return Designed(new Button(QLatin1String(DesignOf(control).text), parent), control);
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
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(client);

    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    Lbl1 = Caption(client, Control::Lbl1, centred);
    TxtCallsign = Designed(new QLineEdit(client), Control::TxtCallsign);
    TxtCallsign->setAcceptDrops(false);
    TxtCallsign->installEventFilter(this);
    connect(TxtCallsign, &QLineEdit::textChanged, this, [this] { form_->TxtCallsign_Change(); });

    Label2 = Caption(client, Control::Label2, centred);
    CboDay = DateBox(client, Control::CboDay);
    Label3 = Caption(client, Control::Label3, centred);
    CboMonth = DateBox(client, Control::CboMonth);
    Label4 = Caption(client, Control::Label4, centred);
    CboYear = DateBox(client, Control::CboYear);

    Label1 = Designed(new QLabel(client), Control::Label1);

    Frame1 = Designed(new QFrame(client), Control::Frame1);
    Frame1->setFrameShape(QFrame::NoFrame);
    ChkDefault = Labelled<QCheckBox>(Frame1, Control::ChkDefault);
    // The box stands to the right of its text.
    ChkDefault->setLayoutDirection(Qt::RightToLeft);
    connect(ChkDefault, &QCheckBox::toggled, this, [this] { form_->ChkDefault_Click(); });

    Label5 = Caption(client, Control::Label5, Qt::AlignLeft | Qt::AlignTop);
    TxtSavCsign = Designed(new QLineEdit(client), Control::TxtSavCsign);
    TxtSavCsign->setMaxLength(logpellmark::kNameLength);
    TxtSavCsign->setAcceptDrops(false);

    AnmAVI1 = Designed(new ClipPlayer(client), Control::AnmAVI1);

    CmdOpen = Labelled<QPushButton>(client, Control::CmdOpen);
    connect(CmdOpen, &QPushButton::clicked, this, [this] { form_->CmdOpen_Click(); });
    CmdExit = Labelled<QPushButton>(client, Control::CmdExit);
    connect(CmdExit, &QPushButton::clicked, this, [this] { form_->CmdExit_Click(); });
}

void FrmTarn1::createMenu()
{
    for (const logpellmark::MenuDesign& design : logpellmark::kMenuBar) {
        QMenu* menu = menuBar()->addMenu(QLatin1String(design.caption));
        menu->setObjectName(QLatin1String(design.name));
        // The menu's choice, drawn as one: the chosen item with a round mark.
        auto* choice = new QActionGroup(menu);
        for (std::size_t i = 0; i < design.itemCount; ++i) {
            const logpellmark::MenuItemDesign& item = design.items[i];
            if (item.separatorBefore)
                menu->addSeparator();
            QAction* action = menu->addAction(QLatin1String(item.caption));
            action->setObjectName(QLatin1String(item.name));
            action->setShortcut(QKeySequence(QLatin1String(item.shortcut)));
            if (item.choice) {
                action->setCheckable(true);
                choice->addAction(action);
            }
            connect(action, &QAction::triggered, this,
                    [this, chosen = item.item] { form_->MenuItem_Click(chosen); });
            menuItems_[item.item] = action;
        }
    }
}

QAction* FrmTarn1::actionOf(logpellmark::MenuItem item) const
{
    return menuItems_.at(item);
}

void FrmTarn1::placeControls()
{
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    centralWidget()->setFixedSize(PixelsOfTwips(logpellmark::kClientWidthTwips, dpiX),
                                  PixelsOfTwips(logpellmark::kClientHeightTwips, dpiY));
    // Nothing in the window would grow with it, so it keeps its designed size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    for (const logpellmark::ControlDesign& design : logpellmark::kFormDesign) {
        widgetOf(design.control)->setGeometry(PixelRectOfTwips(design.left, design.top,
                                                               design.width, design.height,
                                                               dpiX, dpiY));
    }
    // Sized to its text from its designed left edge, as the design's label is.
    Lbl1->resize(Lbl1->sizeHint());
}

void FrmTarn1::setFocusOrder()
{
    // The design's order, over the controls that take the focus.
    QWidget* previous = nullptr;
    for (const logpellmark::ControlDesign& design : logpellmark::kFormDesign) {
        if (!design.takesFocus)
            continue;
        if (previous != nullptr)
            QWidget::setTabOrder(previous, widgetOf(design.control));
        previous = widgetOf(design.control);
    }
    TxtCallsign->setFocus();
}

QWidget* FrmTarn1::widgetOf(Control control) const
{
    switch (control) {
    case Control::Lbl1: return Lbl1;
    case Control::TxtCallsign: return TxtCallsign;
    case Control::Label2: return Label2;
    case Control::CboDay: return CboDay;
    case Control::Label3: return Label3;
    case Control::CboMonth: return CboMonth;
    case Control::Label4: return Label4;
    case Control::CboYear: return CboYear;
    case Control::Label1: return Label1;
    case Control::Frame1: return Frame1;
    case Control::ChkDefault: return ChkDefault;
    case Control::Label5: return Label5;
    case Control::TxtSavCsign: return TxtSavCsign;
    case Control::AnmAVI1: return AnmAVI1;
    case Control::CmdOpen: return CmdOpen;
    case Control::CmdExit: return CmdExit;
    }
    return nullptr;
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

void FrmTarn1::dragEnterEvent(QDragEnterEvent* event)
{
    // Files only; the form decides what a drop of them does.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && std::all_of(urls.begin(), urls.end(),
                                       [](const QUrl& url) { return url.isLocalFile(); }))
        event->acceptProposedAction();
}

void FrmTarn1::dropEvent(QDropEvent* event)
{
    std::vector<std::filesystem::path> files;
    for (const QUrl& url : event->mimeData()->urls())
        files.push_back(NativePathOfText(url.toLocalFile()));
    event->acceptProposedAction();
    form_->Form_DragDrop(files);
}

void FrmTarn1::closeEvent(QCloseEvent* event)
{
    form_->Form_Unload();
    event->accept();
    QCoreApplication::quit();
}
