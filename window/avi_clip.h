// Reading the busy animation's clip: a RIFF AVI file with one video stream of uncompressed
// (8-bit palette, 24 or 32 bits) or RLE8 frames, decoded in full when it is loaded.
#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

class QByteArray;
class QString;

namespace logpellmark {

// The number a clip that cannot be read as such reports ("Invalid file format").
inline constexpr int kInvalidFileFormat = 321;

struct AviClip {
    std::vector<QImage> frames;             // every frame as it is shown, in play order
    std::uint32_t microsecondsPerFrame = 0; // the clip's own rate, never 0 in a loaded clip
};

// Returns the clip held in `bytes`. Throws Failure 321 "Invalid file format: " + path when the
// bytes are no such clip (wrong format, sound, truncation, sizes or offsets that do not fit);
// `path` only names the file in that message.
AviClip ParseAviClip(const QByteArray& bytes, const QString& path);

// Returns the clip in the file at `path`. Throws Failure 53 when the file does not exist, the
// operating system's error when it cannot be read, and 321 as ParseAviClip does.
AviClip LoadAviClip(const QString& path);

}  // namespace logpellmark
