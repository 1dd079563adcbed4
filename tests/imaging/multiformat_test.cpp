/*
 * Tests the loaders that choose a decoder by file name, from finding the file to the finished
 * pixels. Small files are built in a temporary folder and loaded as a decoded picture, as the
 * editor's raw picture, or both, and the two results are compared with each other. Fixtures from
 * the data folder are checked against known pixel values and against a table of hashes. Dialog
 * requests are recorded in several tests to show that a refusal is returned to the caller and not
 * displayed.
 */
#include "image_bytes.h"

#include "imaging/pictureFormats.h"
#include "imaging/tga.h"
#include "platform/dialogs.h"

#include <QBuffer>
#include <QDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include <stdexcept>
#include <sys/stat.h>

using namespace velkora;
using namespace velkora::test;

namespace
{

// The macro must expand to a string literal, as it is joined with "/images" at compile time.
const QString kImages = QStringLiteral(VELKORA_TEST_DATA_DIR "/images");

std::string ImagePath(const QString &name)
{
    return (kImages + "/" + name).toStdString();
}

// FNV-1a over every pixel as 0xAARRGGBB, row by row from the top.
QString PixelHash(const QImage &img)
{
    // Brought to one format first, so that the hash depends on the colours and not on how a
    // decoder stores them.
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            for (int shift = 0; shift < 32; shift += 8) {
                // The lowest byte goes in first: blue, green, red, then alpha. Another order would
                // change every hash in golden.csv.
                h ^= (row[x] >> shift) & 0xFF;
                h *= 1099511628211ull;
            }
    }
    // Padded to 16 digits because the table is compared as text and number() drops leading zeros.
    return QString::number(h, 16).rightJustified(16, '0');
}

// Drops the reason of a refusal; a refused file shows up as a null image.
QImage Decoded(const std::string &path)
{
    return LoadImageFile(path).image;
}

Bytes SmallBmp()
{
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(10, 20, 30));
    img.setPixel(1, 0, qRgb(40, 50, 60));
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return Bytes(data.begin(), data.end());
}

} // namespace

TEST(LoadImageFile, ChoosesByExtensionInAnyCase)
{
    QTemporaryDir dir;
    const Bytes bmp = SmallBmp();
    // TGA stores blue, green, red, so 30, 20, 10 is the same colour as qRgb(10, 20, 30) in
    // SmallBmp.
    const Bytes tga = Tga({.width = 2, .height = 1}, {30, 20, 10, 60, 50, 40});
    const Bytes pcx = Pcx({.version = 0, .xmax = 1, .bytesPerLine = 2}, {9, 12});
    struct Case {
        const char *name;
        const Bytes &bytes;
        bool decoded;
    };
    // The name alone decides: BMP bytes called a.png are refused, "bmp" without a dot has no
    // extension, and of two extensions the last one counts.
    const Case cases[] = {
        {"a.bmp", bmp, true},      {"b.BMP", bmp, true},     {"c.Bmp", bmp, true},
        {"a.tga", tga, true},      {"b.TGA", tga, true},     {"a.pcx", pcx, true},
        {"b.PCX", pcx, true},      {"a.png", bmp, false},    {"bmp", bmp, false},
        {"a.bmp.txt", bmp, false}, {"b.pcx.bmp", bmp, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage img = Decoded(WriteFile(dir, c.name, c.bytes));
        EXPECT_EQ(!img.isNull(), c.decoded);
        if (c.decoded) {
            ASSERT_EQ(img.size(), QSize(2, 1));
            // The two source pixels differ, so a picture filled with a single colour does not
            // pass.
            EXPECT_NE(img.pixel(0, 0), img.pixel(1, 0));
        }
    }
    // A dot in a folder name does not start an extension, and both kinds of slash end a folder.
    EXPECT_EQ(ExtractFileExt("dir.pcx/file"), "");
    EXPECT_EQ(ExtractFileExt("dir.x\\file.tga"), ".tga");
}

TEST(LoadImageFile, FindsTheFileAsScriptsNameIt)
{
    // Scripts write "\\" between folders and a letter case of their own, in
    // the extension too.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Pics"));
    WriteFile(dir, "Pics/Wall.tga", Tga({.width = 2, .height = 1}, {30, 20, 10, 60, 50, 40}));
    WriteFile(dir, "Pics/Wall.pcx", Pcx({.version = 0, .xmax = 1, .bytesPerLine = 2}, {9, 12}));
    WriteFile(dir, "Pics/Wall.bmp", SmallBmp());
    struct Case {
        const char *name;
        bool decoded;
    };
    // Folder, base name and extension each differ in case from the files on disk in some row. The
    // .gif row has no file behind it.
    const Case cases[] = {
        {"pics\\wall.tga", true}, {"PICS/WALL.pcx", true}, {"Pics\\wall.bmp", true},
        {"pics\\wall.TGA", true}, {"pics/Wall.Pcx", true}, {"pics/wall.gif", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage img = Decoded(dir.path().toStdString() + "/" + c.name);
        EXPECT_EQ(!img.isNull(), c.decoded);
        if (c.decoded) {
            EXPECT_EQ(img.size(), QSize(2, 1));
        }
    }
}

TEST(LoadImageFile, RefusalsNameTheirReasonAndShowNothing)
{
    QTemporaryDir dir;
    ScriptedDialogs dlg;
    ASSERT_TRUE(QDir(dir.path()).mkpath("folder.pcx"));
    // A FIFO stands for any device: opening it would block the read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
    // The link gives the FIFO a supported extension. The refusal must therefore come from the kind
    // of file the link leads to, before anything is opened.
    ASSERT_TRUE(QFile::link(dir.filePath("fifo"), dir.filePath("device.pcx")));
    WriteFile(dir, "a.png", SmallBmp());
    WriteFile(dir, "noext", SmallBmp());
    WriteFile(dir, "bad.tga", Tga({.imageType = 10}));
    struct Case {
        const char *name;
        std::string refusal;
    };
    // Refusals hold one byte per umlaut, such as \xF6, and not UTF-8. The literals are split after
    // such a byte because a following letter like "f" would be read as another hex digit. Without
    // an extension the message names the whole path instead.
    const Case cases[] = {
        {"none.bmp", "The file is missing."},
        {"folder.pcx", "It is not a regular file."},
        {"device.pcx", "It is not a regular file."},
        {"a.png", "Pictures of the format .png are not supported."},
        {"noext",
         "Pictures of the format " + dir.filePath("noext").toStdString() + " are not supported."},
        {"bad.tga", "Ein Komprimiertes True Color Bild kann nicht ge\xF6"
                    "ffnet werden, ben\xF6"
                    "tigt unkomprimiertes True Color Bild mit 3 Kan\xE4"
                    "len"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture picture = LoadImageFile(dir.filePath(c.name).toStdString());
        EXPECT_TRUE(picture.image.isNull());
        EXPECT_EQ(picture.refusal, c.refusal);
        // Both loaders must give the same reason, so a caller can use either one without its own
        // messages.
        const RawPicture raw = LoadRawImageFile(dir.filePath(c.name).toStdString());
        EXPECT_TRUE(raw.raw.empty());
        EXPECT_EQ(raw.refusal, c.refusal);
    }
    // Qt's reader refuses a header it cannot read with an error of its own.
    EXPECT_TRUE(LoadImageFile(WriteFile(dir, "bad.bmp", Bytes{'B', 'M', 1, 2})).Refused());
    EXPECT_TRUE(dlg.requests.empty());
}

// Files read straight into the editor's picture type give what converting the
// decoded picture gives: rows in either order, near-black keying, reads of
// several rows at once with a remainder, and the formats that take the way
// through the decoded picture.
TEST(LoadRawImageFile, GivesWhatConvertingTheDecodedPictureGives)
{
    QTemporaryDir dir;
    ScriptedDialogs dlg;
    // Mixes very dark bytes with the others to exercise the near-black keying: i = 1 gives 37 and
    // stays 37, while i = 34 gives 1258 % 251 = 3, which is below 20 and becomes 34 % 7 = 6.
    const auto pixels = [](int width, int height, int channels) {
        Bytes b;
        for (int i = 0; i < width * height * channels; ++i)
            b.push_back(uint8_t(i * 37 % 251 < 20 ? i % 7 : i * 37 % 251));
        return b;
    };
    struct Case {
        const char *name;
        Bytes file;
    };
    // The third entry is used again by its index after the loop, so keep its place. It has 300 *
    // 250 * 3 = 225000 pixel bytes, enough for many reads. Descriptor 0x20 puts the top row first,
    // and short.tga holds one of its two rows.
    const Case cases[] = {
        {"bottom_up.tga", Tga({.width = 3, .height = 2}, pixels(3, 2, 3))},
        {"top_down.tga", Tga({.width = 3, .height = 2, .descriptor = 0x20}, pixels(3, 2, 3))},
        {"rows_in_blocks.tga", Tga({.width = 300, .height = 250}, pixels(300, 250, 3))},
        {"alpha.tga", Tga({.width = 2, .height = 2, .depth = 32, .descriptor = 8}, pixels(2, 2, 4))},
        {"no_alpha.tga", Tga({.width = 2, .height = 1, .depth = 32}, Bytes{1, 2, 3, 0, 90, 80, 70, 0})},
        {"short.tga", Tga({.width = 3, .height = 2}, pixels(3, 1, 3))},
        {"empty_picture.tga", Tga({.width = 0, .height = 5})},
        {"indexed.pcx", Pcx({.xmax = 1, .bytesPerLine = 2}, {0, 7}, PcxTrailer(12, [](int i) { return std::tuple{i, 255 - i, i / 2}; }))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile(dir, c.name, c.file);
        const DecodedPicture decoded = LoadImageFile(path);
        const RawPicture raw = LoadRawImageFile(path);
        EXPECT_EQ(raw.refusal, decoded.refusal);
        // The way through the decoded picture is the reference, for refused files as well as for
        // readable ones.
        EXPECT_TRUE(raw.raw == BitmapToRaw(decoded));
        // From a device that cannot be mapped, read a few rows at a time.
        if (QString(c.name).endsWith(".tga")) {
            QBuffer buffer;
            buffer.setData(AsQByteArray(c.file));
            buffer.open(QIODevice::ReadOnly);
            const std::optional<RawPicture> read = DecodeTgaToRaw(buffer);
            // Byte 16 of the header is the depth. Only 24-bit files are read straight into the raw
            // picture; for the others an empty optional tells the caller to decode first.
            EXPECT_EQ(read.has_value(), c.file[16] == 24);
            if (read) {
                EXPECT_EQ(read->refusal, decoded.refusal);
                EXPECT_TRUE(read->raw == BitmapToRaw(decoded));
            }
        }
    }
    // Two empty pictures would also compare equal in the loop, so this proves that pixels really
    // arrive.
    EXPECT_FALSE(LoadRawImageFile(WriteFile(dir, "big.tga", cases[2].file)).raw.empty());
    EXPECT_TRUE(dlg.requests.empty());
}

// Pixels as ImageMagick reports them for the fixtures it made
// (convert FILE -auto-orient -format '%[hex:p{X,Y}]' info:).
TEST(LoadImageFile, FixturesMatchTheirMaker)
{
    const std::map<std::pair<int, int>, QRgb> expected = {
        {{0, 0}, 0xFF0000},  {{12, 0}, 0x00FF00}, {{0, 6}, 0x0000FF},
        {{12, 6}, 0xFFFF00}, {{6, 3}, 0x123456},  {{3, 1}, 0x35404B},
    };
    for (const char *name : {"rgb24.bmp", "pal8.bmp", "rgb24.tga", "rgb24.pcx", "pal8.pcx"}) {
        SCOPED_TRACE(name);
        const QImage img = Decoded(ImagePath(name));
        // Stops here on a wrong size, since the coordinates below would lie outside the picture.
        ASSERT_EQ(img.size(), QSize(13, 7));
        for (const auto &[at, rgb] : expected)
            EXPECT_EQ(img.pixel(at.first, at.second) & 0xFFFFFF, rgb)
                << at.first << "," << at.second;
    }
}

// golden.csv: file, width, height and pixel hash of every fixture. Set
// VELKORA_UPDATE_GOLDEN=1 to write it anew from the decoders, then review the
// change with git diff.
TEST(Golden, DecodedFixturesMatchTheTable)
{
    const QString csvPath = kImages + "/golden.csv";
    // The variable counts as set whatever its value. After writing, the test goes on to compare,
    // so the new table is read back at once.
    if (qEnvironmentVariableIsSet("VELKORA_UPDATE_GOLDEN")) {
        QFile out(csvPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Declared after `out` and so destroyed before it: the text is flushed and the file closed
        // at the end of this block, before it is opened again for reading.
        QTextStream s(&out);
        s << "file,width,height,pixels_fnv1a64\n";
        // Sorted by name, so that a rewritten table differs only in the rows that changed.
        const QStringList files =
            QDir(kImages).entryList({"*.bmp", "*.tga", "*.pcx"}, QDir::Files, QDir::Name);
        for (const QString &f : files) {
            const QImage img = Decoded(ImagePath(f));
            s << f << "," << img.width() << "," << img.height() << "," << PixelHash(img) << "\n";
        }
    }
    QFile in(csvPath);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QTextStream s(&in);
    // The heading must equal the one written above to the letter.
    ASSERT_EQ(s.readLine(), "file,width,height,pixels_fnv1a64");
    int rows = 0;
    // The table decides what is checked; a new fixture takes part once it has a row.
    while (!s.atEnd()) {
        const QStringList f = s.readLine().split(',');
        ASSERT_EQ(f.size(), 4);
        SCOPED_TRACE(f[0].toStdString());
        const QImage img = Decoded(ImagePath(f[0]));
        EXPECT_EQ(img.width(), f[1].toInt());
        EXPECT_EQ(img.height(), f[2].toInt());
        EXPECT_EQ(PixelHash(img), f[3]);
        ++rows;
    }
    // A table with nothing but its heading would otherwise pass.
    EXPECT_GT(rows, 0);
}
