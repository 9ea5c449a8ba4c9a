// Crossing between the window's text and the engine's bytes: lines, names and paths are
// handed over in the platform's 8-bit character set, unchanged.
#pragma once

#include <QString>
#include <filesystem>
#include <string>

// The text as the platform's 8-bit bytes.
std::string BytesOfText(const QString& text);
// Bytes in the platform's 8-bit set as text.
QString TextOfBytes(const std::string& bytes);
// A path from the window as the file system names it.
std::filesystem::path NativePathOfText(const QString& path);
