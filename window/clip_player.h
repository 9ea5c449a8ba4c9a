// The busy animation: a widget that plays an AVI clip in a loop at the clip's own rate,
// standing in for the Windows animation control.
#pragma once

#include "avi_clip.h"

#include <QWidget>

#include <cstddef>

class QString;
class QTimer;

class ClipPlayer : public QWidget {
    Q_OBJECT

public:
    explicit ClipPlayer(QWidget* parent = nullptr);

    // Inactive: shown greyed and disabled; it stops playing and will not start.
    void setActive(bool active);
    bool isActive() const;
    // When on, a successful open() starts playing.
    void setAutoPlay(bool on);
    bool autoPlay() const;

    // Loads the clip at `path` in place of any clip before it. Throws logpellmark::Failure 53
    // when the file does not exist and 321 when it is no clip this player can show; the
    // player is then left with no clip.
    void open(const QString& path);
    // Plays from the first frame, looping; does nothing without a clip or while inactive.
    void play();
    // Stops on the frame showing.
    void stop();
    // Stops and unloads the clip; harmless with no clip loaded.
    void close();
    bool isOpen() const;
    bool isPlaying() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showNextFrame();

    logpellmark::AviClip clip_;
    QRgb background_ = 0;  // the clip's see-through colour
    std::size_t frame_ = 0;
    bool active_ = true;
    bool autoPlay_ = false;
    QTimer* timer_;
};
