// The system's text viewer and file manager, started detached: the program never waits for
// them.
#include "viewer_launch.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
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

bool SystemViewerLaunch::showInFolder(const QString& path)
{
    // The desktop opens the folder; which file manager, and whether it can select the file, is
    // the desktop's own.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}
