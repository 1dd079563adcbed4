/*
 * Checks how bitmaps, fonts and strings are found through a script's definitions and loaded, with
 * a host, a project folder and recorded dialogs in place of the real ones. A typical test writes
 * scripts and pictures, calls LoadBmap, LoadFont or LoadStrings through the channel, then compares
 * pixels or text and the messages shown. The script written last with true is the active one: its
 * text comes from its editor, other scripts are read from disk, which is why many tests add an
 * other.wdl. Message texts are compared byte for byte, partly in Latin-1. The BitmapToRaw tests
 * need no project and check the pixel conversion alone.
 */
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "script/resourceLookup.h"
#include "testProject.h"

#include <escape.h>
#include <host.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace velkora;

namespace
{

// Red is the lowest byte and alpha the highest, whereas a QRgb has blue lowest, so the two are
// never compared directly. Channels must be 0 to 255, since a larger value would spill into the
// next one.
std::uint32_t Pixel(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

// The host's own answers, except that the active script's name comes in the
// host's escaped form, as a host may give it.
void GST_STDCALL EscapedActiveNameCallback(GstVariant *reply, const GstWideChar *category,
                                           const GstWideChar *command, GstVariant *extra)
{
    // The real host answers first; the reply is then rewritten in place, so all other commands
    // behave as usual.
    host::Host::callback()(reply, category, command, extra);
    const auto text = [](const GstWideChar *s) {
        // The host's strings carry their own length, and a null pointer reads as an empty name.
        return s ? QString::fromUtf16(reinterpret_cast<const char16_t *>(s), gst_wstr_len(s))
                 : QString();
    };
    // Replies that are not strings are left alone, because value.str is only meaningful for the
    // string type.
    if (text(category) != u"script" || text(command) != u"getactive" || reply->type != GST_VT_BSTR)
        return;
    const QString escaped = host::EncodeText(text(reply->value.str));
    gst_variant_set_string(reply, reinterpret_cast<const GstWideChar *>(escaped.utf16()),
                           uint32_t(escaped.size()));
}

class ResourcesTest : public test::ProjectTest
{
  protected:
    // A picture of one colour.
    void WritePicture(const std::string &relative, int w, int h, QRgb colour)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        // Saving an image does not create folders, so they have to exist first.
        QDir().mkpath(QFileInfo(Path(relative)).path());
        // A failed ASSERT here leaves only this helper, not the test that called it; the test goes
        // on with the failure recorded.
        ASSERT_TRUE(image.save(Path(relative), "BMP"));
    }
    void SetControlText(const std::string &script, const char *text)
    {
        auto control = host.workspace().control(ToQString(script));
        // The control exists only for a script the host's workspace knows, so the script has to be
        // written before its text is set.
        ASSERT_TRUE(control);
        control->setText(QString::fromLatin1(text));
    }
    // Meant for failure output. The text after << is evaluated only when the check has failed, so
    // front() in the checks for an empty list is reached only with at least one request.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto &r : dialogs.requests)
            texts.push_back(r.kind + ": " + r.text);
        return texts;
    }

    // Requests pile up over a test, so loops that expect exactly one message per case clear the
    // list first.
    ScriptedDialogs dialogs;
};

// Rows long enough for the vector loops, of widths that leave a remainder,
// in each layout the converters read, against the rule pixel by pixel.
TEST(BitmapToRawTest, WideRowsOfEachLayoutFollowTheRuleForEveryPixel)
{
    for (const int width : {1, 5, 6, 7, 37, 1000}) {
        QImage image(width, 3, QImage::Format_RGB32);
        // A fixed seed gives the same pixels in every run, so a failure can be repeated; the
        // unsigned multiplication wraps around by definition.
        std::uint32_t seed = 3;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < width; ++x) {
                seed = seed * 1103515245u + 12345u;
                // Many channels just below and at 10, where the keying turns.
                const auto channel = [&](int shift) {
                    const int v = int((seed >> shift) & 0xFF);
                    // Folds the lower half of the range onto 0 to 11: 21 becomes 9 and 22 becomes
                    // 10, one on each side of the threshold. Values from 128 up stay as they are.
                    return v < 128 ? v % 12 : v;
                };
                // The lowest 8 bits of the seed are left out, because in a generator of this kind
                // they repeat after a short period.
                image.setPixel(x, y, qRgb(channel(8), channel(16), channel(24)));
            }
        // Two layouts of three bytes in opposite channel order and one of four bytes. The source
        // has no alpha, so converting between them loses nothing.
        for (QImage::Format format :
             {QImage::Format_RGB888, QImage::Format_BGR888, QImage::Format_RGB32}) {
            for (const bool marked : {false, true}) {
                SCOPED_TRACE(testing::Message() << width << " " << int(format) << " " << marked);
                const TRawBitmap raw = BitmapToRaw(image.convertToFormat(format), marked);
                // Counts mismatches so that a broken converter gives one failure per picture
                // instead of thousands.
                int wrong = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < width; ++x) {
                        const QRgb c = image.pixel(x, y);
                        // One channel at 10 is enough to make a pixel visible; only pixels with
                        // all three below 10 are keyed out.
                        const bool visible = qRed(c) >= 10 || qGreen(c) >= 10 || qBlue(c) >= 10;
                        wrong += raw.Pixel(x, y) !=
                                 Pixel(qRed(c), qGreen(c), qBlue(c), visible && !marked ? 255 : 0);
                    }
                EXPECT_EQ(wrong, 0);
            }
        }
    }
}

TEST(BitmapToRawTest, NearBlackIsTransparentAndColumnsComeFirst)
{
    const struct {
        QRgb colour;
        std::uint32_t alpha;
    } cases[] = {
        {qRgb(0, 0, 0), 0},    {qRgb(9, 9, 9), 0},    {qRgb(10, 0, 0), 255},
        {qRgb(0, 10, 0), 255}, {qRgb(0, 0, 10), 255}, {qRgb(200, 100, 50), 255},
    };
    QImage image(int(std::size(cases)), 2, QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x) {
        image.setPixel(x, 0, cases[x].colour);
        // A white second row makes swapped axes show up: read row by row, raw[x][1] would not be
        // white throughout.
        image.setPixel(x, 1, qRgb(255, 255, 255));
    }
    const TRawBitmap raw = BitmapToRaw(image);
    // The outer index is the column: size() gives the width, and the length of a column gives the
    // height.
    ASSERT_EQ(raw.size(), std::size(cases));
    for (std::size_t x = 0; x < raw.size(); ++x) {
        ASSERT_EQ(raw[x].size(), 2u);
        const QRgb c = cases[x].colour;
        EXPECT_EQ(raw[x][0], Pixel(qRed(c), qGreen(c), qBlue(c), cases[x].alpha)) << x;
        EXPECT_EQ(raw[x][1], Pixel(255, 255, 255, 255)) << x;
    }

    // A picture marked transparent keeps its colours, all transparent.
    const TRawBitmap marked = BitmapToRaw(image, true);
    EXPECT_EQ(marked[5][0], Pixel(200, 100, 50, 0));
    EXPECT_EQ(marked[0][1], Pixel(255, 255, 255, 0));

    // Keyed by near-black, the picture's own alpha is ignored; keyed by
    // alpha, each pixel keeps it, near-black ones too, unless the picture is
    // marked transparent.
    QImage withAlpha(3, 1, QImage::Format_ARGB32);
    // The three pixels separate the two rules: a bright one with alpha 0, a bright one half
    // transparent, and a near-black one that is opaque.
    withAlpha.setPixel(0, 0, qRgba(40, 50, 60, 0));
    withAlpha.setPixel(1, 0, qRgba(40, 50, 60, 0x80));
    withAlpha.setPixel(2, 0, qRgba(1, 2, 3, 255));
    EXPECT_EQ(BitmapToRaw(withAlpha)[0][0], Pixel(40, 50, 60, 255));
    const TRawBitmap keyed = BitmapToRaw(withAlpha, false, Keying::Alpha);
    EXPECT_EQ(keyed[0][0], Pixel(40, 50, 60, 0));
    EXPECT_EQ(keyed[1][0], Pixel(40, 50, 60, 0x80));
    EXPECT_EQ(keyed[2][0], Pixel(1, 2, 3, 255));
    EXPECT_EQ(BitmapToRaw(withAlpha, true, Keying::Alpha)[2][0], Pixel(1, 2, 3, 0));
    // Only the middle pixel is compared: at alpha 0 premultiplied storage has lost the colour,
    // while at 0x80 it survives the rounding. Red 40 is stored as 20 and comes back as 40.
    EXPECT_EQ(BitmapToRaw(withAlpha.convertToFormat(QImage::Format_ARGB32_Premultiplied), false,
                          Keying::Alpha)[1][0],
              keyed[1][0]);

    // Whatever layout a decoder hands over, the same pixels come out.
    for (QImage::Format format : {QImage::Format_RGB888, QImage::Format_BGR888,
                                  QImage::Format_ARGB32_Premultiplied, QImage::Format_Indexed8}) {
        // None of these conversions may change a colour: the picture is opaque and has only seven
        // different colours, which fit a palette.
        SCOPED_TRACE(int(format));
        EXPECT_EQ(BitmapToRaw(image.convertToFormat(format)), raw);
    }

    // A null image gives an empty result, the same value that LoadBmap returns when it finds
    // nothing.
    EXPECT_TRUE(BitmapToRaw(QImage()).empty());
}

TEST_F(ResourcesTest, BmapFileInAngleBracketsOrQuotesLoadsFromDisk)
{
    Write("main.wdl",
          "bmap angled = <pics/a.bmp>;\r\n"
          "bmap Quoted = \"Pics\\b.bmp\"; // file in quotes\r\n",
          true);
    // Another script is active, so the definitions come from disk.
    Write("other.wdl", "var x = 1;\r\n", true);
    WritePicture("pics/a.bmp", 3, 2, qRgb(255, 0, 0));
    // The script writes the folder as "Pics" with a backslash, so both the separator and the case
    // have to be adapted to find this file on a case-sensitive system.
    WritePicture("pics/b.bmp", 1, 4, qRgb(0, 0, 255));

    const TRawBitmap angled = LoadBmap(channel, "angled");
    // The pictures are 3 x 2 and 1 x 4, so width and height cannot be mixed up unnoticed.
    ASSERT_EQ(angled.size(), 3u);
    EXPECT_EQ(angled[2].size(), 2u);
    EXPECT_EQ(angled[2][1], Pixel(255, 0, 0, 255));

    // The name matches without regard to case; the record keeps it as asked.
    const TBmap quoted = LoadBmapRecord(channel, "quoted");
    EXPECT_EQ(quoted.name, "quoted");
    ASSERT_EQ(quoted.pixels.size(), 1u);
    EXPECT_EQ(quoted.pixels[0].size(), 4u);
    EXPECT_EQ(quoted.pixels[0][3], Pixel(0, 0, 255, 255));
    EXPECT_TRUE(dialogs.requests.empty()) << Messages().front();
}

TEST_F(ResourcesTest, BmapOfTheActiveScriptComesFromItsEditor)
{
    // Two colons in the folder names: a host that gives the active script's
    // name escaped needs every "#58" read back to see that script.
    const std::string script = Write("a:b/c:d/main.wdl", "bmap b = <old.bmp>;\r\n", true);
    WritePicture("a:b/c:d/old.bmp", 1, 1, qRgb(255, 0, 0));
    // Twice as wide as old.bmp and green, so the result shows whether the definition came from the
    // editor or from the saved file.
    WritePicture("a:b/c:d/new.bmp", 2, 1, qRgb(0, 255, 0));
    // Unsaved edits: the definition moved a line down and names another file.
    SetControlText(script, "// edited\r\nbmap b = <new.bmp>;\r\n");

    for (const GstHostCallback callback : {host::Host::callback(), &EscapedActiveNameCallback}) {
        SCOPED_TRACE(callback == host::Host::callback() ? "plain name" : "escaped name");
        // The same load runs once with the host's plain answers and once with the escaped script
        // name; both must reach the editor's text.
        channel.Callback = callback;
        const TRawBitmap raw = LoadBmap(channel, "b");
        ASSERT_EQ(raw.size(), 2u);
        EXPECT_EQ(raw[0][0], Pixel(0, 255, 0, 255));
        EXPECT_TRUE(dialogs.requests.empty()) << Messages().front();
    }
}

TEST_F(ResourcesTest, BmapFileNameIsResolvedAndItsExtensionChoosesTheDecoder)
{
    // A 2 x 1 TGA of 24 bits: blue, green, red per pixel.
    const std::string tga = std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x02\0\x01\0\x18\0", 18) +
                            "\x30\x20\x10\x60\x50\x40";
    // The header is built with an explicit length of 18 because it contains zero bytes, at which a
    // plain C string would end.
    Write("Pics/Font.tga", tga);
    // On a case-sensitive system this makes a second folder, "pics", beside "Pics". The script's
    // "PICS" then matches both by letters, but only one of them holds the font.
    WritePicture("pics/upper.BMP", 1, 1, qRgb(255, 0, 0));
    Write("main.wdl",
          "bmap targa = \"PICS\\font.tga\";\r\n"
          "bmap upper = <pics\\upper.BMP>;\r\n",
          true);

    const TRawBitmap targa = LoadBmap(channel, "targa");
    ASSERT_EQ(targa.size(), 2u);
    // The file's first three bytes 30 20 10 are blue, green and red, so red comes out as 0x10.
    EXPECT_EQ(targa[0][0], Pixel(0x10, 0x20, 0x30, 255));
    EXPECT_EQ(targa[1][0], Pixel(0x40, 0x50, 0x60, 255));
    // Real games write "<LUDVIG.BMP>": the extension matches in any case.
    const TRawBitmap upper = LoadBmap(channel, "upper");
    ASSERT_EQ(upper.size(), 1u);
    EXPECT_EQ(upper[0][0], Pixel(255, 0, 0, 255));
    EXPECT_TRUE(dialogs.requests.empty()) << Messages().front();
}

TEST_F(ResourcesTest, MissingBmapOrFileIsToldAndGivesNoPixels)
{
    Write("main.wdl", "bmap gone = <gone.bmp>;\r\nbmap unnamed = pics;\r\n", true);
    // The file replaces only the two phrases it contains; the word "BMAP" has no entry here and
    // stays as it is.
    const std::string language =
        Write("lang.ini", "[Editor]\r\nnotFound = fehlt\r\n[CodeInfos]\r\nfile = Datei:\r\n");
    // The messages are joined without spaces: "file", "gone.bmp" and "couldn't be found" become
    // one run of text. Any separator must come from the phrases themselves.
    const struct {
        const char *name;
        std::string builtIn;
        std::string fromLanguageFile;
        bool aFile; // the folders searched are listed below
    } cases[] = {
        {"nothere", "BMAP notherecouldn't be found", "BMAP notherefehlt", false},
        {"gone", "filegone.bmpcouldn't be found", "Datei:gone.bmpfehlt", true},
        // A line with neither quotes nor "<" names no file.
        {"unnamed", "filecouldn't be found", "Datei:fehlt", true},
    };
    for (const bool withLanguageFile : {false, true}) {
        SetLanguageFilePath(withLanguageFile ? language : std::string());
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            dialogs.requests.clear();
            EXPECT_TRUE(LoadBmap(channel, c.name).empty());
            ASSERT_EQ(dialogs.requests.size(), 1u);
            EXPECT_EQ(dialogs.requests[0].text, withLanguageFile ? c.fromLanguageFile : c.builtIn);
            // The list of searched folders belongs only to a missing file. For a missing
            // definition no folder was searched, so it must be absent.
            EXPECT_EQ(dialogs.requests[0].detail.find("Folders searched: " + root) !=
                          std::string::npos,
                      c.aFile)
                << dialogs.requests[0].detail;
        }
    }
    // The language file path outlives the fixture, so it is reset here; otherwise later tests
    // would see the replaced phrases.
    SetLanguageFilePath(std::string());
}

TEST_F(ResourcesTest, UnreadableDefinitionFileIsAnError)
{
    const std::string script = Write("main.wdl", "bmap b = <b.bmp>;\r\n", true);
    Write("other.wdl", "var x = 1;\r\n", true);
    // The file goes after the host has taken it in, so the definition is still found but its text
    // cannot be read. For bitmaps this is an exception naming the script; LoadStrings shows a
    // message and carries on.
    ASSERT_TRUE(QFile::remove(ToQString(script)));
    try {
        LoadBmap(channel, "b");
        FAIL() << "no error for a definition whose file is gone";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("main.wdl"), std::string::npos) << e.what();
    }
}

// Real games' fonts have a coloured index 0 that showed as a box behind
// every glyph; a 32-bit TGA's alpha is its transparency.
TEST_F(ResourcesTest, PicturesKeyTheirTransparencyAsTheGameDoes)
{
    const QString read = QStringLiteral(VELKORA_SOURCE_DIR "/tests/imaging/read/");
    ASSERT_TRUE(QFile::copy(read + "pcx/pal8.pcx", Path("pal8.pcx")));
    ASSERT_TRUE(QFile::copy(read + "tga/rgba32_top_down.tga", Path("hud.tga")));
    Write("main.wdl", "bmap font8 = <pal8.pcx>;\r\nbmap hud = <hud.tga>;\r\n", true);
    // The PNG files beside the samples hold the expected pixels, with transparency in their alpha
    // channel.
    const QImage pal8(read + "pcx/pal8.png");
    const QImage hud(read + "tga/rgba32_top_down.png");

    // For the palette picture only the alpha in the top byte is compared, for the TGA the colours
    // as well.
    const TRawBitmap font8 = LoadBmap(channel, "font8");
    ASSERT_EQ(font8.Width(), pal8.width());
    const TRawBitmap alpha = LoadBmap(channel, "hud");
    ASSERT_EQ(alpha.Width(), hud.width());
    for (int y = 0; y < pal8.height(); ++y)
        for (int x = 0; x < pal8.width(); ++x)
            EXPECT_EQ(font8.Pixel(x, y) >> 24, std::uint32_t(qAlpha(pal8.pixel(x, y))))
                << x << "," << y;
    for (int y = 0; y < hud.height(); ++y)
        for (int x = 0; x < hud.width(); ++x) {
            const QRgb e = hud.pixel(x, y);
            EXPECT_EQ(alpha.Pixel(x, y), Pixel(qRed(e), qGreen(e), qBlue(e), qAlpha(e)))
                << x << "," << y;
        }
    EXPECT_TRUE(dialogs.requests.empty()) << Messages().front();
}

TEST_F(ResourcesTest, BmapPartsInEveryWrittenForm)
{
    QImage sheet(4, 3, QImage::Format_RGB32);
    // Each pixel gets its own colour, so a part cut at the wrong place cannot match by chance; all
    // channels are above the near-black limit, so every alpha is 255.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            sheet.setPixel(x, y, qRgb(50 + x * 40, 60 + y * 50, 200));
    ASSERT_TRUE(sheet.save(Path("sheet.bmp"), "BMP"));
    // The first four lines name the same part: with commas, in capitals without the equals sign,
    // in parentheses, and in quotes with more numbers in a comment that must not count. "off"
    // reaches one column too far, as 3 + 2 is more than 4, and "empty" has no width.
    Write("main.wdl",
          "bmap a = <sheet.bmp>, 1, 1, 2, 2;\r\n"
          "BMAP b <sheet.bmp>,1,1,2,2;\r\n"
          "bmap c = <sheet.bmp>(1, 1, 2, 2);\r\n"
          "bmap d = \"sheet.bmp\", 1, 1, 2, 2; // part of the sheet, 3 4\r\n"
          "bmap whole = <sheet.bmp>;\r\n"
          "bmap three = <sheet.bmp>, 1, 1, 2;\r\n"
          "bmap off = <sheet.bmp>, 3, 0, 2, 2;\r\n"
          "bmap empty = <sheet.bmp>, 0, 0, 0, 2;\r\n",
          true);
    // Takes coordinates of the whole sheet, so the part's pixel 0, 0 is expected to equal at(1,
    // 1).
    const auto at = [&](int x, int y) {
        const QRgb c = sheet.pixel(x, y);
        return Pixel(qRed(c), qGreen(c), qBlue(c), 255);
    };
    for (const char *name : {"a", "b", "c", "d"}) {
        SCOPED_TRACE(name);
        const TRawBitmap part = LoadBmap(channel, name);
        ASSERT_EQ(part.Width(), 2);
        ASSERT_EQ(part.Height(), 2);
        EXPECT_EQ(part.Pixel(0, 0), at(1, 1));
        EXPECT_EQ(part.Pixel(1, 0), at(2, 1));
        EXPECT_EQ(part.Pixel(0, 1), at(1, 2));
        EXPECT_EQ(part.Pixel(1, 1), at(2, 2));
    }
    // Other than four numbers: the whole picture.
    for (const char *name : {"whole", "three"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LoadBmap(channel, name).Width(), 4);
    }
    // Three numbers instead of four are accepted silently, so the list must still be empty before
    // the refused parts are tried.
    EXPECT_TRUE(dialogs.requests.empty()) << Messages().front();

    // A part that sticks out is refused as a whole and not cut to the picture.
    EXPECT_TRUE(LoadBmap(channel, "off").empty());
    EXPECT_TRUE(LoadBmap(channel, "empty").empty());
    // Comparing the complete list proves that each refusal is told once, in order, and that
    // nothing else was shown.
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{
                  "message: BMAP off: the part at 3, 0 of 2 x 2 pixels lies outside its picture "
                  "of 4 x 3 pixels.",
                  "message: BMAP empty: the part at 0, 0 of 0 x 2 pixels lies outside its picture "
                  "of 4 x 3 pixels."}));
}

TEST_F(ResourcesTest, PicturesThatCannotBeShownAreToldOnceWithFileAndReason)
{
    Write("empty.pcx", "");
    // Only a header, with no pixel data after it.
    Write("short.tga", std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x08\0\x08\0\x18\0", 18));
    Write("pan.png", "not decoded here");
    // Opening a pipe for reading blocks until something writes to it, so the loader has to notice
    // the file type before it opens the file, or this test would hang. The link gives the pipe a
    // name with a supported extension.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(Path("fifo"), Path("device.pcx")));
    Write("main.wdl",
          "bmap empty = <empty.pcx>;\r\nbmap short = <short.tga>;\r\nbmap pan = <PAN.PNG>;\r\n"
          "bmap device = <device.pcx>;\r\n",
          true);
    // The expected German text is Latin-1 and is split after \xD6, because a hex escape takes in
    // all hex digits that follow and would swallow the two letters F.
    const struct {
        const char *name;
        std::string file;
        std::string reason;
    } cases[] = {
        {"empty", "empty.pcx", "The PCX file is empty."},
        {"short", "short.tga",
         "TGA-Datei unvollst\xE4ndig, DATEI KANN NICHT GE\xD6"
         "FFNET WERDEN"},
        // The name as the script writes it.
        {"pan", "PAN.PNG", "Pictures of the format .PNG are not supported."},
        {"device", "device.pcx", "It is not a regular file."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.requests.clear();
        EXPECT_TRUE(LoadBmap(channel, c.name).empty());
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_EQ(dialogs.requests[0].kind, "message");
        // The message shows the full path but keeps the script's spelling of the file name:
        // PAN.PNG, although the file on disk is pan.png.
        EXPECT_EQ(dialogs.requests[0].text, "Picture " + root + "/" + c.file + ": " + c.reason);
    }
}

TEST_F(ResourcesTest, QuotedNameWithAPictureExtensionIsABitmapFont)
{
    WritePicture("bigfont.pcx.bmp", 1, 1, qRgb(1, 1, 1));
    // 32 cells of 10 pixels across and 8 rows of 16 down; more than four rows make the font kind
    // 1.
    WritePicture("fonts/Big.bmp", 320, 128, qRgb(255, 255, 255));
    // What follows the last dot decides: ".BMP" and ".tga" are picture files, while ".Bold" is not
    // a picture extension and leaves the whole text a font face.
    Write("main.wdl",
          "FONT big = \"fonts\\big.BMP\", 10, 16;\r\n"
          "font face = \"Arial\", 20, 1;\r\n"
          "font dotted = \"Times New Roman.Bold\", 12;\r\n"
          "font gone = \"gone.tga\", 8, 8;\r\n",
          true);
    TFont big;
    LoadFont(channel, "big", big);
    EXPECT_EQ(big.kind, 1);
    EXPECT_EQ(big.size, 10);
    EXPECT_EQ(big.height, 16);
    EXPECT_EQ(big.pixels.Width(), 320);
    EXPECT_TRUE(dialogs.requests.empty()) << Messages().front();

    for (const auto &[name, face] :
         {std::pair{"face", "Arial"}, std::pair{"dotted", "Times New Roman.Bold"}}) {
        SCOPED_TRACE(name);
        TFont font;
        LoadFont(channel, name, font);
        EXPECT_EQ(font.kind, 2);
        EXPECT_EQ(font.face, face);
        EXPECT_TRUE(font.pixels.empty());
    }
    // A missing picture file is told as a file, not taken for a face.
    TFont gone;
    gone.kind = 2;
    LoadFont(channel, "gone", gone);
    // The file's name must not end up in the face, although the font was set to kind 2 beforehand.
    EXPECT_EQ(gone.face, "");
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_NE(dialogs.requests[0].text.find("gone.tga"), std::string::npos);
}

TEST_F(ResourcesTest, BitmapFontKindByRows)
{
    Write("main.wdl",
          "font tall = <fonts/tall.bmp>, 16, 16;\r\n"
          "font flat = <fonts/flat.bmp>, 16, 16;\r\n"
          "font noheight = <fonts/tall.bmp>, 16;\r\n"
          // Defined both ways: the FNT definition is asked for first.
          "font both = \"Arial\", 12, 1;\r\n"
          "fnt both = <fonts/flat.bmp>, 16, 16;\r\n",
          true);
    // At a cell height of 16 this picture has 128 / 16 = 8 rows and gives kind 1; the flat one has
    // 64 / 16 = 4 and gives kind 0.
    WritePicture("fonts/tall.bmp", 512, 128, qRgb(255, 255, 255));
    WritePicture("fonts/flat.bmp", 512, 64, qRgb(255, 255, 255));
    const struct {
        const char *name;
        int kind;
        std::size_t pictureHeight;
        int height;
    } cases[] = {
        {"tall", 1, 128, 16},
        {"flat", 0, 64, 16},
        // No character height to count the rows by.
        {"noheight", 0, 128, 0},
        {"both", 0, 64, 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TFont font;
        // Values a bitmap font does not define: they must survive the load, while kind, size,
        // height and pixels are replaced.
        font.face = "kept";
        font.style = 3;
        font.kind = 2;
        LoadFont(channel, c.name, font);
        EXPECT_EQ(font.name, c.name);
        EXPECT_EQ(font.kind, c.kind);
        EXPECT_EQ(font.size, 16);
        EXPECT_EQ(font.height, c.height);
        ASSERT_EQ(font.pixels.size(), 512u);
        EXPECT_EQ(font.pixels[0].size(), c.pictureHeight);
        EXPECT_EQ(font.face, "kept");
        EXPECT_EQ(font.style, 3);
        // The cell is taken from size and height as loaded, so a font without a height has a cell
        // of 16 x 0.
        EXPECT_EQ(FontCellSize(font), QSize(16, c.height));
    }
    EXPECT_TRUE(dialogs.requests.empty());
}

TEST_F(ResourcesTest, TrueTypeFontFaceSizeAndStyle)
{
    Write("main.wdl",
          "font arial = \"Arial\", 20, 3;\r\n"
          "font neg = \"Arial\", -12, 1;\r\n"
          "font dash = \"Arial\" - 14, 2;\r\n"
          "font unfinished = \"Courier\", 12, 1\r\n",
          true);
    const struct {
        const char *name;
        const char *face;
        int size;
        int style;
    } cases[] = {
        {"arial", "Arial", 20, 3},
        {"neg", "Arial", -12, 1},
        // A lone "-" is no number.
        {"dash", "Arial", 14, 2},
        // Nothing follows the last number: it does not count, the style
        // stays as it was.
        {"unfinished", "Courier", 12, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TFont font;
        // Starts as if a bitmap font had been loaded before: its pixels must go, but the height,
        // which a face definition does not give, stays 7.
        font.pixels = TRawBitmap::Filled(2, 2, 0);
        font.height = 7;
        font.style = 2;
        LoadFont(channel, c.name, font);
        EXPECT_EQ(font.kind, 2);
        EXPECT_EQ(font.face, c.face);
        EXPECT_EQ(font.size, c.size);
        EXPECT_EQ(font.style, c.style);
        EXPECT_TRUE(font.pixels.empty());
        EXPECT_EQ(font.height, 7);
    }

    TFont font;
    font.kind = 2;
    font.face = "Arial";
    font.size = 20;
    const QSize cell = FontCellSize(font);
    // The size sets the height of the cell; the width comes from the face and is only checked to
    // be positive and narrower than that.
    EXPECT_GT(cell.width(), 0);
    EXPECT_LT(cell.width(), 20);
    // The size is the height of the whole cell, give or take a rounding.
    EXPECT_NEAR(cell.height(), 20, 2);

    // A negative height is the em height; style bit 0 is bold, bit 1 italic.
    const QFont em = FontForCellHeight("Arial", -20, 2);
    // Style 2 has only bit 1 set, so the font is italic and not bold, and the sign of the height
    // is dropped for the pixel size.
    EXPECT_EQ(em.pixelSize(), 20);
    EXPECT_FALSE(em.bold());
    EXPECT_TRUE(em.italic());
    EXPECT_TRUE(FontForCellHeight("Arial", 20, 1).bold());
}

TEST_F(ResourcesTest, NullNamesNoBitmapOrFontAndIsNotReported)
{
    // Both names are really defined, but null.bmp does not exist, so treating NULL as an ordinary
    // name would leave a message.
    Write("main.wdl", "bmap NULL = <null.bmp>;\r\nfont null = <null.bmp>, 8, 10;\r\n", true);
    for (const char *name : {"NULL", "null", " NULL ", ""}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(LoadBmap(channel, name).empty());
        EXPECT_TRUE(LoadBmapRecord(channel, name).pixels.empty());
        TFont font;
        font.kind = 1;
        font.pixels = TRawBitmap::Filled(1, 1, 0);
        // The pixels of the previous font are dropped while the kind stays, and the name is stored
        // exactly as given, blanks included.
        LoadFont(channel, name, font);
        EXPECT_EQ(font.name, name);
        EXPECT_TRUE(font.pixels.empty());
        EXPECT_EQ(font.kind, 1);
    }
    EXPECT_TRUE(dialogs.requests.empty()) << Messages().front();
}

TEST_F(ResourcesTest, MissingFontOrFontFileKeepsTheRest)
{
    Write("main.wdl", "font lost = <lost.bmp>, 8, 10;\r\n", true);
    TFont font;
    font.kind = 2;
    font.size = 5;
    font.face = "Arial";
    font.pixels = TRawBitmap::Filled(1, 1, 0);
    // The new name is taken and the old pixels are cleared even though no definition exists; the
    // other values stay.
    LoadFont(channel, "nothere", font);
    EXPECT_EQ(font.name, "nothere");
    EXPECT_TRUE(font.pixels.empty());
    EXPECT_EQ(font.kind, 2);

    // Here the definition exists and only its file is missing. Its numbers 8 and 10 are not
    // applied either: the size stays 5.
    LoadFont(channel, "lost", font);
    EXPECT_EQ(font.name, "lost");
    EXPECT_EQ(font.kind, 2);
    EXPECT_EQ(font.size, 5);
    EXPECT_EQ(font.face, "Arial");
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_EQ(dialogs.requests[0].text, "Font notherecouldn't be found");
    EXPECT_EQ(dialogs.requests[1].text, "filelost.bmpcouldn't be found");
}

TEST_F(ResourcesTest, StringsByNamesAndCount)
{
    // The script mixes "\r\n" and bare "\n" inside quotes; the result uses "\r\n" throughout and
    // ends each string with one. "one_more" is there so that a search for "one" has to match the
    // whole name.
    Write("main.wdl",
          "string one = \"first\";\r\n"
          "string multi = \"line a\r\nline b\nline c\";\r\n"
          "string esc = \"say \\\"hi\\\"\\nnext \\\\ end\";\r\n"
          "string one_more = \"x\";\r\n"
          "string order = \"a\\\\nb\\Nc\";\r\n"
          "string bs = \"x\\\r\n\";\r\n"
          "STRING\ttabbed,\t\"old form\";\r\n",
          true);
    Write("other.wdl", "var x = 1;\r\n", true);
    // The count is an upper limit on the strings returned: with 1 only the first of two names is
    // read, with 5 the two that exist, and the blank entry after the last comma adds nothing.
    const struct {
        const char *names;
        int count;
        std::string expected;
    } cases[] = {
        {"multi", 1, "line a\r\nline b\r\nline c\r\n"},
        {"esc", 1, "say \"hi\"\r\nnext \\ end\r\n"},
        // Line breaks are read before doubled backslashes.
        {"order", 1, "a\\\r\nb\r\nc\r\n"},
        // A backslash at a line's end does not protect the next line's quote.
        {"bs", 1, "x\\\r\n\r\n"},
        // Older scripts put a tab between the word and the name.
        {"tabbed", 1, "old form\r\n"},
        {"one,multi", 1, "first\r\n"},
        {" ONE , One_More,", 5, "first\r\nx\r\n"},
        {"one,multi", 0, ""},
        {"nothere", 1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.names);
        EXPECT_EQ(LoadStrings(channel, c.names, c.count), c.expected);
    }
    // Unlike a missing bitmap or font, a string name without a definition gives an empty result
    // and no message.
    EXPECT_TRUE(dialogs.requests.empty()) << Messages().front();
}

TEST_F(ResourcesTest, StringFileNeitherOnDiskNorActiveIsToldAndTheNextRecordTried)
{
    // Two scripts define s, and the one whose file is deleted comes first, so the loader has to
    // get past it to reach the other.
    const std::string gone = Write("gone.wdl", "string s = \"from gone\";\r\n", true);
    const std::string active = Write("active.wdl", "string s = \"from disk\";\r\n", true);
    ASSERT_TRUE(QFile::remove(ToQString(gone)));
    // The active script's text comes from its editor, not from disk.
    SetControlText(active, "\r\nstring s = \"from the\r\neditor\";\r\n");

    // The limit is 1, so the record that could not be read must not use it up.
    EXPECT_EQ(LoadStrings(channel, "s", 1), "from the\r\neditor\r\n");
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].text,
              "Datei " + gone + " konnte nicht aufgesp\xFCrt werden werden.");
}

TEST_F(ResourcesTest, StringLineWithoutTheNameIsTold)
{
    // An unsaved edit of a script that is not active: the host's line number
    // follows the editor, the text comes from disk.
    const std::string script = Write("main.wdl", "string s = \"old\";\r\n", true);
    Write("other.wdl", "var x = 1;\r\n", true);
    // The edit moves the definition to the second line, but the file on disk has only one, so the
    // host's line number leads to no string there.
    SetControlText(script, "var y = 2;\r\nstring s = \"new\";\r\n");
    EXPECT_EQ(LoadStrings(channel, "S", 1), "");
    ASSERT_EQ(dialogs.requests.size(), 1u);
    // The string is asked for as "S", yet the message names it "s".
    EXPECT_EQ(dialogs.requests[0].text, "String scouldn't be found");
}

TEST_F(ResourcesTest, LongLinesAndUnendedStringsAreBounded)
{
    // Longer than one read of a script line, so a single line has to be put together from several
    // segments.
    const std::string big(MaxScriptLineBytes + 1000, 'x');
    Write("main.wdl",
          "string big = \"" + big +
              "\";\r\nstring after = \"a\";\r\n"
              "string open = \"never closed\r\n" +
              big + "\r\n" + big + "\r\n" + big + "\r\n" + big + "\r\n",
          true);
    // Makes main.wdl inactive, so its long lines are read from disk.
    Write("other.wdl", "var x = 1;\r\n", true);
    // The closing quote lies beyond the first segment of the line.
    EXPECT_EQ(LoadStrings(channel, "big", 1), big + "\r\n");
    const std::string open = LoadStrings(channel, "open", 1);
    // Without a closing quote the content stops at the limit instead of running to the end of the
    // file; the 2 extra bytes are the line break put after each string.
    EXPECT_EQ(open.size(), MaxStringContentBytes + 2);
    // "never closed" is 12 characters and its line break 2, so the string's own first line is
    // intact.
    EXPECT_EQ(open.substr(0, 14), "never closed\r\n");
}

} // namespace
