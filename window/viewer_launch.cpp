// The system's text viewer, started detached: the program never waits for it.
#include "viewer_launch.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

bool SystemViewerLaunch::showTextFile(const QString& path)
{
#ifdef Q_OS_WIN
    return QProcess::startDetached(QStringLiteral("notepad.exe"), {QDir::toNativeSeparators(path)});
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#endif
}
