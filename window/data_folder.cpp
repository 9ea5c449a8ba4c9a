// Finding the clip and the help text of a program that stands alone or is installed.
#include "data_folder.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool HoldsData(const QString& folder)
{
    const QDir dir(folder);
    return QFileInfo::exists(dir.filePath(QStringLiteral("search.avi"))) ||
           QFileInfo::exists(dir.filePath(QStringLiteral("help.txt")));
}

}  // namespace

QString DataFolder(const QString& programFolder, const QString& installedFolder)
{
    if (!HoldsData(programFolder) && HoldsData(installedFolder))
        return installedFolder;
    return programFolder;
}

QString InstalledDataFolder(const QString& programFolder)
{
    // Relative, so that an installed copy works under whatever prefix it was installed to.
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(LOGPELLMARK_DATA_FROM_PROGRAM)));
}
