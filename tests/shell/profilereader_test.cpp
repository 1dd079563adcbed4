/*
 * Checks how single values are looked up in section-and-key text files. The fixture writes exact
 * bytes to a file in a temporary folder and hands back its path; the lookups then take that path,
 * a section, a key and a default. The cases pin down which line wins, what is trimmed, unquoted or
 * cut from a value, and how its bytes are decoded.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/profilereader.h"

using namespace velkora;

namespace
{

class ProfileReaderTest : public ::testing::Test
{
  protected:
    // The file name is fixed and the old contents are truncated, so a second call in a test
    // replaces the file behind a path already held. The buffered bytes reach the disk when f is
    // destroyed on return.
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
    // The first line stands before any section, so asking Editor for "key" gives the default. Only
    // the first equals sign splits a line: "eq=a=b" has the value "a=b".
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
    // A lone quote cannot serve as both ends of a pair and stays. In "twice" only the outer pair
    // goes, so ""x"" becomes "x".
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
    // k loses its last 953 characters, while j has exactly the permitted length and must come back
    // whole.
    std::string path =
        Write("[S]\nk=" + QByteArray(3000, 'x') + "\nj=" + QByteArray(2047, 'y') + "\n");
    EXPECT_EQ(ReadProfileString(path, "S", "k", ""), std::string(2047, 'x'));
    EXPECT_EQ(ReadProfileString(path, "S", "j", ""), std::string(2047, 'y'));
}

TEST_F(ProfileReaderTest, TheFileIsReadAnewAtEachLookup)
{
    std::string path = Write("[S]\nk=one\n");
    EXPECT_EQ(ReadProfileString(path, "S", "k", ""), "one");
    Write("[S]\nk=two\n");
    EXPECT_EQ(ReadProfileString(path, "S", "k", ""), "two");
}

TEST_F(ProfileReaderTest, BytesAreWindows1252UnlessTheFileIsMarkedUtf8)
{
    // FC and DF are ü and ß in Windows-1252. The marked file spells them C3 BC and C3 9F, yet the
    // lookup returns the same single bytes, so callers get one encoding for both.
    std::string path = Write("[S]\nk=gr\xFC\xDF\n");
    EXPECT_EQ(ReadProfileString(path, "S", "k", ""), "gr\xFC\xDF");
    Write("\xEF\xBB\xBF[S]\nk=gr\xC3\xBC\xC3\x9F\n");
    EXPECT_EQ(ReadProfileString(path, "S", "k", ""), "gr\xFC\xDF");
}

} // namespace
