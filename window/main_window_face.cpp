// The Qt window as the form controller sees it: each request of the controller done on the
// window's widgets and platform pieces, with no rule of its own.
#include "main_window_face.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "clip_player.h"
#include "data_folder.h"
#include "file_chooser.h"
#include "message_boxes.h"
#include "native_path.h"
#include "text_window.h"
#include "twips.h"
#include "viewer_launch.h"

using logpellmark::Control;

namespace {

// Decodes by explicit length, so a zero byte inside the string does not cut it short. Face::text()
// encodes back to UTF-8 with toStdString().
QString Text(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

QWidget* FrmTarn1::Face::widgetOf(Control control) const
{
    return window_.widgetOf(control);
}

std::string FrmTarn1::Face::text(Control control) const
{
    QWidget* widget = widgetOf(control);
    QString shown;
    // Check boxes and push buttons both match QAbstractButton; the frame and the clip player match
    // no branch and give an empty string. An editable combo box reports its edit field, so a typed
    // date comes back even when it equals no item.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        shown = edit->text();
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        shown = combo->currentText();
    else if (auto* label = qobject_cast<QLabel*>(widget))
        shown = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        shown = button->text();
    return shown.toStdString();
}

void FrmTarn1::Face::setText(Control control, const std::string& text)
{
    QWidget* widget = widgetOf(control);
    // New text in TxtCallsign emits textChanged, which the window connects to
    // TxtCallsign_Change(), so the controller is called again before this returns.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(Text(text));
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->setEditText(Text(text));
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(Text(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(Text(text));
}

void FrmTarn1::Face::setCaretToEnd(Control control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widgetOf(control)))
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
}

void FrmTarn1::Face::setToolTip(Control control, const std::string& text)
{
    widgetOf(control)->setToolTip(Text(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void FrmTarn1::Face::setEnabled(Control control, bool enabled)
{
    // Qt passes this on to child widgets: disabling Frame1 also disables ChkDefault inside it.
    widgetOf(control)->setEnabled(enabled);
}

void FrmTarn1::Face::setVisible(Control control, bool visible)
{
    widgetOf(control)->setVisible(visible);
}

bool FrmTarn1::Face::isChecked(Control control) const
{
    auto* box = qobject_cast<QAbstractButton*>(widgetOf(control));
    return box != nullptr && box->isChecked();
}

void FrmTarn1::Face::setItems(Control control, const std::vector<std::string>& items)
{
    auto* box = qobject_cast<QComboBox*>(widgetOf(control));
    box->clear();
    for (const std::string& item : items)
        box->addItem(Text(item));
    // Adding the first item to an empty box selects it, so the selection is undone here. That also
    // empties the edit field, so a date to be shown must be set after the items.
    box->setCurrentIndex(-1);
}

int FrmTarn1::Face::textWidthTwips(Control control, const std::string& text) const
{
    QWidget* widget = widgetOf(control);
    // Measures the text alone, in the widget's own font, without margins. At 96 dpi, 50 pixels
    // give 50 * 1440 / 96 = 750 twips; at 110 dpi they give 654.5, which becomes 655.
    const int pixels = widget->fontMetrics().horizontalAdvance(Text(text));
    // Rounded up, so that the width in pixels it comes back as holds the text.
    return static_cast<int>(std::ceil(pixels * 1440.0 / widget->logicalDpiX()));
}

void FrmTarn1::Face::setWidth(Control control, int twips)
{
    QWidget* widget = widgetOf(control);
    widget->resize(PixelsOfTwips(twips, widget->logicalDpiX()), widget->height());
}

void FrmTarn1::Face::setMenuEnabled(logpellmark::MenuItem item, bool enabled)
{
    window_.actionOf(item)->setEnabled(enabled);
}

void FrmTarn1::Face::setMenuChecked(logpellmark::MenuItem item, bool checked)
{
    // setChecked() does not emit triggered, the signal createMenu() connects, so marking an item
    // here does not run MenuItem_Click().
    window_.actionOf(item)->setChecked(checked);
}

void FrmTarn1::Face::setDropAccepted(bool accepted)
{
    window_.setAcceptDrops(accepted);
}

void FrmTarn1::Face::setCaption(const std::string& caption)
{
    window_.setWindowTitle(Text(caption));
}

void FrmTarn1::Face::repaint()
{
    // Paints at once, where update() would wait for the event loop, so a change shows even while
    // the controller is still busy.
    window_.repaint();
}

void FrmTarn1::Face::handlePendingEvents()
{
    // Waiting clicks, keys and a close request are delivered inside this call, so the controller
    // can be re-entered, even by Form_Unload(), before it returns.
    QCoreApplication::processEvents();
}

void FrmTarn1::Face::closeWindow()
{
    window_.close();
}

std::filesystem::path FrmTarn1::Face::chooseLog()
{
    // Cancelling gives an empty path and also clears the remembered name, because chooseLog()
    // stores whatever ask() returns.
    return NativePathOfText(window_.pieces_.fileChooser->chooseLog(&window_));
}

void FrmTarn1::Face::forgetChosenLog()
{
    window_.pieces_.fileChooser->clearFileName();
}

void FrmTarn1::Face::showMessage(const std::string& title, const std::string& text,
                           const std::string& helpFile, long helpContext)
{
    window_.pieces_.messageBoxes->showOk(&window_, Text(title), Text(text), Text(helpFile), helpContext);
}

bool FrmTarn1::Face::askYesNo(const std::string& title, const std::string& text)
{
    return window_.pieces_.messageBoxes->askYesNo(&window_, Text(title), Text(text));
}

void FrmTarn1::Face::setClipActive(bool active)
{
    window_.AnmAVI1->setActive(active);
}

void FrmTarn1::Face::setClipAutoPlay(bool on)
{
    window_.AnmAVI1->setAutoPlay(on);
}

void FrmTarn1::Face::openClip(const std::filesystem::path& clip)
{
    // Failures 53 and 321 thrown by open() pass through to the controller. Playing starts here
    // only if auto-play was switched on beforehand and the player is active.
    window_.AnmAVI1->open(TextOfNativePath(clip));
}

void FrmTarn1::Face::stopClip()
{
    window_.AnmAVI1->stop();
}

void FrmTarn1::Face::closeClip()
{
    window_.AnmAVI1->close();
}

bool FrmTarn1::Face::startViewer(const std::filesystem::path& file)
{
    return window_.pieces_.viewerLaunch->showTextFile(TextOfNativePath(file));
}

bool FrmTarn1::Face::showTextWindow(const std::filesystem::path& file)
{
    return ShowTextWindow(TextOfNativePath(file), &window_);
}

bool FrmTarn1::Face::showInFolder(const std::filesystem::path& file)
{
    return window_.pieces_.viewerLaunch->showInFolder(TextOfNativePath(file));
}

std::filesystem::path FrmTarn1::Face::programFolder() const
{
    // A folder handed in with the pieces is used as it stands, without looking for the clip or
    // help text in it.
    if (!window_.pieces_.programFolder.isEmpty())
        return NativePathOfText(window_.pieces_.programFolder);
    const QString beside = QCoreApplication::applicationDirPath();
    return NativePathOfText(DataFolder(beside, InstalledDataFolder(beside)));
}
