// Paths between the window and the file system.
#include "native_path.h"

#include <QFile>

std::filesystem::path NativePathOfText(const QString& path)
{
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    // File names here are bytes; take them the way Qt itself opens the file.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString TextOfNativePath(const std::filesystem::path& path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.wstring());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
#endif
}
