// Every file here once crashed or misled a decoder, or is a truncated or
// oversize header kept as a reminder. Each must be refused cleanly.
#include "platform/dialogs.h"
#include "platform/eventguard.h"
#include "preview/DIBTools.h"
#include "preview/multiFormat.h"

#include <QDir>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace velkora;

TEST(Crashers, EveryCaseIsRefused)
{
    const QDir dir(QStringLiteral(VELKORA_SOURCE_DIR "/tests/crashers"));
    const QStringList files = dir.entryList({"*.tga", "*.pcx", "*.bmp"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const std::string path = dir.filePath(name).toStdString();
        ScriptedDialogs dlg;
        if (name.endsWith(".tga")) {
            EXPECT_THROW(LoadImageFile(path), SilentAbort);
            EXPECT_EQ(dlg.Count("message"), 1);
        } else if (name.endsWith(".pcx")) {
            std::unique_ptr<TUniDIB> container;
            const int code = ReadPcx(path, container);
            EXPECT_NE(code, kPcxDecoded);
            EXPECT_EQ(container != nullptr, code == kPcxReadError);
            EXPECT_NO_THROW(LoadImageFile(path));
        } else {
            // Qt's reader refuses with an error; a file cut short is told in a box.
            try {
                LoadImageFile(path);
                ADD_FAILURE() << "decoded";
            } catch (const SilentAbort &) {
                EXPECT_EQ(dlg.Count("message"), 1);
            } catch (const std::runtime_error &) {
                EXPECT_EQ(dlg.Count("message"), 0);
            }
        }
    }
}
