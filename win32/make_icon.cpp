// Draws logpellmark.ico at build time: the window's icon, a magnifying glass over the lines of a
// log page, at 32 and 16 pixels with soft edges. Standard C++ only, so it runs on the build host.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

struct Colour {
    double red, green, blue, alpha;  // 0 to 1, not premultiplied
};

// The drawing in a 32 × 32 square; each shape says whether it covers a point.
struct Point {
    double x, y;
};

double DistanceToSegment(Point p, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double along = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - (a.x + along * dx), p.y - (a.y + along * dy));
}

bool Inside(Point p, double left, double top, double right, double bottom)
{
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

constexpr Colour kPageEdge{90 / 255.0, 90 / 255.0, 90 / 255.0, 1};
constexpr Colour kPaper{1, 1, 1, 1};
constexpr Colour kLogLine{40 / 255.0, 70 / 255.0, 140 / 255.0, 1};
constexpr Colour kRim{30 / 255.0, 30 / 255.0, 30 / 255.0, 1};
constexpr Colour kGlass{1, 230 / 255.0, 120 / 255.0, 170 / 255.0};

// Lays `colour` over `under` (source over).
Colour Over(Colour colour, Colour under)
{
    const double alpha = colour.alpha + under.alpha * (1 - colour.alpha);
    if (alpha <= 0)
        return {0, 0, 0, 0};
    const auto mix = [&](double top, double bottom) {
        return (top * colour.alpha + bottom * under.alpha * (1 - colour.alpha)) / alpha;
    };
    return {mix(colour.red, under.red), mix(colour.green, under.green), mix(colour.blue, under.blue),
            alpha};
}

// The colour of the drawing at one point, shapes laid in the order they are drawn.
Colour ColourAt(Point p)
{
    Colour colour{0, 0, 0, 0};
    // The page, with a one-unit edge centred on its outline.
    if (Inside(p, 2, 2, 24, 29))
        colour = Over(kPaper, colour);
    if (Inside(p, 1.5, 1.5, 24.5, 29.5) && !Inside(p, 2.5, 2.5, 23.5, 28.5))
        colour = Over(kPageEdge, colour);
    // Five log lines, long and short by turns, with square ends.
    for (int line = 0; line < 5; ++line) {
        const double y = 7 + 5 * line;
        const double end = line % 2 ? 15 : 20;
        if (Inside(p, 5 - 0.8, y - 0.8, end + 0.8, y + 0.8))
            colour = Over(kLogLine, colour);
    }
    // The handle, with round ends, under the glass.
    if (DistanceToSegment(p, {22, 22}, {30, 30}) <= 1.5)
        colour = Over(kRim, colour);
    const double fromCentre = std::hypot(p.x - 16, p.y - 16);
    if (fromCentre <= 8)
        colour = Over(kGlass, colour);
    if (std::abs(fromCentre - 8) <= 1)
        colour = Over(kRim, colour);
    return colour;
}

// One image of the icon as bottom-up BGRA rows, each pixel the mean of 8 × 8 samples.
std::vector<std::uint8_t> DrawImage(int size)
{
    constexpr int kSamples = 8;
    const double unit = 32.0 / size;
    std::vector<std::uint8_t> pixels;
    for (int row = size - 1; row >= 0; --row) {
        for (int column = 0; column < size; ++column) {
            double red = 0, green = 0, blue = 0, alpha = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Colour c = ColourAt({(column + (sx + 0.5) / kSamples) * unit,
                                               (row + (sy + 0.5) / kSamples) * unit});
                    red += c.red * c.alpha;
                    green += c.green * c.alpha;
                    blue += c.blue * c.alpha;
                    alpha += c.alpha;
                }
            }
            const auto byte = [](double value) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
            };
            // Straight (not premultiplied) colour, as icons keep it.
            const double shown = alpha > 0 ? alpha : 1;
            pixels.push_back(byte(blue / shown));
            pixels.push_back(byte(green / shown));
            pixels.push_back(byte(red / shown));
            pixels.push_back(byte(alpha / (kSamples * kSamples)));
        }
    }
    return pixels;
}

void Put16(std::vector<std::uint8_t>& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// An icon image: a bitmap header of twice the height (colour, then mask), the BGRA rows, and
// the one-bit mask, all clear, since the alpha channel says what shows.
std::vector<std::uint8_t> IconImage(int size)
{
    std::vector<std::uint8_t> image;
    Put32(image, 40);
    Put32(image, static_cast<std::uint32_t>(size));
    Put32(image, static_cast<std::uint32_t>(size * 2));
    Put16(image, 1);
    Put16(image, 32);
    for (int field = 0; field < 6; ++field)
        Put32(image, 0);
    const std::vector<std::uint8_t> pixels = DrawImage(size);
    image.insert(image.end(), pixels.begin(), pixels.end());
    const int maskRow = ((size + 31) / 32) * 4;
    image.insert(image.end(), static_cast<std::size_t>(maskRow * size), 0);
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_icon OUTPUT.ico\n";
        return 2;
    }
    const std::array<int, 2> sizes = {32, 16};
    std::vector<std::vector<std::uint8_t>> images;
    for (const int size : sizes)
        images.push_back(IconImage(size));

    std::vector<std::uint8_t> icon;
    Put16(icon, 0);
    Put16(icon, 1);  // an icon, not a cursor
    Put16(icon, static_cast<unsigned>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t at = 0; at < images.size(); ++at) {
        icon.push_back(static_cast<std::uint8_t>(sizes[at]));
        icon.push_back(static_cast<std::uint8_t>(sizes[at]));
        icon.push_back(0);  // no palette
        icon.push_back(0);
        Put16(icon, 1);
        Put16(icon, 32);
        Put32(icon, static_cast<std::uint32_t>(images[at].size()));
        Put32(icon, offset);
        offset += static_cast<std::uint32_t>(images[at].size());
    }
    for (const auto& image : images)
        icon.insert(icon.end(), image.begin(), image.end());

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
    if (!out) {
        std::cerr << "make_icon: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
