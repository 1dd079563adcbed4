/*
 * Tests PCX decoding along two ways: ReadPcx, which fills a bottom-up container and returns a
 * code, and DecodePcx, which gives the finished picture or a refusal. A table of small hand-coded
 * files fixes the container's pixels and colours, and the same table is then used to hold the
 * picture against the container. Longer generated streams are compared with a simple decoder
 * written here. The last test covers the buffered reader that ReadPcx takes its bytes from.
 */
#include "image_bytes.h"

#include "imaging/pcx.h"
#include "imaging/pictureFormats.h"
#include "platform/dialogs.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace velkora;
using namespace velkora::test;

namespace
{

// The file object takes over the buffer and both end with this call, while the container stays
// with the caller. `why` may be left out when only the code matters.
int DecodeBytes(const Bytes &bytes, std::unique_ptr<TUniDIB> &container, std::string *why = nullptr)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(AsQByteArray(bytes));
    buffer->open(QIODevice::ReadOnly);
    TBufferedFile file(std::move(buffer));
    return ReadPcx(file, container, why);
}

// Rows are counted as they lie in memory, bottom line first: line y of the picture is memoryRow
// Rows() - 1 - y. The value is a colour index up to 8 bits and 0xRRGGBB for 24.
struct Px {
    int x, memoryRow;
    uint32_t value;
};
struct Colour {
    int index;
    uint8_t red, green, blue;
};

// For files refused with kPcxFailed or kPcxNotPcx only `code` is compared; the later fields can
// then be left at their defaults.
struct PcxCase {
    const char *name;
    Bytes file;
    int code;
    int width = 0, rows = 0, bitCount = 0;
    std::vector<Px> pixels = {};
    std::vector<Colour> colours = {};
};

// One line of `width` pixels without padding; `width` must be at least 1, as xmax is inclusive.
Bytes EightBitLine(uint16_t width, const Bytes &data, const Bytes &tail = {})
{
    return Pcx({.xmax = uint16_t(width - 1), .bytesPerLine = width}, data, tail);
}

// Each entry differs in red, so a shifted palette is noticed: colour 1 is (1, 254, 0).
auto GreyRamp = [](int i) { return std::tuple{i, 255 - i, i / 2}; };

// Photo-like lines, coded as one stream of `count` bytes: literals, short and
// long runs, runs of nothing (192), bytes above 191 as runs of one, long
// stretches of bytes above 191, runs that cross lines, planes and the 64 KiB
// buffer.
Bytes PhotoCoded(size_t count)
{
    Bytes out;
    // A fixed seed, so that every run of the tests sees the same bytes.
    uint32_t seed = 7;
    // The step is the run length, which may be 0: then two bytes are written and nothing is
    // counted. The loop still ends because the seed moves on each time.
    for (size_t i = 0; i < count;) {
        seed = seed * 1103515245u + 12345u;
        const uint8_t v = uint8_t(seed >> 16);
        // A run is cut to what is left, so the stream decodes to exactly `count` bytes.
        const size_t run = (seed >> 8) % 7 == 0 ? std::min<size_t>((seed >> 4) & 63, count - i) : 1;
        // Bytes from 192 up would be taken for run bytes, so even a single one needs the prefix
        // 0xC1. A run of one below 192 is written as a plain literal.
        if (run != 1 || v >= 192)
            out.push_back(uint8_t(0xC0 | run));
        out.push_back(v);
        i += run;
    }
    return out;
}

// The stream decoded a byte at a time, as plainly as it can be written.
Bytes PlainDecode(const Bytes &data)
{
    Bytes out;
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] < 192)
            out.push_back(data[i]);
        else if (i + 1 < data.size()) {
            // The low six bits are the count: 0xC5 0x07 adds five 7s and 0xC0 0x55 adds nothing. A
            // run byte at the very end has no value and is dropped.
            out.insert(out.end(), size_t(data[i] & 63), data[i + 1]);
            ++i;
        }
    }
    return out;
}

} // namespace

// Shared by two tests: one checks the listed values, the other compares the container with the
// picture for the same files. A case added here runs through both.
static const std::vector<PcxCase> &LayoutCases()
{
    // For four 1-bit planes, plane 0 gives the lowest bit: the bytes 80, 40, C0, 01 set pixel 0 in
    // planes 0 and 2, which is index 5, and pixel 7 in plane 3, which is 8. Two-bit pixels start
    // at the high bits, so 0x1B is 0, 1, 2, 3. The 16-bit bytes 1F 7C form 0x7C1F, whose five-bit
    // red and blue come back unscaled as 0x1F001F. A palette of 768 bytes is one short, as the
    // marker belongs to it.
    static const std::vector<PcxCase> cases = {
        {"first byte 9 is no PCX", Pcx({.manufacturer = 9}), kPcxNotPcx},
        {"empty file is no PCX", {}, kPcxNotPcx},
        {"version 5 palette after the 12 marker",
         EightBitLine(2, {0x01, 0x02}, PcxTrailer(12, GreyRamp)),
         kPcxDecoded,
         2,
         1,
         8,
         {{0, 0, 1}, {1, 0, 2}},
         {{1, 1, 254, 0}, {2, 2, 253, 1}, {255, 255, 0, 127}}},
        {"version 5 without the marker stays black",
         EightBitLine(2, {0x01, 0x02}, PcxTrailer(11, GreyRamp)),
         kPcxDecoded,
         2,
         1,
         8,
         {{0, 0, 1}},
         {{1, 0, 0, 0}, {255, 0, 0, 0}}},
        {"version 5 with too few bytes after the pixels",
         EightBitLine(2, {0x01, 0x02}, Bytes(768, 12)),
         kPcxDecoded,
         2,
         1,
         8,
         {},
         {{1, 0, 0, 0}}},
        {"1-bit version 0 black and white",
         Pcx({.version = 0, .bits = 1, .xmax = 9, .bytesPerLine = 2}, {0xA0, 0x40}),
         kPcxDecoded,
         10,
         1,
         1,
         {{0, 0, 1}, {1, 0, 0}, {2, 0, 1}, {9, 0, 1}},
         {{0, 0, 0, 0}, {1, 255, 255, 255}}},
        {"run 0xC5 0x07 gives five 7s",
         EightBitLine(6, {0xC5, 0x07, 0x09}),
         kPcxDecoded,
         6,
         1,
         8,
         {{0, 0, 7}, {4, 0, 7}, {5, 0, 9}}},
        {"run byte 192 yields nothing",
         EightBitLine(1, {0xC0, 0x55, 0x03}),
         kPcxDecoded,
         1,
         1,
         8,
         {{0, 0, 3}}},
        {"run continues into the next plane",
         Pcx({.xmax = 1, .planes = 3, .bytesPerLine = 2}, {0xC3, 0x11, 0xC3, 0x22}),
         kPcxDecoded,
         2,
         1,
         24,
         {{0, 0, 0x111122}, {1, 0, 0x112222}}},
        {"run continues into the next line, first line on top",
         Pcx({.xmax = 1, .ymax = 1, .bytesPerLine = 2}, {0xC3, 0x05, 0x06}),
         kPcxDecoded,
         2,
         2,
         8,
         {{0, 1, 5}, {1, 1, 5}, {0, 0, 5}, {1, 0, 6}}},
        {"bytes beyond the row are dropped",
         Pcx({.xmax = 0, .bytesPerLine = 6}, {1, 2, 3, 4, 5, 6, 7}),
         kPcxDecoded,
         1,
         1,
         8,
         {{0, 0, 1}}},
        {"xmax below xmin gives width 1",
         Pcx({.xmin = 5, .xmax = 2}, {0x09}),
         kPcxDecoded,
         1,
         1,
         8,
         {{0, 0, 9}}},
        {"four 1-bit planes into 4-bit indices",
         Pcx({.version = 0, .bits = 1, .xmax = 7, .planes = 4}, {0x80, 0x40, 0xC1, 0xC0, 0x01}),
         kPcxDecoded,
         8,
         1,
         4,
         {{0, 0, 5}, {1, 0, 6}, {2, 0, 0}, {7, 0, 8}},
         {{5, 0xAA, 0x00, 0xAA}, {15, 0xFF, 0xFF, 0xFF}}},
        {"two 1-bit planes take four header colours",
         Pcx({.version = 2,
              .bits = 1,
              .xmax = 1,
              .planes = 2,
              .palette = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
             {0x80, 0xC1, 0xC0}),
         kPcxDecoded,
         2,
         1,
         4,
         {{0, 0, 3}, {1, 0, 2}},
         {{3, 10, 11, 12}, {4, 0, 0, 0}}},
        {"a single 24-bit plane is copied unchanged",
         Pcx({.bits = 24, .xmax = 1, .bytesPerLine = 6}, {1, 2, 3, 4, 5, 6}),
         kPcxDecoded,
         2,
         1,
         24,
         {{0, 0, 0x030201}, {1, 0, 0x060504}}},
        {"a single 16-bit plane is copied unchanged",
         Pcx({.bits = 16, .xmax = 0, .bytesPerLine = 2}, {0x1F, 0x7C}),
         kPcxDecoded,
         1,
         1,
         16,
         {{0, 0, 0x1F001F}}},
        {"2-bit pixels spread into nibbles",
         Pcx({.version = 5, .bits = 2, .xmax = 4, .bytesPerLine = 2}, {0x1B, 0xC1, 0xC0}),
         kPcxDecoded,
         5,
         1,
         4,
         {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 0, 3}}},
        {"4-bit header palette of version 2",
         Pcx({.version = 2, .bits = 4, .xmax = 1, .palette = {0, 0, 0, 1, 2, 3, 4, 5, 6}}, {0x12}),
         kPcxDecoded,
         2,
         1,
         4,
         {{0, 0, 1}, {1, 0, 2}},
         {{1, 1, 2, 3}, {2, 4, 5, 6}}},
        {"8-bit version 3 gets the 16 default colours",
         Pcx({.version = 3}, {0x0F}),
         kPcxDecoded,
         1,
         1,
         8,
         {{0, 0, 15}},
         {{6, 0xAA, 0x55, 0x00}, {15, 0xFF, 0xFF, 0xFF}, {16, 0, 0, 0}}},
        {"truncated data keeps what was decoded",
         Pcx({.xmax = 3, .ymax = 1, .bytesPerLine = 4}, {1, 2, 3}),
         kPcxReadError,
         4,
         2,
         8,
         {{0, 1, 1}, {2, 1, 3}, {3, 1, 0}, {0, 0, 0}}},
        {"truncated inside a run pair",
         EightBitLine(3, {0x04, 0xC2}),
         kPcxReadError,
         3,
         1,
         8,
         {{0, 0, 4}, {1, 0, 0}}},
        {"header shorter than 128 bytes", Bytes{10, 5, 1, 8, 0, 0}, kPcxFailed},
        {"oversize header", Pcx({.xmax = 16384, .ymax = 16383}), kPcxFailed},
        // It would be a top-down container whose rows no line fills: as many
        // rows as the header likes from a file of 129 bytes.
        {"ymax below ymin: rows the file cannot fill", Pcx({.ymin = 65535, .ymax = 0}, {0x05}),
         kPcxFailed},
        {"four 8-bit planes are refused", Pcx({.planes = 4}), kPcxFailed},
        {"a single 3-bit plane is refused", Pcx({.bits = 3}), kPcxFailed},
    };
    return cases;
}

TEST(Pcx, DecodesTheTableOfLayouts)
{
    for (const PcxCase &c : LayoutCases()) {
        SCOPED_TRACE(c.name);
        // Starts with a container in place, so that a refusal has to clear it and not just leave
        // it unset.
        auto container = std::make_unique<TUniDIB>(1, 1, 8);
        std::string why;
        EXPECT_EQ(DecodeBytes(c.file, container, &why), c.code);
        if (c.code == kPcxFailed || c.code == kPcxNotPcx) {
            EXPECT_EQ(container, nullptr);
            // kPcxNotPcx comes without a text; the loader's tests below expect a message for that
            // case nevertheless.
            EXPECT_EQ(why.empty(), c.code == kPcxNotPcx);
            continue;
        }
        // Truncated files get this far too: kPcxReadError keeps the container with the lines
        // decoded so far.
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->Width(), c.width);
        EXPECT_EQ(container->Rows(), c.rows);
        EXPECT_EQ(container->BitCount(), c.bitCount);
        for (const Px &p : c.pixels)
            EXPECT_EQ(container->GetPixel(p.x, p.memoryRow), p.value)
                << "at " << p.x << "," << p.memoryRow;
        for (const Colour &col : c.colours) {
            const TRgbQuad &q = container->ColorTable()[size_t(col.index)];
            EXPECT_EQ(std::tuple(q.red, q.green, q.blue), std::tuple(col.red, col.green, col.blue))
                << "colour " << col.index;
        }
    }
}

// What the loader hands on for pictures of one or three 8-bit planes is
// decoded straight into the picture; it must show the pixels the container
// holds, through its colour table, index 0 keyed where there is one plane.
TEST(Pcx, PictureHandedOnShowsTheContainersPixels)
{
    std::vector<std::pair<std::string, Bytes>> files;
    for (const PcxCase &c : LayoutCases())
        files.emplace_back(c.name, c.file);
    // Cuts coded bytes, not pixels, so a cut can fall between a run byte and its value; `n` must
    // not exceed the size.
    const auto part = [](const Bytes &b, size_t n) { return Bytes(b.begin(), b.begin() + ptrdiff_t(n)); };
    const Bytes ramp = PcxTrailer(12, GreyRamp);
    const PcxHeader eight{.xmax = 299, .ymax = 199, .bytesPerLine = 300};
    // 301 bytes per line for 300 pixels leave one byte at the end of every plane that must not
    // become a pixel.
    const PcxHeader rgb{.xmax = 299, .ymax = 79, .planes = 3, .bytesPerLine = 301};
    const Bytes e = PhotoCoded(300 * 200);
    const Bytes c = PhotoCoded(301 * 80 * 3);
    // Where data is cut and the ramp follows, the decoder still needs pixel bytes when it reaches
    // the trailer. Both ways must then agree on which bytes are pixels and which are colours.
    files.insert(files.end(), {
        {"8 bits, trailing palette", Pcx(eight, e, ramp)},
        {"8 bits, version 0 colours", Pcx({.version = 0, .xmax = 299, .ymax = 199, .bytesPerLine = 300}, e)},
        {"8 bits, the data reaches into what looks like a palette", Pcx(eight, part(e, e.size() - 400), ramp)},
        {"8 bits, ends early in what looks like a palette", Pcx(eight, part(e, e.size() / 3), ramp)},
        {"8 bits, ends on a run byte", Pcx(eight, Concat({part(e, e.size() / 2), Bytes{0xC5}}))},
        {"8 bits, fewer bytes per line than pixels", Pcx({.xmax = 299, .ymax = 199, .bytesPerLine = 250}, e, ramp)},
        {"24 bits, an odd count of bytes per line", Pcx(rgb, c)},
        {"24 bits, fewer bytes per line than pixels", Pcx({.xmax = 299, .ymax = 79, .planes = 3, .bytesPerLine = 200}, c)},
        {"24 bits, ends early inside a plane", Pcx(rgb, part(c, c.size() / 2 + 1))},
    });
    for (const auto &[name, file] : files) {
        SCOPED_TRACE(name);
        // Starts empty, so that a null pointer after decoding means a refusal.
        std::unique_ptr<TUniDIB> container;
        const int code = DecodeBytes(file, container);
        QBuffer buffer;
        buffer.setData(AsQByteArray(file));
        buffer.open(QIODevice::ReadOnly);
        const DecodedPicture shown = DecodePcx(buffer);
        // No container must mean no picture either; a file that was merely cut short has to give
        // both.
        if (!container) {
            EXPECT_TRUE(shown.Refused());
            continue;
        }
        ASSERT_FALSE(shown.Refused()) << shown.refusal << " (code " << code << ")";
        // The container's own drawing is the reference, with its colour table already applied.
        const QImage colours = container->DrawTo();
        QImage expected = colours;
        // Only 8-bit pictures are keyed; for other depths the drawing is compared as it is,
        // including its format.
        if (container->BitCount() == 8) {
            expected = colours.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x) {
                    // Keyed by index and not by colour: another index with the same colour as
                    // index 0 stays opaque. Container rows run from the bottom, hence the mirrored
                    // y.
                    const bool zero = container->Row(container->Rows() - 1 - y)[x] == 0;
                    const QRgb c = expected.pixel(x, y);
                    // A keyed pixel keeps its red, green and blue and loses only its alpha.
                    expected.setPixel(x, y, zero ? (c & 0x00FFFFFFu) : (c | 0xFF000000u));
                }
            EXPECT_EQ(shown.keying, Keying::Alpha);
        }
        EXPECT_EQ(shown.image.format(), expected.format());
        EXPECT_TRUE(shown.image == expected);
    }
}

// Long photo-like files against a plain decoder: the container, and the
// picture handed on, through a palette that is its own index.
TEST(Pcx, LongPhotoLikeDataMatchesAPlainDecode)
{
    // With colour i equal to (i, i, i) the red of a shown pixel is its index, so the picture can
    // be compared with the decoded bytes directly.
    const auto identity = PcxTrailer(12, [](int i) { return std::tuple{i, i, i}; });
    for (const int planes : {1, 3}) {
        SCOPED_TRACE(planes);
        // Two bytes more per line than pixels, so a decoder that ignores bytesPerLine drifts by
        // two with every line.
        const int width = 299, rows = 150, line = 301;
        const Bytes data = PhotoCoded(size_t(rows) * planes * line);
        const Bytes plain = PlainDecode(data);
        // Makes sure that the lookups in `plain` below stay inside it.
        ASSERT_GE(plain.size(), size_t(rows) * planes * line);
        const Bytes file = Pcx({.xmax = uint16_t(width - 1), .ymax = uint16_t(rows - 1),
                                .planes = uint8_t(planes), .bytesPerLine = uint16_t(line)},
                               data, planes == 1 ? identity : Bytes{});
        std::unique_ptr<TUniDIB> container;
        ASSERT_EQ(DecodeBytes(file, container), kPcxDecoded);
        QBuffer buffer;
        buffer.setData(AsQByteArray(file));
        buffer.open(QIODevice::ReadOnly);
        const QImage shown = DecodePcx(buffer).image;
        ASSERT_EQ(shown.size(), QSize(width, rows));
        // Counts mismatches instead of expecting each pixel, as one fault could otherwise print up
        // to 44850 messages per picture.
        int wrong = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x) {
                const auto at = [&](int p) { return plain[(size_t(y) * planes + p) * line + x]; };
                const uint32_t want = planes == 1 ? at(0) : (at(0) << 16) | (at(1) << 8) | at(2);
                const uint32_t seen = planes == 1 ? qRed(shown.pixel(x, y)) : shown.pixel(x, y) & 0xFFFFFFu;
                // One count covers both results; the container is read from the bottom up, the
                // picture from the top down.
                wrong += container->GetPixel(x, rows - 1 - y) != want || seen != want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Pcx, TrailingPaletteFoundInBufferAndBySeek)
{
    // The second file's pixels end inside the first 64 KiB buffer while the marker
    // lies beyond it, so the decoder has to seek back from the end for it.
    struct Case {
        uint16_t width;
        size_t filler;
    };
    // The first file has 128 + 4 + 769 = 901 bytes and fits into the buffer whole. In the second,
    // the pixels end at 128 + 2 * 32000 = 64128 and 739 bytes of filler put the trailer at 64867,
    // so its end at 65636 lies 100 bytes past 64 KiB.
    for (const Case c : {Case{2, 0}, Case{32000, 739}}) {
        SCOPED_TRACE(c.width);
        Bytes line;
        // Each pair codes two pixels of index 1, so the widths must be even.
        for (int x = 0; x < c.width; x += 2)
            line.insert(line.end(), {0xC2, 0x01});
        const Bytes file = Pcx({.xmax = uint16_t(c.width - 1), .ymax = 1, .bytesPerLine = c.width},
                               Concat({line, line, Bytes(c.filler, 0)}), PcxTrailer(12, GreyRamp));
        std::unique_ptr<TUniDIB> container;
        ASSERT_EQ(DecodeBytes(file, container), kPcxDecoded);
        // Memory row 0 is the last line of the picture, so this pixel is the last one decoded.
        EXPECT_EQ(container->GetPixel(c.width - 1, 0), 1u);
        // Green of ramp colour 1 is 255 - 1; a palette that was not found would leave 0.
        EXPECT_EQ(container->ColorTable()[1].green, 254);
    }
}

TEST(Pcx, FileErrorsAndMessages)
{
    QTemporaryDir dir;
    std::unique_ptr<TUniDIB> container;
    // Through a path, a missing file is reported by a code and not by the exception that
    // TBufferedFile throws.
    EXPECT_EQ(ReadPcx((dir.path() + "/none.pcx").toStdString(), container), kPcxCannotOpen);
    EXPECT_EQ(container, nullptr);

    // Every refusal has its reason; none is shown by the decoder.
    ScriptedDialogs dlg;
    struct Case {
        const char *name;
        Bytes file;
        std::string refusal;
    };
    // The maxima are inclusive, which is why an xmax of 20000 is reported as 20001 pixels.
    const Case cases[] = {
        {"too large", Pcx({.xmax = 20000, .ymax = 20000}),
         "PCX-Bild zu gro\xDF (20001 x 20001 Pixel), h\xF6"
         "chstens 16384 x 16384 Pixel k\xF6"
         "nnen ge\xF6"
         "ffnet werden"},
        // A 128-byte header that promises 16384 x 16384 pixels once cost 2 GB
        // before its data was found missing.
        {"header only", Pcx({.xmax = 16383, .ymax = 16383, .bytesPerLine = 16384}),
         "The PCX file is shorter than the picture its header describes."},
        // One byte per line cannot hold 16384 pixels: the lines promise what
        // the width needs, so the picture is not allocated for 1,000 bytes.
        {"lines shorter than the width",
         Pcx({.xmax = 16383, .ymax = 16383, .bytesPerLine = 1}, Bytes(1000, 0)),
         "The PCX file is shorter than the picture its header describes."},
        // ymax below ymin: rows that no line fills, allocated all the same.
        {"rows upside down", Pcx({.ymin = 16383, .xmax = 16383, .ymax = 0, .bytesPerLine = 16384}),
         "The PCX file is shorter than the picture its header describes."},
        {"not a pcx", Pcx({.manufacturer = 9}), "The file is not a picture of the format PCX."},
        {"empty", Bytes{}, "The PCX file is empty."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One name serves all cases, since opening for writing cuts the previous file to nothing.
        const DecodedPicture picture = LoadImageFile(WriteFile(dir, "p.pcx", c.file));
        EXPECT_TRUE(picture.image.isNull());
        EXPECT_EQ(picture.refusal, c.refusal);
    }
    EXPECT_TRUE(LoadImageFile((dir.path() + "/none.pcx").toStdString()).Refused());
    EXPECT_TRUE(dlg.requests.empty());

    // A truncated file is shown as far as it was decoded, top row first; an
    // 8-bit picture's colour index 0 is transparent.
    const DecodedPicture part = LoadImageFile(WriteFile(
        dir, "part.pcx", Pcx({.version = 0, .xmax = 1, .ymax = 1, .bytesPerLine = 2}, {9, 12})));
    // Only two of four pixels are in the file. They fill the top line with the version 0 colours 9
    // and 12, and the bottom line stays at index 0, which is shown as transparent.
    ASSERT_EQ(part.image.size(), QSize(2, 2));
    EXPECT_EQ(part.keying, Keying::Alpha);
    EXPECT_EQ(part.image.pixel(0, 0), qRgb(0x55, 0x55, 0xFF));
    EXPECT_EQ(part.image.pixel(1, 0), qRgb(0xFF, 0x55, 0x55));
    EXPECT_EQ(part.image.pixel(0, 1), qRgba(0, 0, 0, 0));
}

TEST(BufferedFile, ReadsAcrossRefillsAndSeeks)
{
    Bytes bytes(70000);
    // 251 does not divide the buffer size, so a missed refill is noticed: byte 65536 is 65536 %
    // 251 = 25, while the start of the old buffer holds 0.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i % 251);
    QTemporaryDir dir;
    TBufferedFile f(WriteFile(dir, "b.bin", bytes));
    EXPECT_EQ(f.Size(), 70000);
    // Asks for 128 bytes but loads a full buffer, and leaves the position where it was.
    f.Fill(128);
    EXPECT_EQ(f.LastValid(), TBufferedFile::kCapacity - 1);
    EXPECT_EQ(f.Position(), 0);
    bool allMatch = true;
    // One byte more than 64 KiB, so the last read needs the refill.
    for (size_t i = 0; i < 65537; ++i)
        allMatch = allMatch && f.ReadByte() == bytes[i];
    EXPECT_TRUE(allMatch);
    EXPECT_EQ(f.Position(), 65537);
    // A negative offset counts from the end of the file; 769 is the length of a PCX palette with
    // its marker.
    f.Seek(-769);
    EXPECT_EQ(f.Position(), 70000 - 769);
    EXPECT_EQ(f.ReadByte(), bytes[70000 - 769]);
    // Goes back to a place the buffer no longer holds, so it has to be read again.
    f.Seek(10);
    EXPECT_EQ(f.ReadByte(), bytes[10]);
    f.Seek(-1);
    EXPECT_EQ(f.ReadByte(), bytes.back());
    // Reading the last byte does not count as past the end. Only the next read sets the flag,
    // returns 0 and leaves the position at the size of the file.
    EXPECT_FALSE(f.PastEnd());
    EXPECT_EQ(f.ReadByte(), 0);
    EXPECT_TRUE(f.PastEnd());
    EXPECT_EQ(f.Position(), 70000);

    EXPECT_THROW(TBufferedFile((dir.path() + "/none").toStdString()), std::runtime_error);
}
