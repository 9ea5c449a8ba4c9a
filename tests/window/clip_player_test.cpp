// Tests of the busy animation: the AVI reader on each frame kind and on broken files, the
// generated search.avi, and the player's play, stop, close, auto-play and active behaviour.
#include "avi_clip.h"
#include "clip_player.h"
#include "failure.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using logpellmark::AviClip;
using logpellmark::Failure;
using logpellmark::LoadAviClip;
using logpellmark::ParseAviClip;

// Widgets need one application object for the whole run.
class QtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so these
        // are static and outlast SetUp.
        static int argc = 1;
        static char name[] = "clip_player_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    // The application goes after the last test but before main returns, rather than during static
    // destruction.
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};
// The initialiser registers the environment before main runs the tests; googletest takes ownership
// of the object, so nothing here deletes it.
[[maybe_unused]] testing::Environment* const kQt = testing::AddGlobalTestEnvironment(new QtEnvironment);

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kOdd = qRgb(10, 20, 30);  // tells the three channels apart

// ---- AVI files written byte by byte ----

QByteArray U32(std::uint32_t value) {
    QByteArray bytes;
    // Lowest byte first, as RIFF stores numbers: 40000 is 0x9C40 and becomes 40 9C 00 00.
    for (int i = 0; i < 4; ++i) bytes.append(char(value >> (8 * i)));
    return bytes;
}
QByteArray U16(std::uint32_t value) { return U32(value).left(2); }
QByteArray Zeros(int count) { return QByteArray(count, '\0'); }

// The size field counts the body alone, while an odd body gets one more byte to keep the next
// chunk on an even offset. A 7-byte body is written with size 7 but takes 8 + 7 + 1 = 16 bytes.
QByteArray Chunk(const char* id, const QByteArray& body) {
    QByteArray chunk = QByteArray(id, 4) + U32(std::uint32_t(body.size())) + body;
    if (body.size() % 2 != 0) chunk.append('\0');
    return chunk;
}
// The four-letter type is part of the body, so the size includes it: a list with nothing in it has
// size 4.
QByteArray List(const char* id, const char* type, const QByteArray& body) {
    return Chunk(id, QByteArray(type, 4) + body);
}

// The defaults make a valid clip, so a test sets only the fields it is about.
struct ClipSpec {
    int width = 2;
    int height = 2;  // negative: rows stored top-down
    int bitCount = 8;
    std::uint32_t compression = 0;  // 0 uncompressed, 1 RLE8
    std::vector<QRgb> palette = {kBlack, kWhite};
    std::optional<std::uint32_t> declaredColours;  // what the header claims, when not the palette's size
    // Two rows of two indices, each padded to 4 bytes. The length is passed because the zero bytes
    // would otherwise end the string.
    std::vector<QByteArray> frames = {QByteArray("\0\1\0\0\1\0\0\0", 8)};
    // 40000 microseconds is the same 1/25 s that scale and rate give below, so by default both
    // headers agree.
    std::uint32_t microsecondsPerFrame = 40000;
    std::uint32_t scale = 1;
    std::uint32_t rate = 25;
    bool framesInRecList = false;
    bool withSound = false;
};

QByteArray BuildClip(const ClipSpec& spec) {
    // The main header is 56 bytes long. It carries the height without its sign; only the strf
    // header tells a top-down clip from a bottom-up one.
    const QByteArray avih = U32(spec.microsecondsPerFrame) + Zeros(12) + U32(std::uint32_t(spec.frames.size())) +
                            U32(0) + U32(spec.withSound ? 2 : 1) + U32(0) + U32(std::uint32_t(spec.width)) +
                            U32(std::uint32_t(std::abs(spec.height))) + Zeros(16);
    // Also 56 bytes, with scale at offset 20 and rate at offset 24; a frame lasts scale / rate
    // seconds.
    const QByteArray strh = QByteArray("vids") + Zeros(16) + U32(spec.scale) + U32(spec.rate) + Zeros(28);
    // The 40-byte bitmap header: bit count at offset 14, compression at 16, colour count at 32. A
    // height of -2 is written as 0xFFFFFFFE, its two's complement form.
    QByteArray strf = U32(40) + U32(std::uint32_t(spec.width)) + U32(std::uint32_t(spec.height)) + U16(1) +
                      U16(std::uint32_t(spec.bitCount)) + U32(spec.compression) + Zeros(12) +
                      U32(spec.declaredColours.value_or(std::uint32_t(spec.palette.size()))) + U32(0);
    // Entries are stored blue, green, red, zero. Starting from a QByteArray makes each + append a
    // byte instead of adding numbers. At other depths no entries are written, though the header
    // still gives the palette's size.
    if (spec.bitCount == 8)
        for (QRgb colour : spec.palette)
            strf += QByteArray(1, char(qBlue(colour))) + char(qGreen(colour)) + char(qRed(colour)) + '\0';

    QByteArray streams = List("LIST", "strl", Chunk("strh", strh) + Chunk("strf", strf));
    if (spec.withSound)
        streams += List("LIST", "strl", Chunk("strh", QByteArray("auds") + Zeros(52)) + Chunk("strf", Zeros(18)));
    QByteArray frames;
    // An empty frame still gets its chunk, with size 0, which is how a repeated frame is written.
    for (const QByteArray& frame : spec.frames) frames += Chunk("00dc", frame);
    if (spec.framesInRecList) frames = List("LIST", "rec ", frames);

    // The JUNK chunk stands between the headers and the frames, so the reader has to skip a chunk
    // it has no use for. No index follows the frames.
    return List("RIFF", "AVI ",
                List("LIST", "hdrl", Chunk("avih", avih) + streams) + Chunk("JUNK", Zeros(6)) +
                    List("LIST", "movi", frames));
}

// Rows top-down, as the image shows them.
using Pixels = std::vector<std::vector<QRgb>>;

// Alpha is forced to opaque, so comparisons look at colour only and match the qRgb constants even
// where a frame is see-through.
Pixels PixelsOf(const QImage& image) {
    Pixels pixels(std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) pixels[std::size_t(y)].push_back(image.pixel(x, y) | 0xFF000000u);
    return pixels;
}

// Other exception types pass through to googletest. When nothing is thrown, the test is marked
// failed and a Failure numbered 0 comes back, so the caller's own checks still have an object to
// look at.
Failure FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure;
    }
    ADD_FAILURE() << "no failure was raised";
    return Failure(0, "", "");
}

// ---- the reader: every frame kind decodes to its exact pixels ----

struct GoodClip {
    const char* name;
    ClipSpec spec;
    std::vector<Pixels> frames;
    std::uint32_t microsecondsPerFrame;
};

std::vector<GoodClip> GoodClips() {
    std::vector<GoodClip> cases;
    {
        // Rows of 3 one-byte pixels padded to 4, bottom row first; index 200 lies past the
        // 4-colour palette and shows black.
        ClipSpec spec;
        spec.width = 3;
        spec.palette = {kWhite, kRed, kGreen, kBlue};
        // The bottom row 1 2 3 is red, green, blue. The top row is 3, octal 310 = 200, and 1:
        // blue, black, red.
        spec.frames = {QByteArray("\1\2\3\0" "\3\310\1\0", 8)};
        cases.push_back({"palette 8-bit, padded rows", spec, {{{kBlue, kBlack, kRed}, {kRed, kGreen, kBlue}}}, 40000});
    }
    {
        // Blue, green, red bytes; rows of 9 bytes padded to 12; frames inside a 'rec ' list.
        ClipSpec spec;
        spec.width = 3;
        spec.bitCount = 24;
        spec.framesInRecList = true;
        // Octal 36 24 12 is 30 20 10, which read as blue, green, red is kOdd; a reader that
        // swapped channels would give (30, 20, 10).
        spec.frames = {QByteArray("\36\24\12" "\0\0\377" "\0\377\0" "\0\0\0"
                                  "\377\0\0" "\377\377\377" "\0\0\0" "\0\0\0", 24)};
        cases.push_back({"24-bit, bottom-up", spec, {{{kBlue, kWhite, kBlack}, {kOdd, kRed, kGreen}}}, 40000});
    }
    {
        // Negative height: the first row stored is the top one; the fourth byte is ignored.
        // With no rate in the main header the stream's 1/20 s stands in.
        ClipSpec spec;
        spec.height = -2;
        spec.bitCount = 32;
        // Zero forces the fallback to the stream header: 1000000 * 1 / 20 = 50000 microseconds.
        spec.microsecondsPerFrame = 0;
        spec.rate = 20;
        spec.frames = {QByteArray("\0\0\377\0" "\36\24\12\0" "\0\377\0\0" "\377\0\0\0", 16)};
        cases.push_back({"32-bit, top-down, stream rate", spec, {{{kRed, kOdd}, {kGreen, kBlue}}}, 50000});
    }
    {
        // Frame 1: an encoded run, end of line; an absolute run of 3 (padded) and a run of 1,
        // end of line; two runs of 2, end of bitmap. Frame 2 is a delta over it: move right 1
        // and up 1, one white pixel, end. Frame 3 is empty and repeats frame 2.
        ClipSpec spec;
        spec.width = 4;
        spec.height = 3;
        spec.compression = 1;
        spec.palette = {kBlack, kRed, kGreen, kBlue, kWhite};
        // In the first frame "\4\1" fills the bottom row with red. "\0\3" copies indices 2 3 4 and
        // is followed by a pad byte, since absolute runs end on an even offset; "\1\1" then adds
        // the red pixel.
        spec.frames = {QByteArray("\4\1\0\0" "\0\3\2\3\4\0\1\1\0\0" "\2\3\2\2\0\1", 20),
                       QByteArray("\0\2\1\1\1\4\0\1", 8), QByteArray()};
        const Pixels first = {{kBlue, kBlue, kGreen, kGreen}, {kGreen, kBlue, kWhite, kRed}, {kRed, kRed, kRed, kRed}};
        // The delta starts at the bottom left, so right 1 and up 1 lands on the second pixel of
        // the middle row. Blue turns white there and the other pixels carry over from the first
        // frame.
        const Pixels second = {{kBlue, kBlue, kGreen, kGreen}, {kGreen, kWhite, kWhite, kRed}, {kRed, kRed, kRed, kRed}};
        cases.push_back({"RLE8 with a delta frame", spec, {first, second, second}, 40000});
    }
    return cases;
}

TEST(AviClipTest, DecodesEachFrameKindToItsPixels) {
    for (const GoodClip& good : GoodClips()) {
        SCOPED_TRACE(good.name);
        try {
            const AviClip clip = ParseAviClip(BuildClip(good.spec), "good.avi");
            // Must be fatal: the loop below indexes both vectors by the expected count.
            ASSERT_EQ(clip.frames.size(), good.frames.size());
            for (std::size_t i = 0; i < good.frames.size(); ++i) EXPECT_EQ(PixelsOf(clip.frames[i]), good.frames[i]) << "frame " << i;
            EXPECT_EQ(clip.microsecondsPerFrame, good.microsecondsPerFrame);
        } catch (const Failure& failure) {
            // Catching here reports the failure under this clip's name and lets the loop go on to
            // the remaining clips.
            ADD_FAILURE() << failure.description();
        }
    }
}

// ---- the reader: anything else fails with 321 and never reads out of bounds ----

QByteArray WithSpec(const std::function<void(ClipSpec&)>& change) {
    ClipSpec spec;
    change(spec);
    return BuildClip(spec);
}

TEST(AviClipTest, RefusesWhatIsNoSuchClip) {
    const QByteArray good = BuildClip(ClipSpec{});
    QByteArray hugeFrameChunk = good;
    // Overwrites the size field just after the chunk's id. The value fits a signed 32-bit number,
    // but adding the chunk's offset to it does not, so a bounds check done in 32-bit signed
    // arithmetic would overflow.
    hugeFrameChunk.replace(hugeFrameChunk.indexOf("00dc") + 4, 4, U32(0x7FFFFFF0));

    // Several cases miss by little. The short frame has 7 bytes where two padded rows need 8. The
    // 16-bit frame has the right 8 bytes, so only its depth is at fault. In the RLE8 cases a run
    // of 3 meets a row of 2, a delta moves up 2 in a picture 2 rows high before drawing, and an
    // absolute run of 5 has only 2 bytes left.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"empty file", QByteArray()},
        {"a text file", QByteArray("11/03/2001 20:14:55 Port 1:DK2ZZ>APU25N:hello\r\n")},
        {"a RIFF file that is no AVI", List("RIFF", "WAVE", Chunk("fmt ", Zeros(16)))},
        {"truncated", good.left(good.size() - 6)},
        {"a frame chunk reaching past the file", hugeFrameChunk},
        {"a sound stream besides the video", WithSpec([](ClipSpec& s) { s.withSound = true; })},
        {"absurd width", WithSpec([](ClipSpec& s) { s.width = 100000; })},
        {"16-bit frames", WithSpec([](ClipSpec& s) { s.bitCount = 16; s.frames = {Zeros(8)}; })},
        {"palette shorter than the header says", WithSpec([](ClipSpec& s) { s.declaredColours = 200; })},
        {"no frames", WithSpec([](ClipSpec& s) { s.frames.clear(); })},
        {"uncompressed frame too short", WithSpec([](ClipSpec& s) { s.frames = {Zeros(7)}; })},
        {"RLE8 run past the end of the row",
         WithSpec([](ClipSpec& s) { s.compression = 1; s.frames = {QByteArray("\3\1\0\1", 4)}; })},
        {"RLE8 delta then a pixel past the top",
         WithSpec([](ClipSpec& s) { s.compression = 1; s.frames = {QByteArray("\0\2\0\2\1\1", 6)}; })},
        {"RLE8 absolute run cut short",
         WithSpec([](ClipSpec& s) { s.compression = 1; s.frames = {QByteArray("\0\5\1\0", 4)}; })},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const Failure failure = FailureOf([&] { ParseAviClip(bytes, "/clips/bad.avi"); });
        EXPECT_EQ(failure.number(), 321);
        EXPECT_EQ(failure.source(), logpellmark::kErrorSource);
        EXPECT_EQ(failure.description(), "Invalid file format: /clips/bad.avi");
    }
}

TEST(AviClipTest, MissingFileAndFolderFailAsTheReportShowsThem) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString missing = folder.filePath("search.avi");
    Failure failure = FailureOf([&] { LoadAviClip(missing); });
    EXPECT_EQ(failure.number(), 53);
    EXPECT_EQ(failure.description(), "File not found: " + missing.toStdString());

    // A folder exists, so it is reported as a bad format and not as a missing file.
    failure = FailureOf([&] { LoadAviClip(folder.path()); });
    EXPECT_EQ(failure.number(), 321);
}

// ---- the generated busy clip ----

TEST(SearchClipTest, GeneratedClipIsAnRle8ClipThatMoves) {
    QFile file(LOGPELLMARK_SEARCH_CLIP);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << LOGPELLMARK_SEARCH_CLIP;
    const QByteArray bytes = file.readAll();
    const AviClip clip = LoadAviClip(LOGPELLMARK_SEARCH_CLIP);

    // Skips the id and size to reach the bitmap header; 14 and 16 below are the offsets of bit
    // count and compression in it.
    const qsizetype strf = bytes.indexOf("strf") + 8;
    EXPECT_EQ(bytes.mid(strf + 14, 2), U16(8)) << "8 bits a pixel";
    EXPECT_EQ(bytes.mid(strf + 16, 4), U32(1)) << "RLE8";

    EXPECT_GE(clip.frames.size(), 12u);
    EXPECT_LE(clip.frames.size(), 20u);
    // Between 10 and 15 frames a second. The division rounds down to 66666, so a clip at exactly
    // 15 passes.
    EXPECT_GE(clip.microsecondsPerFrame, 1000000u / 15);
    EXPECT_LE(clip.microsecondsPerFrame, 1000000u / 10);
    const QImage& first = clip.frames.front();
    EXPECT_LE(first.width(), 65);
    EXPECT_LE(first.height(), 49);
    for (std::size_t i = 0; i < clip.frames.size(); ++i) {
        // The modulo compares the last frame with the first, so the loop has no standstill where
        // it wraps.
        const QImage& next = clip.frames[(i + 1) % clip.frames.size()];
        EXPECT_NE(PixelsOf(clip.frames[i]), PixelsOf(next)) << "frame " << i << " and the next are the same";
        EXPECT_EQ(next.pixel(0, 0), first.pixel(0, 0)) << "the background stays put";
    }
}

// ---- the player ----

// Runs the event loop until `done` holds or two seconds pass; returns whether it held.
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 2000) return false;
        // The player's timer fires only while an event loop runs, so each round runs one for 5 ms
        // and then looks again.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Unlike a sleep, this keeps delivering timer events, so a player that should stand still gets the
// chance to move and be caught.
void Pause(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Each test gets a new folder and player. Members are destroyed in reverse order, so the player
// goes before the folder holding its clip.
class ClipPlayerTest : public testing::Test {
protected:
    // Two frames of 2 x 1 pixels on a see-through background: red, then green, every 40 ms.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ClipSpec spec;
        spec.palette = {kBackground, kRed, kGreen};
        spec.height = 1;
        // In each frame the left pixel is index 0, the background, and the right one carries the
        // colour; two bytes pad the row to 4.
        spec.frames = {QByteArray("\0\1\0\0", 4), QByteArray("\0\2\0\0", 4)};
        QFile file(clipPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(BuildClip(spec));
        // The widget gets the clip's own size, so x in shown() stands for the clip's pixel x.
        player_.resize(2, 1);
    }

    QString clipPath() const { return folder_.filePath("clip.avi"); }
    // grab() renders the widget without it being shown on screen.
    QRgb shown(int x) { return player_.grab().toImage().pixel(x, 0) | 0xFF000000u; }
    int timerInterval() {
        const auto* timer = player_.findChild<QTimer*>();
        // -1 matches no real interval, so a player without a timer fails the comparison instead of
        // crashing the test.
        return timer == nullptr ? -1 : timer->interval();
    }

    static constexpr QRgb kBackground = 0xFF010203u;
    QTemporaryDir folder_;
    ClipPlayer player_;
};

TEST_F(ClipPlayerTest, AutoPlayStartsOnOpenAndLoopsAtTheClipsRate) {
    player_.setAutoPlay(true);
    player_.open(clipPath());
    EXPECT_TRUE(player_.isOpen());
    EXPECT_TRUE(player_.isPlaying());
    // 40000 microseconds per frame, in the timer's milliseconds.
    EXPECT_EQ(timerInterval(), 40);
    EXPECT_EQ(shown(1), kRed);
    EXPECT_NE(shown(0), kBackground) << "the clip's background lets the widget's show";
    EXPECT_TRUE(WaitFor([&] { return shown(1) == kGreen; }));
    EXPECT_TRUE(WaitFor([&] { return shown(1) == kRed; })) << "back to the first frame";
}

TEST_F(ClipPlayerTest, PlayStopAndCloseWithoutAutoPlay) {
    player_.close();  // nothing loaded yet: harmless
    EXPECT_FALSE(player_.isOpen());

    player_.open(clipPath());
    EXPECT_TRUE(player_.isOpen());
    EXPECT_FALSE(player_.isPlaying());
    // Three frame times. The odd number matters with two frames: a player wrongly running would
    // take three steps and end on green, while two or four would bring it back to red unnoticed.
    Pause(120);
    EXPECT_EQ(shown(1), kRed) << "a clip that is not playing stays on its first frame";

    player_.play();
    EXPECT_TRUE(player_.isPlaying());
    ASSERT_TRUE(WaitFor([&] { return shown(1) == kGreen; }));
    player_.stop();
    EXPECT_FALSE(player_.isPlaying());
    // Again three frame times, so a timer still running would have moved on to red.
    Pause(120);
    EXPECT_EQ(shown(1), kGreen) << "stop keeps the frame showing";

    player_.close();
    EXPECT_FALSE(player_.isOpen());
    EXPECT_FALSE(player_.isPlaying());
    EXPECT_NE(shown(1), kGreen) << "a closed player shows no frame";
    player_.play();
    EXPECT_FALSE(player_.isPlaying()) << "nothing to play";
    player_.close();
}

TEST_F(ClipPlayerTest, InactivePlayerIsGreyedAndDoesNotPlay) {
    // Set before auto-play and open, to show that an inactive player loads the clip but does not
    // start it.
    player_.setActive(false);
    EXPECT_FALSE(player_.isActive());
    EXPECT_FALSE(player_.isEnabled());
    player_.setAutoPlay(true);
    player_.open(clipPath());
    EXPECT_TRUE(player_.isOpen());
    EXPECT_FALSE(player_.isPlaying());
    player_.play();
    EXPECT_FALSE(player_.isPlaying());
    // Equal channels mean grey; the frame's pure red, 255 0 0, would fail this.
    const QRgb greyed = shown(1);
    EXPECT_TRUE(qRed(greyed) == qGreen(greyed) && qGreen(greyed) == qBlue(greyed)) << std::hex << greyed;

    player_.setActive(true);
    EXPECT_TRUE(player_.isEnabled());
    player_.play();
    EXPECT_TRUE(player_.isPlaying());
    EXPECT_EQ(shown(1), kRed);
    player_.setActive(false);
    EXPECT_FALSE(player_.isPlaying()) << "made inactive while playing";
}

TEST_F(ClipPlayerTest, FailedOpenLeavesNoClip) {
    player_.setAutoPlay(true);
    player_.open(clipPath());
    ASSERT_TRUE(player_.isPlaying());

    // The earlier clip was playing, so the checks after this show that a failed open also drops
    // the clip it was to replace.
    EXPECT_EQ(FailureOf([&] { player_.open(folder_.filePath("missing.avi")); }).number(), 53);
    EXPECT_FALSE(player_.isOpen());
    EXPECT_FALSE(player_.isPlaying());

    QFile notAClip(folder_.filePath("notes.avi"));
    ASSERT_TRUE(notAClip.open(QIODevice::WriteOnly));
    notAClip.write("not a clip");
    // Writes the buffered text to disk before the player reads it; the object itself is still
    // needed for its file name.
    notAClip.close();
    EXPECT_EQ(FailureOf([&] { player_.open(notAClip.fileName()); }).number(), 321);
    EXPECT_FALSE(player_.isOpen());
}

}  // namespace
