// Text, bytes and paths between the window and the engine.
#include "local_text.h"

#include <QFile>

std::string BytesOfText(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

QString TextOfBytes(const std::string& bytes)
{
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::filesystem::path NativePathOfText(const QString& path)
{
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    // File names here are bytes; take them the way Qt itself opens the file.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}
