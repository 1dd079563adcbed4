// The gallery's picture files, and rendering objects in this process.
#include "headless.h"
#include "host.h"
#include "objectrender.h"
#include "picturefile.h"

#include "script/pictureCache.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

namespace velkora::host::test
{
namespace
{

// Gives each channel its own formula, so swapped channels or axes show up: pixel (1, 0) has red
// 37, green 0, blue 1, and pixel (0, 1) has red 0, green 91, blue 1. Alpha varies only in ARGB32
// and is 0 along the top row and left column, where the colours must survive as well.
QImage Pattern(QSize size, QImage::Format format)
{
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qRgba((x * 37) % 256, (y * 91) % 256, (x ^ y) % 256,
                                 format == QImage::Format_ARGB32 ? (x * y) % 256 : 255));
    return image;
}

TEST(PictureFile, DecodesToThePixelsItWasGivenAndGivesTheSameBytesEachTime)
{
    struct Case {
        QSize size;
        QImage::Format format;
    };
    QTemporaryDir dir;
    // The 1x1 RGB888 image has three bytes of pixels in a row that QImage pads to four, so it also
    // shows that row padding stays out of the picture.
    for (const Case c :
         {Case{{640, 480}, QImage::Format_RGB888}, Case{{1, 1}, QImage::Format_RGB888},
          Case{{7, 3}, QImage::Format_RGB32}, Case{{5, 9}, QImage::Format_ARGB32}}) {
        SCOPED_TRACE(testing::Message()
                     << c.size.width() << "x" << c.size.height() << " format " << int(c.format));
        QImage image = Pattern(c.size, c.format);
        image.setText(QStringLiteral("Comment"), QStringLiteral("made now"));
        const QString path = dir.filePath(QStringLiteral("p.png"));
        QString error;
        ASSERT_TRUE(WritePicture(image, path, &error)) << error.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Compared with a fresh pattern that has no text attached, which shows that the comment
        // set above does not alter the bytes.
        EXPECT_EQ(bytes, PictureBytes(Pattern(c.size, c.format))) << "the text went in";
        EXPECT_FALSE(bytes.contains("tEXt")) << "a text chunk";
        EXPECT_FALSE(bytes.contains("tIME")) << "a time stamp";
        const QImage back = QImage::fromData(bytes, "PNG");
        ASSERT_FALSE(back.isNull());
        // The PNG reader chooses its own format, so both images are converted to a common one.
        // Alpha is compared only where the source has it.
        const QImage::Format compare =
            image.hasAlphaChannel() ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
        EXPECT_EQ(back.convertToFormat(compare), image.convertToFormat(compare));
    }
}

TEST(PictureFile, AFileThatCannotBeWrittenIsToldAndWhatWasThereStays)
{
    QTemporaryDir dir;
    QString error;
    // Missing folders are not created on the way; the write fails and says why.
    EXPECT_FALSE(WritePicture(Pattern({4, 4}, QImage::Format_RGB888),
                              dir.filePath(QStringLiteral("no/such/folder/p.png")), &error));
    EXPECT_FALSE(error.isEmpty());
    // A null image is refused without leaving an empty file behind.
    EXPECT_FALSE(WritePicture(QImage(), dir.filePath(QStringLiteral("empty.png")), &error));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("empty.png"))));
}

TEST(PictureCache, KeepsPicturesOnlyInItsScopeAndOnlyWhileTheFileIsAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bmp"));
    const std::string file = path.toStdString();
    // The callers change the size from 10 to 11 bytes, so the change can be seen even if both
    // writes get the same time stamp.
    const auto write = [&](int size) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(size, 'x'));
    };
    write(10);
    const velkora::TRawBitmap picture = velkora::TRawBitmap::Filled(4, 4, 0xff00ff00u);
    // No scope exists yet, so this call has no effect and the lookup that follows finds nothing.
    velkora::KeepPicture(file, picture);
    EXPECT_FALSE(velkora::CachedPicture(file)) << "kept without a scope";
    {
        // Room for two pictures: 4 by 4 pixels of four bytes make 64 bytes each, 128 together.
        const velkora::PictureCacheScope scope(2 * 4 * 4 * 4);
        velkora::KeepPicture(file, picture);
        const std::optional<velkora::TRawBitmap> kept = velkora::CachedPicture(file);
        ASSERT_TRUE(kept);
        // The cache hands out the same pixels, not a copy of them.
        EXPECT_TRUE(kept->SharesPixelsWith(picture));
        write(11);
        EXPECT_FALSE(velkora::CachedPicture(file)) << "the file changed";

        // Past its bound the oldest picture goes.
        velkora::KeepPicture(file, picture);
        // Two more pictures bring the total to 192 bytes against a bound of 128, so the first one
        // has to go and the two newer ones stay.
        QStringList others;
        for (int i = 0; i < 2; ++i) {
            others << dir.filePath(QStringLiteral("o%1.bmp").arg(i));
            QFile f(others.last());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("y");
            // Closed before the picture is kept, since buffered bytes written later would change
            // the file and make the entry stale.
            f.close();
            velkora::KeepPicture(others.last().toStdString(), picture);
        }
        EXPECT_FALSE(velkora::CachedPicture(file));
        EXPECT_TRUE(velkora::CachedPicture(others[0].toStdString()));
        EXPECT_TRUE(velkora::CachedPicture(others[1].toStdString()));
    }
    write(11);
    EXPECT_FALSE(velkora::CachedPicture(file)) << "kept after its scope";
}

TEST(ObjectRender, DrawsPanelsAndTextsWithoutMakingAWidgetOrWindow)
{
    Host host;
    host.makeCurrent();
    const QString demo = QStringLiteral(VELKORA_DEMO_DIR);
    host.workspace().setProjectFolder(demo);
    QString error;
    ASSERT_TRUE(host.workspace().openScript(demo + QStringLiteral("/main.wdl"), &error));
    ObjectRenderer renderer(host);
    int drawn = 0;
    for (const Element &e : ObjectsInScriptOrder(host.workspace())) {
        // Views are passed over; the other kinds are drawn and counted.
        if (e.kind.compare(QLatin1String("view"), Qt::CaseInsensitive) == 0)
            continue;
        // The kind can be in any letter case in the script, so it is lowered before it selects how
        // to render.
        const RenderResult result = renderer.render(e.kind.toLower(), e.name);
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_EQ(result.image.size(), kRenderArea);
        ++drawn;
    }
    // Keeps the test from passing on an empty list, in which case nothing above would have been
    // checked.
    EXPECT_GE(drawn, 2);
    // Both lists cover the whole process, so a widget or window left over from elsewhere in it
    // would fail here as well.
    EXPECT_TRUE(QApplication::allWidgets().isEmpty()) << "a render made a widget";
    EXPECT_TRUE(QGuiApplication::allWindows().isEmpty()) << "a render made a window";
}

} // namespace
} // namespace velkora::host::test
