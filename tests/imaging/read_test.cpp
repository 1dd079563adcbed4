// Every picture under read/<format>/ beside the PNG it must give: straight
// RGBA as decoded. Made by tools/make_read_fixtures.py from the pictures the
// cases mean, not from a decoder. Adding a case is adding its two files.
#include "imaging/pictureFormats.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace velkora;

namespace
{

const QString kRead = QStringLiteral(VELKORA_SOURCE_DIR "/tests/imaging/read");

std::string Describe(QRgb p)
{
    char text[32];
    std::snprintf(text, sizeof text, "rgba(%d,%d,%d,%d)", qRed(p), qGreen(p), qBlue(p), qAlpha(p));
    return text;
}

} // namespace

TEST(Read, EveryPictureGivesItsExpectedPixels)
{
    int cases = 0;
    QDirIterator it(kRead, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo input(it.next());
        if (input.suffix() == QLatin1String("png"))
            continue;
        SCOPED_TRACE(input.filePath().mid(kRead.size() + 1).toStdString());
        ++cases;
        const QString expectedPath = input.path() + "/" + input.completeBaseName() + ".png";
        const QImage expected = QImage(expectedPath).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(expected.isNull()) << "no " << expectedPath.toStdString();
        const DecodedPicture picture = LoadImageFile(input.filePath().toStdString());
        ASSERT_FALSE(picture.Refused()) << picture.refusal;
        const QImage got = picture.image.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(got.size(), expected.size());
        int wrong = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x) {
                const QRgb g = got.pixel(x, y), e = expected.pixel(x, y);
                // The colour of a transparent pixel is never seen.
                const bool same = qAlpha(e) == 0 ? qAlpha(g) == 0 : g == e;
                if (!same && ++wrong <= 3)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << Describe(g) << ", expected "
                                  << Describe(e);
            }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_GT(cases, 0);
}
