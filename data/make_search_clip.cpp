// Draws search.avi, the busy clip the window plays during a run: a magnifier circling over a page
// of text, 8-bit palette, RLE8-compressed, written as a RIFF AVI. Same bytes on every run.
#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kFrames = 16;
constexpr int kFramesPerSecond = 12;

enum Colour : std::uint8_t { Face, Paper, Shadow, Ink, Glass, Rim, Handle, GlassInk, GlassFace, kColours };

// Red, green, blue for each Colour; Face is the classic dialog grey, and the top-left pixel, so a
// player that keys out the clip's background shows the window through it.
constexpr std::array<std::array<std::uint8_t, 3>, kColours> kPalette = {{
    {192, 192, 192},  // Face
    {255, 255, 255},  // Paper
    {128, 128, 128},  // Shadow
    {64, 64, 96},     // Ink
    {214, 236, 255},  // Glass
    {24, 24, 24},     // Rim
    {128, 64, 16},    // Handle
    {0, 0, 160},      // GlassInk
    {176, 200, 224},  // GlassFace
}};

// Word lengths on each line of the page.
const std::vector<std::vector<int>> kLines = {
    {5, 7, 4, 9}, {8, 3, 6, 5}, {4, 6, 10, 5}, {7, 5, 8}, {3, 9, 4, 6},
    {6, 4, 7, 8}, {9, 5, 6},    {4, 7, 3, 8},  {6, 8},
};

// The lens centre's path: a circle in 16 steps, as cos and sin in thousandths.
constexpr std::array<int, kFrames> kCos = {1000, 924, 707, 383, 0, -383, -707, -924,
                                           -1000, -924, -707, -383, 0, 383, 707, 924};
constexpr int kPathX = 28;
constexpr int kPathY = 23;
constexpr int kPathRadius = 9;
// Squared radii of the glass and of the rim around it; the rim stops short of 9 * 9 so that the
// circle has no one-pixel bumps at its four extremes.
constexpr int kGlassRadius2 = 7 * 7;
constexpr int kRimRadius2 = 9 * 9 - 9;

using Frame = std::vector<std::uint8_t>;  // palette indices, rows top-down

int FloorHalf(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }
int Thousandths(int scale, int thousandths) {
    const int product = scale * thousandths;
    return product >= 0 ? (product + 500) / 1000 : -((-product + 500) / 1000);
}

// The still page with its shadow and lines of words on the grey face.
Colour Page(int x, int y) {
    if (x >= 10 && x <= 45 && y >= 4 && y <= 43) {
        const int line = (y - 8) / 4;
        if (y >= 8 && (y - 8) % 4 == 0 && line < int(kLines.size()) && x <= 42) {
            int start = 13;
            for (int word : kLines[std::size_t(line)]) {
                if (x >= start && x < start + word) return Ink;
                start += word + 2;
            }
        }
        return Paper;
    }
    if ((x == 46 && y >= 6 && y <= 44) || (y == 44 && x >= 12 && x <= 46)) return Shadow;
    return Face;
}

// Frame `step`: the page, with the lens showing it at twice the size and a handle to the lower right.
Frame Draw(int step) {
    const int lensX = kPathX + Thousandths(kPathRadius, kCos[std::size_t(step)]);
    const int lensY = kPathY + Thousandths(kPathRadius, kCos[std::size_t((step + kFrames * 3 / 4) % kFrames)]);
    Frame frame(std::size_t(kWidth * kHeight));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int dx = x - lensX;
            const int dy = y - lensY;
            const int distance2 = dx * dx + dy * dy;
            const int along = dx + dy;   // about 1.4 times the distance along the handle
            const int across = dx - dy;  // about 1.4 times the distance across it
            Colour colour = Page(x, y);
            if (distance2 <= kGlassRadius2) {
                const bool glint = dx >= -5 && dx <= -2 && dy >= -5 && dy <= -2 && along == -7;
                switch (Page(lensX + FloorHalf(dx), lensY + FloorHalf(dy))) {
                case Paper: colour = Glass; break;
                case Ink: colour = GlassInk; break;
                case Face: colour = GlassFace; break;
                default: colour = Shadow; break;
                }
                if (glint) colour = Paper;
            } else if (distance2 <= kRimRadius2) {
                colour = Rim;
            } else if (along >= 13 && along <= 26 && across >= -2 && across <= 2) {
                colour = Handle;
            }
            frame[std::size_t(y * kWidth + x)] = colour;
        }
    }
    return frame;
}

// RLE8 for one frame over the one before it (none for a key frame): rows bottom-up, unchanged
// stretches skipped with end-of-line and delta escapes, repeats as encoded runs, the rest as
// absolute runs padded to a word.
std::vector<std::uint8_t> EncodeRle8(const Frame& frame, const Frame* previous) {
    std::vector<std::uint8_t> out;
    int cursorX = 0;
    int cursorY = 0;  // counted from the bottom row, as the decoder counts
    auto moveTo = [&](int x, int y) {
        if (y > cursorY && x < cursorX) {
            out.insert(out.end(), {0, 0});  // end of line
            cursorX = 0;
            ++cursorY;
        }
        while (x != cursorX || y != cursorY) {
            const int dx = std::min(x - cursorX, 255);
            const int dy = std::min(y - cursorY, 255);
            out.insert(out.end(), {0, 2, std::uint8_t(dx), std::uint8_t(dy)});
            cursorX += dx;
            cursorY += dy;
        }
    };
    auto emit = [&](const std::uint8_t* pixels, int count) {
        auto repeats = [&](int at) {
            int run = 1;
            while (at + run < count && run < 255 && pixels[at + run] == pixels[at]) ++run;
            return run;
        };
        for (int at = 0; at < count;) {
            if (const int run = repeats(at); run >= 3) {
                out.insert(out.end(), {std::uint8_t(run), pixels[at]});
                at += run;
                continue;
            }
            int end = at + 1;
            while (end < count && end - at < 255 && repeats(end) < 3) ++end;
            const int length = end - at;
            if (length >= 3) {
                out.insert(out.end(), {0, std::uint8_t(length)});
                out.insert(out.end(), pixels + at, pixels + end);
                if (length % 2 != 0) out.push_back(0);
            } else {
                for (int i = at; i < end; ++i) out.insert(out.end(), {1, pixels[i]});
            }
            at = end;
        }
    };

    for (int y = 0; y < kHeight; ++y) {
        const std::size_t row = std::size_t((kHeight - 1 - y) * kWidth);
        auto changed = [&](int x) {
            return previous == nullptr || (*previous)[row + std::size_t(x)] != frame[row + std::size_t(x)];
        };
        for (int x = 0; x < kWidth;) {
            if (!changed(x)) {
                ++x;
                continue;
            }
            // A stretch of changes; gaps shorter than a delta escape are cheaper to repaint.
            int end = x + 1;
            for (int gap = 0; end + gap < kWidth && gap < 4;) {
                if (changed(end + gap)) {
                    end += gap + 1;
                    gap = 0;
                } else {
                    ++gap;
                }
            }
            moveTo(x, y);
            emit(&frame[row + std::size_t(x)], end - x);
            cursorX = end;
            x = end;
        }
    }
    out.insert(out.end(), {0, 1});  // end of bitmap
    return out;
}

// Little-endian RIFF output with chunk sizes filled in when each chunk ends.
class RiffWriter {
public:
    void FourCC(const char (&code)[5]) { bytes_.insert(bytes_.end(), code, code + 4); }
    void U16(std::uint32_t value) { Put(value, 2); }
    void U32(std::uint32_t value) { Put(value, 4); }
    void Raw(const std::vector<std::uint8_t>& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    std::size_t Begin(const char (&id)[5]) {
        FourCC(id);
        U32(0);
        return bytes_.size();
    }
    std::size_t BeginList(const char (&id)[5], const char (&type)[5]) {
        const std::size_t start = Begin(id);
        FourCC(type);
        return start;
    }
    void End(std::size_t start) {
        const std::size_t size = bytes_.size() - start;
        for (int i = 0; i < 4; ++i) bytes_[start - 4 + std::size_t(i)] = std::uint8_t(size >> (8 * i));
        if (size % 2 != 0) bytes_.push_back(0);
    }
    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    void Put(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes_.push_back(std::uint8_t(value >> (8 * i)));
    }
    std::vector<std::uint8_t> bytes_;
};

std::vector<std::uint8_t> WriteAvi(const std::vector<std::vector<std::uint8_t>>& chunks) {
    std::uint32_t largest = 0;
    for (const auto& chunk : chunks) largest = std::max(largest, std::uint32_t(chunk.size()));
    constexpr std::uint32_t kHasIndex = 0x10;
    constexpr std::uint32_t kKeyFrame = 0x10;
    constexpr std::uint32_t kRle8 = 1;

    RiffWriter riff;
    const std::size_t file = riff.BeginList("RIFF", "AVI ");
    const std::size_t hdrl = riff.BeginList("LIST", "hdrl");
    const std::size_t avih = riff.Begin("avih");
    riff.U32(1000000 / kFramesPerSecond);  // microseconds per frame
    riff.U32(largest * kFramesPerSecond);  // largest data rate
    riff.U32(0);                           // padding granularity
    riff.U32(kHasIndex);
    riff.U32(kFrames);
    riff.U32(0);  // initial frames
    riff.U32(1);  // streams
    riff.U32(largest);
    riff.U32(kWidth);
    riff.U32(kHeight);
    for (int i = 0; i < 4; ++i) riff.U32(0);
    riff.End(avih);

    const std::size_t strl = riff.BeginList("LIST", "strl");
    const std::size_t strh = riff.Begin("strh");
    riff.FourCC("vids");
    riff.FourCC("mrle");
    riff.U32(0);  // flags
    riff.U16(0);  // priority
    riff.U16(0);  // language
    riff.U32(0);  // initial frames
    riff.U32(1);  // scale
    riff.U32(kFramesPerSecond);
    riff.U32(0);  // start
    riff.U32(kFrames);
    riff.U32(largest);
    riff.U32(0xFFFFFFFF);  // quality: the default
    riff.U32(0);           // sample size: varies
    riff.U16(0);
    riff.U16(0);
    riff.U16(kWidth);
    riff.U16(kHeight);
    riff.End(strh);

    const std::size_t strf = riff.Begin("strf");
    riff.U32(40);
    riff.U32(kWidth);
    riff.U32(kHeight);  // positive: rows bottom-up
    riff.U16(1);
    riff.U16(8);
    riff.U32(kRle8);
    riff.U32(kWidth * kHeight);
    riff.U32(0);
    riff.U32(0);
    riff.U32(kColours);
    riff.U32(kColours);
    for (const auto& [red, green, blue] : kPalette) {
        riff.Raw({blue, green, red, 0});
    }
    riff.End(strf);
    riff.End(strl);
    riff.End(hdrl);

    const std::size_t movi = riff.BeginList("LIST", "movi");
    const std::size_t moviType = movi;  // index offsets count from the list's type
    std::vector<std::uint32_t> offsets;
    for (const auto& chunk : chunks) {
        offsets.push_back(std::uint32_t(riff.Size() - moviType));
        const std::size_t frame = riff.Begin("00dc");
        riff.Raw(chunk);
        riff.End(frame);
    }
    riff.End(movi);

    const std::size_t idx1 = riff.Begin("idx1");
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        riff.FourCC("00dc");
        riff.U32(i == 0 ? kKeyFrame : 0);
        riff.U32(offsets[i]);
        riff.U32(std::uint32_t(chunks[i].size()));
    }
    riff.End(idx1);
    riff.End(file);
    return riff.Bytes();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_search_clip OUTPUT.avi\n";
        return 2;
    }
    std::vector<std::vector<std::uint8_t>> chunks;
    Frame previous;
    for (int step = 0; step < kFrames; ++step) {
        const Frame frame = Draw(step);
        chunks.push_back(EncodeRle8(frame, step == 0 ? nullptr : &previous));
        previous = frame;
    }
    const std::vector<std::uint8_t> avi = WriteAvi(chunks);

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(avi.data()), std::streamsize(avi.size()));
    out.close();
    if (!out) {
        std::cerr << "make_search_clip: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
