/*
 * Feeds hand-built TGA bytes through the decoder and compares pixels, keying and refusal texts.
 * Most tests build a file with Tga, write it into a temporary folder and load it by path through
 * LoadImageFile; the truncated stream goes straight to DecodeTga, because a file on disk has a
 * known size. A refusal is expected as text in the returned picture, not as a dialog, so
 * ScriptedDialogs stands by to show that nothing was asked.
 */
#include "image_bytes.h"

#include "imaging/pictureFormats.h"
#include "imaging/tga.h"
#include "platform/dialogs.h"
#include "platform/eventGuard.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

using namespace velkora;
using namespace velkora::test;

namespace
{

// For files that must decode. The check is EXPECT and not ASSERT because ASSERT returns without a
// value, which a function returning QImage cannot do.
QImage ReadFromFile(const Bytes &bytes)
{
    QTemporaryDir dir;
    const DecodedPicture picture = LoadImageFile(WriteFile(dir, "p.tga", bytes));
    EXPECT_FALSE(picture.Refused()) << picture.refusal;
    return picture.image;
}

} // namespace

// A game's 32-bit panel picture once came out as colour noise: its pixels are
// four bytes, and the descriptor's low bits are its alpha depth, no skip count.
// The fourth byte is the pixel's transparency.
TEST(Tga, ThirtyTwoBitPixelsAreReadByTheirDepthWithTheirAlpha)
{
    // Each group is stored blue, green, red, alpha, so 10, 20, 30, 0xFF must come out as qRgba(30,
    // 20, 10, 0xFF).
    const Bytes pixels{10, 20, 30, 0xFF, 40, 50, 60, 0x00, 70, 80, 90, 0x80, 1, 2, 3, 0xFF};
    // The low four bits give the alpha depth: 8, 0 and 8. Even the one that declares 0 must be
    // keyed by Alpha, since its fourth bytes are not all zero. Bit 0x20 in the last one puts the
    // top row first.
    for (const uint8_t descriptor : {0x08, 0x00, 0x28}) {
        // The cast prints a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(int(descriptor));
        QTemporaryDir dir;
        const DecodedPicture picture = LoadImageFile(WriteFile(
            dir, "p.tga",
            Tga({.width = 2, .height = 2, .depth = 32, .descriptor = descriptor}, pixels)));
        const QImage &img = picture.image;
        ASSERT_EQ(img.size(), QSize(2, 2));
        EXPECT_EQ(picture.keying, Keying::Alpha);
        // Without bit 0x20 the first stored row is the bottom one, y = 1 in this picture of two
        // rows; with it the first row is y = 0.
        const int first = (descriptor & 0x20) ? 0 : 1;
        EXPECT_EQ(img.pixel(0, first), qRgba(30, 20, 10, 0xFF));
        // The colour must survive under zero alpha, which a premultiplied image could not keep.
        EXPECT_EQ(img.pixel(1, first), qRgba(60, 50, 40, 0x00));
        EXPECT_EQ(img.pixel(0, 1 - first), qRgba(90, 80, 70, 0x80));
        EXPECT_EQ(img.pixel(1, 1 - first), qRgba(3, 2, 1, 0xFF));
    }
    // Writers that store no alpha leave every fourth byte 0: such a picture
    // is not all transparent but keyed by near-black.
    QTemporaryDir dir;
    const DecodedPicture unused = LoadImageFile(WriteFile(
        dir, "p.tga", Tga({.width = 2, .height = 1, .depth = 32}, {10, 20, 30, 0, 1, 2, 3, 0})));
    EXPECT_EQ(unused.keying, Keying::NearBlack);
    // Only the colour is compared: qRgb sets alpha to 0xFF, so the mask takes the alpha byte off
    // both sides.
    EXPECT_EQ(unused.image.pixel(0, 0) & 0xFFFFFF, qRgb(30, 20, 10) & 0xFFFFFF);
}

TEST(Tga, NoPixelsGiveAnEmptyPicture)
{
    // A width of 0 is no refusal: the helper fails the test if the picture was refused, and the
    // image must still be null.
    EXPECT_TRUE(ReadFromFile(Tga({.width = 0, .height = 5})).isNull());
}

TEST(Tga, RefusalsGiveTheirReasonAndShowNothing)
{
    // The literal is broken after \xD6 because a hex escape takes every hex digit that follows,
    // and the F's of FFNET are hex digits.
    const std::string cannot = "DATEI KANN NICHT GE\xD6"
                               "FFNET WERDEN";
    const std::string needs = " ben\xF6"
                              "tigt unkomprimiertes True Color Bild mit 3 Kan\xE4"
                              "len";
    const std::string truncated = "TGA-Datei unvollst\xE4ndig, " + cannot;
    struct Case {
        const char *name;
        Bytes file;
        std::string message;
    };
    // The first rows carry several faults at once and so fix the order of the checks: image ID,
    // then colour map, then type. The short pictures miss their size narrowly: 2 x 2 at 24 bits
    // needs 12 bytes and gets 11, 1 x 2 at 32 bits needs 8 and gets 6. The oversize file has no
    // pixels at all, so its size must be judged before its data is missed.
    const Case cases[] = {
        {"id first", Tga({.idLength = 1, .colorMapType = 1, .imageType = 10}),
         "Image ID Bild vorhanden, " + cannot},
        {"id with type 2", Tga({.idLength = 4, .width = 1, .height = 1}, {1, 2, 3}),
         "Image ID Bild vorhanden, " + cannot},
        {"colour map before type", Tga({.colorMapType = 1, .imageType = 10}),
         "Colormap vorhanden, " + cannot},
        {"type 0", Tga({.imageType = 0}), "Ups, kein Bild vorhanden *verwundert*"},
        {"type 1", Tga({.imageType = 1}),
         "Ein Unkomprimiertes Color Map Bild kann nicht ge\xF6"
         "ffnet werden," +
             needs},
        {"type 3", Tga({.imageType = 3}),
         "Ein Unkomprimiertes Schwarzwei\xDF Bild kann nicht ge\xF6"
         "ffnet werden," +
             needs},
        {"type 9", Tga({.imageType = 9}),
         "Ein Komprimiertes Color Map Bild kann nicht ge\xF6"
         "ffnet werden," +
             needs},
        {"type 10", Tga({.imageType = 10}),
         "Ein Komprimiertes True Color Bild kann nicht ge\xF6"
         "ffnet werden," +
             needs},
        {"type 11", Tga({.imageType = 11}),
         "Ein Komprimiertes Schwarzwei\xDF Bild kann nicht ge\xF6"
         "ffnet werden," +
             needs},
        {"type 32", Tga({.imageType = 32}), "Falsches Format," + needs},
        {"short header", Bytes{0, 0, 2, 0, 0}, truncated},
        {"pixels missing", Tga({.width = 2, .height = 2}, Bytes(11, 7)), truncated},
        {"32-bit pixels missing", Tga({.width = 1, .height = 2, .depth = 32}, {1, 2, 3, 4, 5, 6}),
         truncated},
        {"16 bits", Tga({.width = 1, .height = 1, .depth = 16}, {1, 2}),
         "TGA-Bild mit 16 Bit pro Pixel kann nicht ge\xF6"
         "ffnet werden, nur 24 und 32 Bit pro Pixel werden unterst\xFC"
         "tzt"},
        {"8 bits", Tga({.width = 1, .height = 1, .depth = 8}, {1}),
         "TGA-Bild mit 8 Bit pro Pixel kann nicht ge\xF6"
         "ffnet werden, nur 24 und 32 Bit pro Pixel werden unterst\xFC"
         "tzt"},
        {"alpha bits in 24 bits", Tga({.width = 1, .height = 1, .descriptor = 2}, {1, 2, 3, 4, 5}),
         "TGA-Bild mit 2 Alpha-Bits bei 24 Bit pro Pixel, " + cannot},
        {"4 alpha bits in 32 bits",
         Tga({.width = 1, .height = 1, .depth = 32, .descriptor = 4}, {1, 2, 3, 4}),
         "TGA-Bild mit 4 Alpha-Bits bei 32 Bit pro Pixel, " + cannot},
        {"oversize", Tga({.width = 65535, .height = 65535}),
         "TGA-Bild zu gro\xDF (65535 x 65535 Pixel), h\xF6"
         "chstens 16384 x 16384 Pixel k\xF6"
         "nnen ge\xF6"
         "ffnet werden"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dlg;
        QTemporaryDir dir;
        const DecodedPicture picture = LoadImageFile(WriteFile(dir, "p.tga", c.file));
        EXPECT_TRUE(picture.image.isNull());
        EXPECT_EQ(picture.refusal, c.message);
        EXPECT_TRUE(dlg.requests.empty());
    }
}

TEST(Tga, TruncatedStreamOfUnknownSizeEndsWithMessage)
{
    // A sequential device cannot be measured up front; the row reads still stop.
    class Pipe : public QIODevice
    {
      public:
        // Opened here because QIODevice refuses to read from a device that is not open.
        explicit Pipe(QByteArray d) : data_(std::move(d)) { open(QIODevice::ReadOnly); }
        bool isSequential() const override { return true; }

      protected:
        qint64 readData(char *out, qint64 max) override
        {
            // At the end of the data n is 0, so a reader gets no bytes and no error, and must not
            // wait for more.
            const qint64 n = std::min(max, qint64(data_.size()) - at_);
            std::memcpy(out, data_.constData() + at_, size_t(n));
            at_ += n;
            return n;
        }
        // QIODevice declares this pure virtual, so it has to exist; -1 reports that writing
        // failed.
        qint64 writeData(const char *, qint64) override { return -1; }

      private:
        QByteArray data_;
        qint64 at_ = 0;
    };
    // The picture needs 4 * 3 * 3 = 36 pixel bytes and gets 20: the first row of 12 is whole, the
    // second stops after 8. The whole row must not be shown either.
    Pipe pipe(AsQByteArray(Tga({.width = 4, .height = 3}, Bytes(20, 1))));
    const DecodedPicture picture = DecodeTga(pipe);
    EXPECT_TRUE(picture.Refused());
    EXPECT_TRUE(picture.image.isNull());
}

TEST(Tga, MissingFileIsRefusedWithoutMessage)
{
    ScriptedDialogs dlg;
    QTemporaryDir dir;
    // The folder exists but the file was never written.
    EXPECT_TRUE(LoadImageFile((dir.path() + "/none.tga").toStdString()).Refused());
    EXPECT_TRUE(dlg.requests.empty());
}
