// The busy animation: plays a loaded clip's frames on a timer at the clip's own rate, centred
// in the widget with the clip's background letting the window show through, greyed while inactive.
#include "clip_player.h"

#include <QPainter>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <cstdint>

namespace {
// The size of the animation control on the window at 96 dots to the inch.
constexpr QSize kControlSize(65, 49);

// As with the animation control's transparent style, the colour of the first frame's top-left
// pixel is the clip's background and is left unpainted. Greyed frames are washed out towards
// light grey so that an inactive player reads as disabled.
QImage ShownImage(const QImage& frame, QRgb background, bool greyed) {
    QImage image = frame.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x])) == background) {
                line[x] = qRgba(0, 0, 0, 0);
            } else if (greyed) {
                const int grey = 128 + qGray(line[x]) / 2;
                line[x] = qRgb(grey, grey, grey);
            }
        }
    }
    return image;
}
}  // namespace

ClipPlayer::ClipPlayer(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, [this] { showNextFrame(); });
}

void ClipPlayer::setActive(bool active) {
    active_ = active;
    setEnabled(active);
    if (!active) stop();
    update();
}

bool ClipPlayer::isActive() const { return active_; }

void ClipPlayer::setAutoPlay(bool on) { autoPlay_ = on; }

bool ClipPlayer::autoPlay() const { return autoPlay_; }

void ClipPlayer::open(const QString& path) {
    close();
    clip_ = logpellmark::LoadAviClip(path);
    const QRgb corner = clip_.frames.front().pixel(0, 0);
    background_ = qRgb(qRed(corner), qGreen(corner), qBlue(corner));
    update();
    if (autoPlay_) play();
}

void ClipPlayer::play() {
    if (!isOpen() || !active_) return;
    frame_ = 0;
    // Rounded to whole milliseconds, and never zero so a hostile rate cannot spin the event loop.
    const auto milliseconds = std::max<std::uint64_t>(1, (std::uint64_t{clip_.microsecondsPerFrame} + 500) / 1000);
    timer_->start(int(milliseconds));
    update();
}

void ClipPlayer::stop() { timer_->stop(); }

void ClipPlayer::close() {
    stop();
    clip_ = {};
    frame_ = 0;
    update();
}

bool ClipPlayer::isOpen() const { return !clip_.frames.empty(); }

bool ClipPlayer::isPlaying() const { return timer_->isActive(); }

QSize ClipPlayer::sizeHint() const { return isOpen() ? clip_.frames.front().size() : kControlSize; }

void ClipPlayer::showNextFrame() {
    frame_ = (frame_ + 1) % clip_.frames.size();
    update();
}

void ClipPlayer::paintEvent(QPaintEvent*) {
    if (!isOpen()) return;
    const QImage image = ShownImage(clip_.frames[frame_], background_, !isEnabled());
    QPainter painter(this);
    painter.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
}
