// Build tool: writes the window's icon as PNG files at the sizes desktops look for, in the
// layout of the hicolor icon theme (SIZExSIZE/apps/logpellmark.png under the folder given).
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>

#include "window_icon.h"

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: make_icon_images FOLDER\n", stderr);
        return 2;
    }
    // Drawing needs no screen; this runs on build machines without one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString folder = root.filePath(QStringLiteral("%1x%1/apps").arg(size));
        const QString file = QDir(folder).filePath(QStringLiteral("logpellmark.png"));
        if (!QDir().mkpath(folder) || !LogPellmarkIconAt(size).save(file, "PNG")) {
            std::fprintf(stderr, "make_icon_images: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
