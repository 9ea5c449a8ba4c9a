// Crossing between the window's text and the file system's names.
#pragma once

#include <QString>
#include <filesystem>

// A path from the window as the file system names it.
std::filesystem::path NativePathOfText(const QString& path);
// A path from the file system as the window names it.
QString TextOfNativePath(const std::filesystem::path& path);
