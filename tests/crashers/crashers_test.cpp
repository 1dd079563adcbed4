// Every file here once crashed or misled a decoder, or is a truncated or
// oversize header kept as a reminder. Each must be refused cleanly.
#include "imaging/pcx.h"
#include "imaging/pictureFormats.h"
#include "platform/dialogs.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace velkora;

TEST(Crashers, EveryCaseIsRefused)
{
    const QDir dir(QStringLiteral(VELKORA_SOURCE_DIR "/tests/crashers"));
    const QStringList files = dir.entryList({"*.tga", "*.pcx", "*.bmp", "*.iff"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const std::string path = dir.filePath(name).toStdString();
        ScriptedDialogs dlg;
        if (name.endsWith(".pcx")) {
            // A file that ends early keeps what was decoded; nothing else does.
            std::unique_ptr<TUniDIB> container;
            const int code = ReadPcx(path, container);
            EXPECT_NE(code, kPcxDecoded);
            EXPECT_EQ(container != nullptr, code == kPcxReadError);
            const DecodedPicture picture = LoadImageFile(path);
            EXPECT_EQ(picture.Refused(), code != kPcxReadError);
        } else {
            const DecodedPicture picture = LoadImageFile(path);
            EXPECT_TRUE(picture.Refused());
            EXPECT_TRUE(picture.image.isNull());
        }
        EXPECT_TRUE(dlg.requests.empty());
    }
}
