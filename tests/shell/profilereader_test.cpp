/*
 * Checks how ReadProfileString finds a value by section and key in an INI-style text file. The
 * tests write raw bytes to a file in a temporary folder of their own and read them back, with a
 * default that shows when a lookup has missed. Values come back as Windows-1252 bytes whatever
 * encoding the file has. ProfileFileLoads counts real reads of a file, which lets a test tell a
 * cached answer from a fresh one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "platform/profileReader.h"

using namespace velkora;

namespace
{

class ProfileReaderTest : public ::testing::Test
{
  protected:
    // The name is fixed, so a second call within a test replaces the earlier contents. The local
    // QFile closes as the function returns, which flushes the bytes before the caller can read
    // them.
    std::string Write(const QByteArray &bytes)
    {
        QFile f(dir.filePath("lang.ini"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return f.fileName().toStdString();
    }
    QTemporaryDir dir;
};

TEST_F(ProfileReaderTest, Lookups)
{
    // CRLF and LF line ends are mixed on purpose, and blanks stand around the section name, the
    // keys and the values. "close" comes twice in different case to show which one wins.
    std::string path = Write("key=before any section\r\n"
                             "  [ Editor ]  \r\n"
                             "   close   =   &Schliessen  \r\n"
                             "no equals sign here\r\n"
                             "empty=\r\n"
                             "Close=second\r\n"
                             "eq=a=b\n"
                             "\t tabbed\t=\tvalue\t\n"
                             "[Paneleditor]\n"
                             "caption=Panels\n");
    struct Case {
        const char *section, *key, *expected;
    };
    // A key that is present but empty gives "", not the default, and "eq=a=b" is split at its
    // first equals sign only. The rows expecting "default" miss because the key stands before any
    // section, belongs to another section, names a section that does not exist, or sits on a line
    // without an equals sign.
    const Case cases[] = {
        {"editor", "CLOSE", "&Schliessen"}, // case, blanks, first match
        {"Editor", "empty", ""},
        {"Editor", "eq", "a=b"},
        {"Editor", "tabbed", "value"},
        {"PANELEDITOR", "Caption", "Panels"},
        {"Editor", "key", "default"},
        {"Editor", "caption", "default"},
        {"Missing", "close", "default"},
        {"Editor", "no equals sign here", "default"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadProfileString(path, c.section, c.key, "default"), c.expected)
            << c.section << "/" << c.key;
}

TEST_F(ProfileReaderTest, OnePairOfMatchingQuotesIsDropped)
{
    // Quotes go only when the first and last characters are the same quote. The single character
    // of "lone" is first and last at once, yet must not count as a pair, and "twice" loses just
    // its outer pair: ""x"" becomes "x".
    std::string path = Write("[S]\n"
                             "lead=\" couldn't be found\"\n"
                             "trail='Delete the element '\n"
                             "inner=say \"hi\"\n"
                             "mixed=\"a'\n"
                             "lone=\"\n"
                             "twice=\"\"x\"\"\n");
    const std::pair<const char *, const char *> cases[] = {
        {"lead", " couldn't be found"},
        {"trail", "Delete the element "},
        {"inner", "say \"hi\""},
        {"mixed", "\"a'"},
        {"lone", "\""},
        {"twice", "\"x\""},
    };
    for (const auto &[key, expected] : cases)
        EXPECT_EQ(ReadProfileString(path, "S", key, "default"), expected) << key;
}

TEST_F(ProfileReaderTest, MissingFileGivesTheDefault)
{
    EXPECT_EQ(
        ReadProfileString(dir.filePath("none.ini").toStdString(), "Editor", "close", "&Close"),
        "&Close");
    EXPECT_FALSE(ReadProfileValue(dir.filePath("none.ini").toStdString(), "Editor", "close"));
}

TEST_F(ProfileReaderTest, ValuesAreCutAt2047Characters)
{
    // One value is over the limit and one exactly at it: 3000 characters shrink to 2047, while
    // 2047 stay whole.
    std::string path =
        Write("[S]\nk=" + QByteArray(3000, 'x') + "\nj=" + QByteArray(2047, 'y') + "\n");
    EXPECT_EQ(ReadProfileString(path, "S", "k", ""), std::string(2047, 'x'));
    EXPECT_EQ(ReadProfileString(path, "S", "j", ""), std::string(2047, 'y'));
}

TEST_F(ProfileReaderTest, TheFileIsReadOnceAndAgainOnlyWhenItChanges)
{
    std::string path = Write("[S]\nk=one\nj=two\n");
    // The counter also includes loads made by earlier tests, so only the difference from here on
    // means anything.
    const size_t before = ProfileFileLoads();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ReadProfileString(path, "S", "k", ""), "one");
        EXPECT_EQ(ReadProfileString(path, "s", "J", ""), "two");
    }
    EXPECT_EQ(ProfileFileLoads(), before + 1);
    // Another size: file times may not move between two quick writes.
    Write("[S]\nk=three\n");
    EXPECT_EQ(ReadProfileString(path, "S", "k", ""), "three");
    // A reload must replace the old entries, not merge with them: "j" was only in the first
    // contents.
    EXPECT_EQ(ReadProfileString(path, "S", "j", "gone"), "gone");
    EXPECT_EQ(ProfileFileLoads(), before + 2);
    // A file replaced by another of the same size is another file.
    QFile::remove(QString::fromStdString(path));
    // Both contents are 12 bytes long, so the size cannot give the change away here.
    Write("[S]\nk=thre3\n");
    EXPECT_EQ(ReadProfileString(path, "S", "k", ""), "thre3");
}

TEST_F(ProfileReaderTest, AFileIsDecodedByItsEncoding)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        std::string expected; // Windows-1252
    };
    // In Windows-1252 the expected bytes FC, DF and 85 are ü, ß and the ellipsis. The UTF-16 rows
    // contain zero bytes, so their length is given: a 2-byte mark plus 9 units of 2 bytes makes
    // 20.
    const Case cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF[S]\nk=gr\xC3\xBC\xC3\x9F \xE2\x80\xA6\n",
         "gr\xFC\xDF \x85"},
        {"UTF-8 without a mark",
         "[S]\nk=IFDEF \xE2\x80\xA6 ENDIF \xE2\x80\x9E\xC3\xA4\xE2\x80\x9C\n",
         "IFDEF \x85 ENDIF \x84\xE4\x93"},
        {"Windows-1252", "[S]\nk=gr\xFC\xDF \x85\n", "gr\xFC\xDF \x85"},
        // One byte that UTF-8 cannot start makes the whole file Windows-1252.
        {"mostly UTF-8", "[S]\nk=\xC3\xBC\nj=\xFC\n", "\xC3\xBC"},
        {"UTF-16 LE with its mark", QByteArray("\xFF\xFE[\0S\0]\0\n\0k\0=\0\xFC\0&\x20\n\0", 20),
         "\xFC\x85"},
        {"UTF-16 BE with its mark", QByteArray("\xFE\xFF\0[\0S\0]\0\n\0k\0=\0\xFC\x20&\0\n", 20),
         "\xFC\x85"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the file first makes each row a new file. The two UTF-16 rows have the same
        // size, so size alone would not separate them.
        QFile::remove(dir.filePath("lang.ini"));
        std::string path = Write(c.bytes);
        EXPECT_EQ(ReadProfileString(path, "S", "k", "default"), c.expected);
    }
}

TEST_F(ProfileReaderTest, AFifoOrAFolderInPlaceOfTheFileGivesTheDefaultWithoutBlocking)
{
    const QString fifo = dir.filePath("fifo.ini");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a
    // reader that did so would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    for (const QString &path : {fifo, dir.filePath("folder.ini")})
        EXPECT_EQ(ReadProfileString(path.toStdString(), "S", "k", "default"), "default");
}

} // namespace
