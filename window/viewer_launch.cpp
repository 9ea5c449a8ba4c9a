// The system's text viewer and file manager, started detached: the program never waits for
// them.
#include "viewer_launch.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool SystemViewerLaunch::showTextFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool SystemViewerLaunch::showInFolder(const QString& path)
{
    // The desktop opens the folder; which file manager, and whether it can select the file, is
    // the desktop's own.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}
