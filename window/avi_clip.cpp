// Reading the busy animation's clip: walks the RIFF structure with every size checked against the
// bytes at hand, then decodes each frame over the one before it, as the Windows decoder does.
#include "avi_clip.h"

#include "failure.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace logpellmark {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Bounds that keep a hostile file from costing more than a clip of any sensible size would.
constexpr std::int64_t kMaxSide = 4096;
constexpr std::int64_t kMaxDecodedBytes = std::int64_t{256} << 20;
constexpr std::int64_t kFrameOverhead = 1024;  // what a frame costs beyond its pixels
constexpr std::int64_t kMaxFileBytes = std::int64_t{64} << 20;

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;

// Raised anywhere inside the parser; ParseAviClip turns it into the one failure callers see.
struct NotAClip {};

constexpr std::uint32_t FourCC(const char (&code)[5]) {
    return std::uint32_t{std::uint8_t(code[0])} | std::uint32_t{std::uint8_t(code[1])} << 8 |
           std::uint32_t{std::uint8_t(code[2])} << 16 | std::uint32_t{std::uint8_t(code[3])} << 24;
}

std::uint32_t U32(Bytes bytes, std::size_t at) {
    if (bytes.size() < 4 || at > bytes.size() - 4) throw NotAClip{};
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
           std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

std::uint16_t U16(Bytes bytes, std::size_t at) {
    if (bytes.size() < 2 || at > bytes.size() - 2) throw NotAClip{};
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

std::int32_t I32(Bytes bytes, std::size_t at) { return std::int32_t(U32(bytes, at)); }

// Calls visit(id, body) for each chunk that fills `area`, in order; every chunk must end inside
// the area. Fewer bytes than a chunk header at the end are slack that some writers leave.
template <typename Visit>
void ForEachChunk(Bytes area, Visit&& visit) {
    std::size_t at = 0;
    while (area.size() - at >= 8) {
        const std::uint32_t id = U32(area, at);
        const std::uint32_t size = U32(area, at + 4);
        if (size > area.size() - at - 8) throw NotAClip{};
        visit(id, area.subspan(at + 8, size));
        at += 8 + std::size_t{size};
        if (size % 2 != 0 && at < area.size()) ++at;  // chunks start on even offsets
    }
}

// The type of a LIST chunk and what the list holds after it.
std::uint32_t ListType(Bytes list) { return U32(list, 0); }
Bytes ListContents(Bytes list) { return list.subspan(4); }

struct VideoFormat {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = 0;
    QList<QRgb> palette;  // 256 entries for 8-bit frames, unused indices black
};

VideoFormat ReadVideoFormat(Bytes strf) {
    const std::uint32_t headerSize = U32(strf, 0);
    if (headerSize < 40 || headerSize > strf.size()) throw NotAClip{};
    VideoFormat format;
    format.width = I32(strf, 4);
    const std::int64_t height = I32(strf, 8);
    format.bitCount = U16(strf, 14);
    format.compression = U32(strf, 16);
    format.topDown = height < 0;
    format.height = height < 0 ? -height : height;
    if (format.width <= 0 || format.width > kMaxSide || format.height == 0 || format.height > kMaxSide)
        throw NotAClip{};

    const bool uncompressed = format.compression == kBiRgb &&
                              (format.bitCount == 8 || format.bitCount == 24 || format.bitCount == 32);
    // Run-length frames are always stored bottom-up.
    const bool rle8 = format.compression == kBiRle8 && format.bitCount == 8 && !format.topDown;
    if (!uncompressed && !rle8) throw NotAClip{};

    if (format.bitCount == 8) {
        const std::uint32_t used = U32(strf, 32);
        const std::size_t colours = used == 0 ? 256 : used;
        if (colours > 256 || (strf.size() - headerSize) / 4 < colours) throw NotAClip{};
        format.palette.fill(qRgb(0, 0, 0), 256);
        for (std::size_t i = 0; i < colours; ++i) {
            const Bytes quad = strf.subspan(headerSize + 4 * i, 4);  // blue, green, red, unused
            format.palette[qsizetype(i)] = qRgb(quad[2], quad[1], quad[0]);
        }
    }
    return format;
}

struct Header {
    VideoFormat format;
    std::uint32_t microsecondsPerFrame = 0;
};

// The main header and the one stream's headers; sound, or any second stream, is refused.
Header ReadHeader(Bytes hdrl) {
    std::optional<Bytes> avih;
    std::optional<Bytes> strh;
    std::optional<Bytes> strf;
    int streams = 0;
    ForEachChunk(hdrl, [&](std::uint32_t id, Bytes chunk) {
        if (id == FourCC("avih")) {
            avih = chunk;
        } else if (id == FourCC("LIST") && ListType(chunk) == FourCC("strl")) {
            if (++streams > 1) return;
            ForEachChunk(ListContents(chunk), [&](std::uint32_t innerId, Bytes inner) {
                if (innerId == FourCC("strh")) strh = inner;
                if (innerId == FourCC("strf")) strf = inner;
            });
        }
    });
    if (!avih || streams != 1 || !strh || !strf) throw NotAClip{};
    if (U32(*strh, 0) != FourCC("vids")) throw NotAClip{};

    Header header;
    header.format = ReadVideoFormat(*strf);
    // The main header's rate is the one the animation control plays by; the stream's
    // scale/rate pair stands in when a writer left it zero.
    std::uint64_t micros = U32(*avih, 0);
    if (micros == 0) {
        const std::uint64_t scale = U32(*strh, 20);
        const std::uint64_t rate = U32(*strh, 24);
        if (rate != 0) micros = std::min<std::uint64_t>(scale * 1000000 / rate, UINT32_MAX);
    }
    if (micros == 0) throw NotAClip{};
    header.microsecondsPerFrame = std::uint32_t(micros);
    return header;
}

// Decodes one RLE8 frame over `canvas` (palette indices, rows top-down); the pixels that the
// frame skips with end-of-line, delta or an early end keep the previous frame's values.
void DecodeRle8(Bytes data, std::vector<std::uint8_t>& canvas, std::int64_t width, std::int64_t height) {
    std::int64_t x = 0;
    std::int64_t y = 0;  // counted from the bottom row
    auto put = [&](std::uint8_t index) {
        if (x >= width || y >= height) throw NotAClip{};
        canvas[std::size_t((height - 1 - y) * width + x)] = index;
        ++x;
    };
    std::size_t at = 0;
    while (at < data.size()) {
        if (data.size() - at < 2) throw NotAClip{};
        const std::uint8_t count = data[at];
        const std::uint8_t value = data[at + 1];
        at += 2;
        if (count > 0) {  // encoded run
            for (int i = 0; i < count; ++i) put(value);
            continue;
        }
        switch (value) {
        case 0:  // end of line
            x = 0;
            ++y;
            break;
        case 1:  // end of bitmap
            return;
        case 2:  // delta: move right and up
            if (data.size() - at < 2) throw NotAClip{};
            x += data[at];
            y += data[at + 1];
            at += 2;
            break;
        default:  // absolute run, padded to a word
            if (data.size() - at < value) throw NotAClip{};
            for (std::size_t i = 0; i < value; ++i) put(data[at + i]);
            at += value + (value & 1u);
            break;
        }
    }
}

// Copies an uncompressed 8-bit frame into `canvas` (rows top-down).
void CopyIndexedFrame(Bytes data, const VideoFormat& format, std::vector<std::uint8_t>& canvas) {
    const std::int64_t stride = (format.width + 3) / 4 * 4;
    if (std::int64_t(data.size()) < stride * format.height) throw NotAClip{};
    for (std::int64_t row = 0; row < format.height; ++row) {
        const std::int64_t target = format.topDown ? row : format.height - 1 - row;
        std::memcpy(&canvas[std::size_t(target * format.width)], &data[std::size_t(row * stride)],
                    std::size_t(format.width));
    }
}

QImage IndexedImage(const std::vector<std::uint8_t>& canvas, const VideoFormat& format) {
    QImage image(int(format.width), int(format.height), QImage::Format_Indexed8);
    if (image.isNull()) throw NotAClip{};
    image.setColorTable(format.palette);
    for (std::int64_t row = 0; row < format.height; ++row)
        std::memcpy(image.scanLine(int(row)), &canvas[std::size_t(row * format.width)],
                    std::size_t(format.width));
    return image;
}

// Decodes an uncompressed 24- or 32-bit frame (blue, green, red[, unused] per pixel).
QImage TrueColourImage(Bytes data, const VideoFormat& format) {
    const std::int64_t pixelBytes = format.bitCount / 8;
    const std::int64_t stride = (format.width * pixelBytes + 3) / 4 * 4;
    if (std::int64_t(data.size()) < stride * format.height) throw NotAClip{};
    QImage image(int(format.width), int(format.height), QImage::Format_RGB32);
    if (image.isNull()) throw NotAClip{};
    for (std::int64_t row = 0; row < format.height; ++row) {
        const std::int64_t target = format.topDown ? row : format.height - 1 - row;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(int(target)));
        const std::uint8_t* source = &data[std::size_t(row * stride)];
        for (std::int64_t x = 0; x < format.width; ++x, source += pixelBytes)
            line[x] = qRgb(source[2], source[1], source[0]);
    }
    return image;
}

std::vector<QImage> DecodeFrames(Bytes movi, const VideoFormat& format) {
    const bool indexed = format.bitCount == 8;
    const std::int64_t pixelBytes = indexed ? 1 : 4;
    const std::int64_t frameCost = (format.width * pixelBytes + 3) / 4 * 4 * format.height + kFrameOverhead;
    std::int64_t budget = kMaxDecodedBytes;
    std::vector<std::uint8_t> canvas(indexed ? std::size_t(format.width * format.height) : 0, 0);
    std::vector<QImage> frames;

    auto frame = [&](Bytes data) {
        budget -= frameCost;
        if (budget < 0) throw NotAClip{};
        if (data.empty() && !frames.empty()) {  // an empty chunk repeats the frame before
            frames.push_back(frames.back());
        } else if (format.compression == kBiRle8) {
            DecodeRle8(data, canvas, format.width, format.height);
            frames.push_back(IndexedImage(canvas, format));
        } else if (data.empty()) {  // nothing to show yet: the blank start
            QImage blank = indexed ? IndexedImage(canvas, format)
                                   : QImage(int(format.width), int(format.height), QImage::Format_RGB32);
            if (!indexed) blank.fill(qRgb(0, 0, 0));
            frames.push_back(blank);
        } else if (indexed) {
            CopyIndexedFrame(data, format, canvas);
            frames.push_back(IndexedImage(canvas, format));
        } else {
            frames.push_back(TrueColourImage(data, format));
        }
    };
    auto visit = [&](std::uint32_t id, Bytes chunk) {
        if (id == FourCC("00db") || id == FourCC("00dc")) frame(chunk);
    };
    ForEachChunk(movi, [&](std::uint32_t id, Bytes chunk) {
        if (id == FourCC("LIST") && ListType(chunk) == FourCC("rec "))
            ForEachChunk(ListContents(chunk), visit);
        else
            visit(id, chunk);
    });
    if (frames.empty()) throw NotAClip{};
    return frames;
}

AviClip Parse(Bytes file) {
    if (U32(file, 0) != FourCC("RIFF") || U32(file, 8) != FourCC("AVI ")) throw NotAClip{};
    const std::uint32_t riffSize = U32(file, 4);
    if (riffSize < 4 || riffSize > file.size() - 8) throw NotAClip{};  // truncated
    std::optional<Bytes> hdrl;
    std::optional<Bytes> movi;
    ForEachChunk(file.subspan(12, riffSize - 4), [&](std::uint32_t id, Bytes chunk) {
        if (id != FourCC("LIST")) return;
        const std::uint32_t type = ListType(chunk);
        if (type == FourCC("hdrl") && !hdrl) hdrl = ListContents(chunk);
        if (type == FourCC("movi") && !movi) movi = ListContents(chunk);
    });
    if (!hdrl || !movi) throw NotAClip{};
    const Header header = ReadHeader(*hdrl);
    AviClip clip;
    clip.frames = DecodeFrames(*movi, header.format);
    clip.microsecondsPerFrame = header.microsecondsPerFrame;
    return clip;
}

Failure InvalidFormat(const QString& path) {
    return Failure(kInvalidFileFormat, kErrorSource, "Invalid file format: " + path.toStdString());
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

AviClip ParseAviClip(const QByteArray& bytes, const QString& path) {
    try {
        return Parse(Bytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    } catch (const NotAClip&) {
        throw InvalidFormat(path);
    }
}

AviClip LoadAviClip(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) throw Failure(ErrorNumber::FileNotFound, path.toStdString());
    if (!info.isFile()) throw InvalidFormat(path);

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!file) throw FailureFromErrno(errno, path.toStdString());
    QByteArray bytes;
    char block[65536];
    for (;;) {
        const std::size_t got = std::fread(block, 1, sizeof block, file.get());
        bytes.append(block, qsizetype(got));
        if (bytes.size() > kMaxFileBytes) throw InvalidFormat(path);  // no clip is this large
        if (got < sizeof block) break;
    }
    if (std::ferror(file.get())) throw FailureFromErrno(errno, path.toStdString());
    return ParseAviClip(bytes, path);
}

}  // namespace logpellmark
