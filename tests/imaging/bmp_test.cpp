// BMP files are checked against their headers before Qt's reader sees them.
#include "image_bytes.h"

#include "imaging/bmp.h"
#include "imaging/pictureFormats.h"
#include "platform/dialogs.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace velkora;
using namespace velkora::test;

namespace
{

// A file header and a 40-byte info header; the pixel data follows at 54 (or
// after a palette of `colours` entries).
Bytes BmpHeader(int32_t width, int32_t height, int bits, int compression = 0, int colours = 0)
{
    Bytes b(54 + 4 * colours, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutU32(b, 10, uint32_t(b.size()));
    PutU32(b, 14, 40);
    PutU32(b, 18, uint32_t(width));
    PutU32(b, 22, uint32_t(height));
    PutU16(b, 26, 1);
    PutU16(b, 28, unsigned(bits));
    PutU32(b, 30, uint32_t(compression));
    PutU32(b, 46, uint32_t(colours));
    for (int i = 0; i < colours; ++i)
        b[54 + 4 * i + 2] = uint8_t(i * 16); // red rises with the index
    return b;
}

std::string Check(const Bytes &bytes)
{
    QByteArray data = AsQByteArray(bytes);
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    const std::string why = CheckBmp(in);
    EXPECT_EQ(in.pos(), 0);
    return why;
}

const std::string kTruncated = "BMP-Datei unvollst\xE4ndig, DATEI KANN NICHT GE\xD6"
                               "FFNET WERDEN";

} // namespace

TEST(Bmp, HeaderSizesAreCheckedAgainstTheFile)
{
    const Bytes rows(2 * 12, 0x40); // two rows of three 24-bit pixels, padded to 12 bytes
    struct Case {
        const char *name;
        Bytes file;
        std::string why;
    };
    const Case cases[] = {
        {"complete", Concat({BmpHeader(3, 2, 24), rows}), ""},
        {"top-down", Concat({BmpHeader(3, -2, 24), rows}), ""},
        {"a row missing", Concat({BmpHeader(3, 2, 24), Bytes(12, 1)}), kTruncated},
        {"one byte missing", Concat({BmpHeader(3, 2, 24), Bytes(23, 1)}), kTruncated},
        {"no pixels at all", BmpHeader(4000, 4000, 32), kTruncated},
        {"rle8 ends", Concat({BmpHeader(4, 1, 8, 1, 4), Bytes{4, 3, 0, 0, 0, 1}}), ""},
        {"rle8 absolute run", Concat({BmpHeader(4, 1, 8, 1, 4), Bytes{0, 3, 1, 2, 3, 0, 0, 1}}),
         ""},
        {"rle8 without its end", Concat({BmpHeader(4, 4, 8, 1, 4), Bytes{4, 3, 0, 0}}), kTruncated},
        {"rle8 cut in a run", Concat({BmpHeader(4, 1, 8, 1, 4), Bytes{0, 4, 1, 2}}), kTruncated},
        {"rle4 ends", Concat({BmpHeader(4, 1, 4, 2, 4), Bytes{4, 0x12, 0, 1}}), ""},
        {"oversize", Concat({BmpHeader(20000, 20000, 24), Bytes(64, 0)}),
         "BMP-Bild zu gro\xDF (20000 x 20000 Pixel), h\xF6"
         "chstens 16384 x 16384 Pixel k\xF6"
         "nnen ge\xF6"
         "ffnet werden"},
        // Left to Qt's reader, which refuses them with its own error.
        {"not a BMP", Bytes{'P', 'K', 3, 4}, ""},
        {"negative width", BmpHeader(-5, 1, 24), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Check(c.file), c.why);
    }
}

// Qt's reader returned a picture for a file cut short and left the missing
// rows uninitialised: the preview showed other pixels at every run.
TEST(Bmp, ACutFileIsRefusedAndShowsNothing)
{
    QTemporaryDir dir;
    ScriptedDialogs dlg;
    const std::string cut =
        WriteFile(dir, "cut.bmp", Concat({BmpHeader(64, 64, 24), Bytes(100, 7)}));
    const DecodedPicture refused = LoadImageFile(cut);
    EXPECT_TRUE(refused.image.isNull());
    EXPECT_EQ(refused.refusal, kTruncated);
    EXPECT_TRUE(dlg.requests.empty());
}

// Run-length data that skips pixels (end of line, delta, end of bitmap
// early) leaves them at colour index 0, which an 8-bit picture keys as
// transparent; 4-bit pictures stay opaque.
TEST(Bmp, PixelsThatRunLengthDataSkipsAreIndexZero)
{
    const QRgb clear = qRgba(0, 0, 0, 0);
    const QRgb r16 = qRgb(16, 0, 0), r32 = qRgb(32, 0, 0), r48 = qRgb(48, 0, 0);
    struct Case {
        const char *name;
        Bytes file;
        std::vector<QRgb> topRowThenBottom;
    };
    const Case cases[] = {
        {"runs", Concat({BmpHeader(4, 1, 8, 1, 4), Bytes{2, 3, 2, 1, 0, 1}}), {r48, r48, r16, r16}},
        {"end of line",
         Concat({BmpHeader(3, 2, 8, 1, 4), Bytes{1, 3, 0, 0, 2, 2, 0, 1}}),
         {r32, r32, clear, r48, clear, clear}},
        {"delta",
         Concat({BmpHeader(3, 2, 8, 1, 4), Bytes{0, 2, 1, 1, 1, 3, 0, 1}}),
         {clear, r48, clear, clear, clear, clear}},
        {"absolute run",
         Concat({BmpHeader(3, 1, 8, 1, 4), Bytes{0, 3, 1, 2, 3, 0, 0, 1}}),
         {r16, r32, r48}},
        {"four bits",
         Concat({BmpHeader(3, 1, 4, 2, 4), Bytes{2, 0x23, 0, 1}}),
         {r32, r48, qRgb(0, 0, 0)}},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture picture = LoadImageFile(WriteFile(dir, "rle.bmp", c.file));
        ASSERT_FALSE(picture.Refused()) << picture.refusal;
        std::vector<QRgb> got;
        for (int y = 0; y < picture.image.height(); ++y)
            for (int x = 0; x < picture.image.width(); ++x)
                got.push_back(picture.image.pixel(x, y));
        EXPECT_EQ(got, c.topRowThenBottom);
    }
}
