/*
 * Feeds the plug-in loader files it must refuse and checks that each refusal returns null, or an
 * entry in the folder's list, with a text that says why. The truncated samples are made from the
 * built plug-in, cut at points worked out from its own program headers, and are tried with the
 * file check alone, with Plugin::load and with a whole folder.
 */
#include "elfcheck.h"
#include "pluginloader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace velkora::host
{
namespace
{

TEST(PluginLoader, RefusesWhatIsNoPlugin)
{
    QString error;
    // This library lacks a function the loader needs, and the error must name it.
    EXPECT_EQ(Plugin::load(HOST_TEST_INCOMPLETE_PLUGIN, &error), nullptr);
    EXPECT_TRUE(error.contains("GSTUserPluginState")) << error.toStdString();

    EXPECT_EQ(Plugin::load("/nonexistent/libnothing.so", &error), nullptr);
    EXPECT_TRUE(error.contains("cannot be loaded")) << error.toStdString();

    QTemporaryDir dir;
    QFile fake(dir.filePath("libfake.so"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not an ELF file");
    fake.close();
    PluginManager manager;
    // A bad file does not stop the folder scan; it adds one entry to the returned list.
    const QStringList refused = manager.loadFolder(dir.path());
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].contains("libfake.so"));
    EXPECT_TRUE(manager.plugins().empty());
    EXPECT_FALSE(manager.doubleClick("Velkora", "VelkoraPaneleditor"));
}

// Where the loaded part of a 64-bit little-endian library ends (the debug
// information after it is never mapped).
qsizetype EndOfLoadSegments(const QByteArray &elf)
{
    const auto field = [&](qsizetype at, int size) {
        quint64 v = 0;
        // Reads the highest byte first, so the bytes 38 00 give 0x38. The quint8 cast stops bytes
        // of 0x80 and above from being sign-extended.
        for (int i = size - 1; i >= 0; --i)
            v = (v << 8) | quint8(elf[at + i]);
        return qsizetype(v);
    };
    const qsizetype phoff = field(32, 8), entry = field(54, 2), count = field(56, 2);
    qsizetype end = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype at = phoff + i * entry;
        // Type 1 is PT_LOAD. File offset plus size in the file gives the segment's end, so 0x2000
        // and 0x500 make 0x2500; the largest end counts.
        if (field(at, 4) == 1)
            end = std::max(end, field(at + 8, 8) + field(at + 32, 8));
    }
    return end;
}

// A library cut short (an interrupted copy) once killed the host with SIGBUS
// inside dlopen, without a word.
TEST(PluginLoader, RefusesALibraryCutShortAndNamesIt)
{
    QFile whole(VELKORA_PLUGIN_PATH);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    ASSERT_GT(bytes.size(), 4096);
    ASSERT_EQ(bytes[4], 2) << "the cut points below assume a 64-bit library";
    const qsizetype loaded = EndOfLoadSegments(bytes);
    ASSERT_GT(loaded, 4096);
    EXPECT_EQ(CheckSharedLibraryFile(VELKORA_PLUGIN_PATH), QString());

    QTemporaryDir dir;
    struct Case {
        const char *name;
        QByteArray content;
        const char *why;
    };
    // The cuts fall in the middle of the segments, one byte before their end, right after the
    // 64-byte header and inside it. With 4 bytes or none there is too little to identify an ELF
    // library, so the reason changes.
    const Case cases[] = {
        {"libcut.so", bytes.left(loaded / 2), "cut short"},
        {"liblastbyte.so", bytes.left(loaded - 1), "cut short"},
        {"libheader.so", bytes.left(64), "cut short"},
        {"libhalfheader.so", bytes.left(40), "cut short"},
        {"libmagic.so", bytes.left(4), "not an ELF library"},
        {"libempty.so", QByteArray(), "not an ELF library"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.content);
        out.close();
        EXPECT_TRUE(CheckSharedLibraryFile(path).contains(c.why))
            << CheckSharedLibraryFile(path).toStdString();
        QString error;
        EXPECT_EQ(Plugin::load(path, &error), nullptr);
        EXPECT_TRUE(error.contains(path) && error.contains(c.why)) << error.toStdString();
    }
    PluginManager manager;
    const QStringList refused = manager.loadFolder(dir.path());
    EXPECT_EQ(refused.size(), 6);
    EXPECT_TRUE(manager.plugins().empty());
}

} // namespace
} // namespace velkora::host
