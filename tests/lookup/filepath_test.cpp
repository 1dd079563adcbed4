/*
 * Checks how Windows-style file names, with backslashes, any letter case and Windows-1252
 * characters, reach files on a case-sensitive file system. The parameterised tests share a small
 * folder tree and run twice, once with each lookup done anew and once inside a `FileLookupScope`,
 * so remembering must not change a result. A separate test covers how long a scope remembers,
 * including a lookup that found nothing.
 */
#include "platform/codePage.h"
#include "platform/filePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include <sys/stat.h>

using namespace velkora;

namespace
{

// Every case once as the editors look files up, and once with what a
// gallery's FileLookupScope remembers.
class FilePathTest : public ::testing::TestWithParam<bool>
{
  protected:
    void SetUp() override
    {
        // The scope opens before the files are written. That does no harm because no lookup
        // happens until the test body runs.
        if (GetParam())
            scope = std::make_unique<FileLookupScope>();
        ASSERT_TRUE(dir.isValid());
        root = FromQString(dir.path());
        ASSERT_TRUE(QDir(dir.path()).mkpath("Bitmaps/Sub"));
        Write("Bitmaps/Sub/Stone.pcx", "stone");
        // Two files whose names differ only in case, so the tests can tell an exact match from a
        // case variant.
        Write("Bitmaps/exact.bmp", "lower");
        Write("Bitmaps/EXACT.bmp", "upper");
    }
    void Write(const QString &relative, const QByteArray &content)
    {
        QFile f(dir.path() + "/" + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    QTemporaryDir dir;
    std::string root;
    // Null in the "Anew" round. Declared last, it is destroyed before the temporary folder.
    std::unique_ptr<FileLookupScope> scope;
};

INSTANTIATE_TEST_SUITE_P(LookedUp, FilePathTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "Remembered" : "Anew";
                         });

TEST_P(FilePathTest, BothSeparatorsAndAnyCaseReachTheSameFile)
{
    // The spelling on disk is expected for each variant, with doubled separators reduced to one.
    const std::string expected = root + "/Bitmaps/Sub/Stone.pcx";
    for (const std::string &name :
         {root + "/Bitmaps/Sub/Stone.pcx", root + "\\Bitmaps\\Sub\\Stone.pcx",
          root + "\\bitmaps/SUB\\stone.PCX", root + "//bitmaps\\\\sub/stone.pcx"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FromQString(ResolvePath(name)), expected);
        EXPECT_TRUE(FileExists(name));
        EXPECT_EQ(ReadFileBytes(name), "stone");
    }
}

// The folder is misspelled in the first two checks, yet the exact file name still wins: each part
// of the path is matched by itself. "EXACT.bmp" sorts before "exact.bmp" because capitals come
// first.
TEST_P(FilePathTest, ExactNameIsPreferredOverACaseVariant)
{
    EXPECT_EQ(ReadFileBytes(root + "\\Bitmaps\\EXACT.bmp"), "upper");
    EXPECT_EQ(ReadFileBytes(root + "\\bitmaps\\exact.bmp"), "lower");
    // Neither spelling exists: the first in name order is taken.
    EXPECT_EQ(ReadFileBytes(root + "/bitmaps/Exact.bmp"), "upper");
}

TEST_P(FilePathTest, FilesAndFoldersAreToldApart)
{
    EXPECT_TRUE(DirectoryExists(root + "\\bitmaps\\sub\\"));
    // The closing separator does not turn the folder into a file, and it does not keep the check
    // above from finding the folder.
    EXPECT_FALSE(FileExists(root + "\\bitmaps\\sub\\"));
    EXPECT_TRUE(FileOrDirectoryExists(root + "\\bitmaps\\sub"));
    EXPECT_TRUE(FileOrDirectoryExists(root + "\\bitmaps\\sub\\stone.pcx"));
    EXPECT_FALSE(DirectoryExists(root + "/Bitmaps/Sub/Stone.pcx"));
    EXPECT_TRUE(DirectoryExists(std::string(EmptyProjectFolder)));
}

TEST_P(FilePathTest, AUtf8MarkIsDroppedAndTheTextComesAsWindows1252)
{
    Write("marked.wdl", "\xEF\xBB\xBFpanel gr\xC3\xBC\xC3\x9F { }");
    // The mark EF BB BF shows that the text is UTF-8, so C3 BC becomes FC and C3 9F becomes DF.
    // Without the mark, below, the bytes are returned as they are.
    EXPECT_EQ(ReadFileBytes(root + "/marked.wdl"), "panel gr\xFC\xDF { }");
    Write("plain.wdl", "panel gr\xFC\xDF { }");
    EXPECT_EQ(ReadFileBytes(root + "/plain.wdl"), "panel gr\xFC\xDF { }");
}

// Opening a FIFO for reading blocks until a writer comes; a device may never end.
TEST_P(FilePathTest, OnlyRegularFilesAreFiles)
{
    const std::string fifo = root + "/Bitmaps/pipe.bmp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string &name : {fifo, std::string("/dev/zero"), std::string("\\dev\\Null")}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(FileExists(name));
        // They do exist, so the general check finds them; only the checks for files must refuse
        // them.
        EXPECT_TRUE(FileOrDirectoryExists(name));
        try {
            ReadFileBytes(name);
            // `FAIL` returns from the test and throws nothing, so the handler below cannot swallow
            // it.
            FAIL() << "read a file that is not a regular one";
        } catch (const std::runtime_error &e) {
            EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos)
                << e.what();
        }
    }
}

TEST_P(FilePathTest, MissingFileKeepsTheRestAsWrittenAndFailsToRead)
{
    const std::string name = root + "\\bitmaps\\Gone\\Missing.PCX";
    // "bitmaps" takes its spelling from the disk. From "Gone", the first part not found, the rest
    // keeps its case and only the separators change.
    EXPECT_EQ(FromQString(ResolvePath(name)), root + "/Bitmaps/Gone/Missing.PCX");
    EXPECT_FALSE(FileExists(name));
    EXPECT_FALSE(FileOrDirectoryExists(name));
    EXPECT_FALSE(FileOrDirectoryExists(""));
    try {
        ReadFileBytes(name);
        FAIL() << "no error for a missing file";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("Missing.PCX"), std::string::npos) << e.what();
    }
}

TEST_P(FilePathTest, Windows1252NamesMeetUtf8FileNames)
{
    // DC is a capital Ü in Windows-1252, while the disk has a small ü as the UTF-8 bytes C3 BC.
    // The match therefore needs both the conversion and a case comparison beyond ASCII.
    Write("Bitmaps/Gr\xc3\xbcn.bmp", "green"); // UTF-8 on disk
    EXPECT_EQ(ReadFileBytes(root + "\\bitmaps\\GR\xdcN.bmp"), "green");
}

// Editors see a picture added while they run; only a scope's lookups are
// kept, and only while it lives.
TEST(FileLookupScope, WhatItRemembersIsForgottenWhenTheLastScopeEnds)
{
    QTemporaryDir dir;
    const std::string name = FromQString(dir.path()) + "\\Pictures\\New.bmp";
    const auto add = [&dir] {
        QDir(dir.path()).mkpath("pictures");
        QFile f(dir.path() + "/pictures/new.bmp");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    {
        FileLookupScope outer;
        {
            FileLookupScope inner;
            // This miss is what gets remembered: the file is added right after it, while both
            // scopes are open.
            EXPECT_FALSE(FileExists(name));
            add();
        }
        EXPECT_FALSE(FileExists(name)) << "the outer scope still remembers the lookup";
    }
    EXPECT_TRUE(FileExists(name));
    // A new scope starts with nothing remembered, so the earlier miss does not return.
    FileLookupScope next;
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(FromQString(ResolvePath(name)), FromQString(dir.path()) + "/pictures/new.bmp");
}

} // namespace
