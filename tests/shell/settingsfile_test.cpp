/*
 * Checks a settings store that keeps typed values under one key of a text file in registry-export
 * form. The tests write through a SettingsFile, then compare what it reads back, what a second
 * instance reads, or the raw bytes on disk. Lines the store cannot use have to survive a rewrite.
 * A write that fails must leave the old file whole, and with a failure handler set the values go
 * on living in memory. Strings are handled as Windows-1252 bytes.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "settingsStandIns.h"
#include "platform/pluginState.h"
#include "platform/language.h"
#include "platform/settingsFile.h"

#include <functional>

using namespace velkora;

namespace
{

// The root name occurs twice in this key. Several tests spell the key out in full, so a change to
// DefaultKey makes them fail.
const char *const kKey = SettingsFile::DefaultKey;

class SettingsFileTest : public ::testing::Test
{
  protected:
    // The folder "sub" does not exist at first, so the first write has to create it.
    std::string Path() const { return dir.filePath("sub/Velkora.reg").toStdString(); }
    // A missing file gives an empty array, the same as an empty file.
    QByteArray Contents() const
    {
        QFile f(QString::fromStdString(Path()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces the whole file with the given bytes, so the helper value written first does not
    // remain. A failed ASSERT leaves only this function, not the test that called it.
    void SetContents(const QByteArray &bytes)
    {
        SettingsFile(Path(), kKey).WriteString("x", "y"); // creates the folder
        QFile f(QString::fromStdString(Path()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(SettingsFileTest, TypedRoundTripInRegistryExportForm)
{
    SettingsFile s(Path(), kKey);
    EXPECT_FALSE(s.ValueExists("CharCase"));
    s.WriteInteger("CharCase", 42);
    s.WriteString("Path", "C:\\games\\\"x\"");
    s.WriteInteger("Negative", -1);
    s.WriteString("Umlaut", "\xE4");
    EXPECT_EQ(s.ReadInteger("CharCase"), 42);
    EXPECT_EQ(s.ReadString("Path"), "C:\\games\\\"x\"");
    EXPECT_EQ(s.ReadInteger("Negative"), -1);
    EXPECT_EQ(s.ReadString("Umlaut"), "\xE4");
    // Numbers are stored as eight lower-case hex digits in two's complement: 42 is 0000002a and -1
    // is ffffffff. In strings each backslash and each quote gets a backslash in front. Values
    // stand in the order of their first writing, and a blank line closes the key.
    EXPECT_EQ(Contents(), QByteArray("REGEDIT4\n"
                                     "\n"
                                     "[HKEY_CURRENT_USER\\HKEY_CURRENT_USER\\Software\\GST-Builder"
                                     "\\Module\\Ostrevin\\Velkora]\n"
                                     "\"CharCase\"=dword:0000002a\n"
                                     "\"Path\"=\"C:\\\\games\\\\\\\"x\\\"\"\n"
                                     "\"Negative\"=dword:ffffffff\n"
                                     "\"Umlaut\"=\"\xE4\"\n"
                                     "\n"));
    s.WriteInteger("CharCase", 2);
    // A second instance has to get the value from disk, so this cannot be answered from what the
    // first one remembers.
    EXPECT_EQ(SettingsFile(Path(), kKey).ReadInteger("CharCase"), 2);
}

// Storing a value as it is stored already leaves the file alone (a
// replacement gives it a new inode); another value, or the same text as
// another type, replaces it.
TEST_F(SettingsFileTest, StoringWhatIsStoredLeavesTheFileAlone)
{
    // Zero stands for a missing file; the ASSERT on the first inode makes sure that no case starts
    // from it.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(Path().c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    using Store = std::function<void(SettingsFile &)>;
    struct Case {
        const char *name;
        Store again;
        bool replaced;
    };
    const Store first = [](SettingsFile &f) {
        f.WriteString("Text", "42");
        f.WriteInteger("Count", 42);
    };
    // The first row spells the name "text" although "Text" is stored: the comparison ignores case
    // there too, so nothing is rewritten. In the fourth row the digits stay the same and only the
    // type changes, which must count as a difference.
    const Case cases[] = {
        {"the same string", [](SettingsFile &f) { f.WriteString("text", "42"); }, false},
        {"the same number", [](SettingsFile &f) { f.WriteInteger("Count", 42); }, false},
        {"another string", [](SettingsFile &f) { f.WriteString("Text", "43"); }, true},
        {"the text as a number", [](SettingsFile &f) { f.WriteInteger("Text", 42); }, true},
        {"a new name", [](SettingsFile &f) { f.WriteInteger("Other", 42); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file, so the values left by the previous one cannot influence
        // whether a write is needed.
        QFile::remove(QString::fromStdString(Path()));
        SettingsFile s(Path(), kKey);
        first(s);
        const ino_t before = inode();
        ASSERT_NE(before, ino_t(0));
        c.again(s);
        EXPECT_EQ(inode() != before, c.replaced);
    }
}

TEST_F(SettingsFileTest, NamesCompareWithoutCase)
{
    SettingsFile s(Path(), kKey);
    s.WriteString("TexteditorAutoStart", "true");
    EXPECT_TRUE(s.ValueExists("TexteditorAutostart"));
    EXPECT_EQ(s.ReadString("texteditorautostart"), "true");
    s.WriteString("TEXTEDITORAUTOSTART", "false");
    EXPECT_EQ(s.ReadString("TexteditorAutoStart"), "false");
    EXPECT_EQ(Contents().count("utoStart"), 1) << "one value, with its first spelling";
    EXPECT_TRUE(Contents().contains("\"TexteditorAutoStart\"=\"false\""));
}

TEST_F(SettingsFileTest, WrongTypeAndMissingValues)
{
    SettingsFile s(Path(), kKey);
    s.WriteString("Text", "5");
    s.WriteInteger("Number", 5);
    EXPECT_THROW(s.ReadInteger("Text"), SettingsError);
    EXPECT_THROW(s.ReadString("Number"), SettingsError);
    // The two types treat a missing value differently: a number has no neutral result and throws,
    // a string reads as empty. Callers reading a number must check ValueExists first or be ready
    // to catch.
    EXPECT_THROW(s.ReadInteger("Missing"), SettingsError);
    EXPECT_EQ(s.ReadString("Missing"), "");
    // Writing with the other type replaces the value and its type.
    s.WriteInteger("Text", 6);
    EXPECT_EQ(s.ReadInteger("Text"), 6);
}

// A hand edit that spoils a value is found by its line; the message says
// which file, which line and what to do, in the language of the language file.
TEST_F(SettingsFileTest, AWrongValueIsToldWithItsFileAndLineInTheUsersLanguage)
{
    SetContents("REGEDIT4\n\n[HKEY_CURRENT_USER\\HKEY_CURRENT_USER\\Software\\GST-Builder"
                "\\Module\\Ostrevin\\Velkora]\n"
                "\"TexteditorSize\"=\"wide\"\n"
                "\"Binary\"=hex:01\n"
                "\"CharCase\"=dword:00000001\n");
    SettingsFile s(Path(), kKey);
    const std::string path = Path();
    // Some rows ask in another case than the file uses, and the message must show the file's
    // spelling. A missing value has no line to name, so its message gives only the file. The bytes
    // 84 and 93 in the German row are the opening and closing quotes of Windows-1252. Each text is
    // searched for inside the message, so a row may hold just a part of it.
    const struct {
        const char *language;
        std::function<void()> read;
        std::string message;
    } cases[] = {
        {"", [&] { s.ReadInteger("texteditorsize"); },
         "The settings value \"TexteditorSize\" in line 4 of " + path +
             " is not a whole number (dword:). Correct or delete that line; the plug-in then "
             "writes the value anew."},
        {"", [&] { s.ReadString("CHARCASE"); },
         "The settings value \"CharCase\" in line 6 of " + path +
             " is not a text in quotes. Correct or delete that line; the plug-in then writes the "
             "value anew."},
        {"", [&] { s.ReadInteger("Binary"); }, "\"Binary\" in line 5 of " + path},
        {"", [&] { s.ReadInteger("Missing"); },
         "The settings file " + path + " has no value \"Missing\"."},
        {"deutsch.ini", [&] { s.ReadInteger("TexteditorSize"); },
         "Der Einstellungswert \x84TexteditorSize\x93 in Zeile 4 von " + path +
             " ist keine ganze Zahl (dword:)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        SetLanguageFilePath(*c.language ? LibraryDir() + c.language : "");
        try {
            c.read();
            // Reached only if the read did not throw. It records a failure and lets the remaining
            // rows run.
            ADD_FAILURE() << "read without an error";
        } catch (const SettingsError &e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The language file path is shared by the whole process, so it is put back for the tests that
    // follow.
    SetLanguageFilePath("");
}

TEST_F(SettingsFileTest, UnreadableLinesAreIgnoredAndKept)
{
    // The key line writes its second part in lower case, so keys too must be matched without
    // regard to case.
    const QByteArray original = "REGEDIT4\r\n"
                                "; a comment\r\n"
                                "\"Outside\"=\"before any key\"\r\n"
                                "[HKEY_CURRENT_USER\\hkey_current_user\\Software\\GST-Builder"
                                "\\Module\\Ostrevin\\Velkora]\r\n"
                                "this is junk\r\n"
                                "\"Good\"=\"x\"\r\n"
                                "\"BadDword\"=dword:zz\r\n"
                                "\"TooLong\"=dword:123456789\r\n"
                                "\"Open\"=\"no end\r\n"
                                "\"Binary\"=hex:01,02\r\n"
                                "\"Spaced\" = dword:0000000A\r\n"
                                "[HKEY_CURRENT_USER\\Other]\r\n"
                                "\"Elsewhere\"=\"y\"\r\n";
    SetContents(original);
    SettingsFile s(Path(), kKey);
    EXPECT_EQ(s.ReadString("Good"), "x");
    // Blanks around the equals sign and upper-case hex digits are accepted: 0000000A is 10.
    EXPECT_EQ(s.ReadInteger("Spaced"), 10);
    // Each name is absent for its own reason: it stands before any key, "zz" is not hex, nine
    // digits exceed the eight of a dword, the closing quote is missing, or the line belongs to
    // another key.
    for (const char *name : {"Outside", "BadDword", "TooLong", "Open", "Elsewhere"})
        EXPECT_FALSE(s.ValueExists(name)) << name;
    // The name of a hex: value can be read but its type is not supported, so the value exists and
    // yet both typed reads throw.
    EXPECT_TRUE(s.ValueExists("Binary"));
    EXPECT_THROW(s.ReadString("Binary"), SettingsError);
    EXPECT_THROW(s.ReadInteger("Binary"), SettingsError);

    // One new and one changed value, so the rewrite has to insert a line as well as replace one.
    s.WriteInteger("CharCase", 1);
    s.WriteString("Good", "z");
    QByteArray now = Contents();
    // The file was set with CRLF, yet these lines are expected to end in a bare LF: a rewrite
    // keeps their text and changes the line ends.
    for (const char *line :
         {"; a comment\n", "\"Outside\"=\"before any key\"\n", "this is junk\n",
          "\"BadDword\"=dword:zz\n", "\"TooLong\"=dword:123456789\n", "\"Open\"=\"no end\n",
          "\"Binary\"=hex:01,02\n", "[HKEY_CURRENT_USER\\Other]\n", "\"Elsewhere\"=\"y\"\n"})
        EXPECT_TRUE(now.contains(line)) << line;
    EXPECT_TRUE(now.contains("\"Good\"=\"z\"\n"));
    // The new value goes into our key, not under the key that follows it.
    EXPECT_LT(now.indexOf("\"CharCase\""), now.indexOf("[HKEY_CURRENT_USER\\Other]"));
    EXPECT_EQ(s.ReadInteger("CharCase"), 1);
}

TEST_F(SettingsFileTest, UnicodeExportsAreReadInTheirEncoding)
{
    const QString text = "Windows Registry Editor Version 5.00\r\n\r\n[" +
                         QString::fromLatin1(kKey) + "]\r\n\"Name\"=\"gr\u00fc\u00df\"\r\n";
    QByteArray utf16("\xFF\xFE", 2);
    // utf16() delivers units in the machine's own byte order, which agrees with the FF FE mark on
    // a little-endian machine. Each unit takes two bytes, hence the doubled size.
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    for (const QByteArray &bytes : {utf16, QByteArray("\xEF\xBB\xBF") + text.toUtf8()}) {
        SetContents(bytes);
        SettingsFile s(Path(), kKey);
        EXPECT_EQ(s.ReadString("Name"), "gr\xFC\xDF");
        // This write stores the whole file anew. The name read before must survive the change of
        // encoding, and the header line must stay the first text in the file, now without a byte
        // order mark and with an LF end.
        s.WriteInteger("CharCase", 1);
        EXPECT_EQ(s.ReadString("Name"), "gr\xFC\xDF");
        EXPECT_TRUE(Contents().startsWith("Windows Registry Editor Version 5.00\n"));
    }
}

TEST_F(SettingsFileTest, ValueLinesUnescape)
{
    // Without the C++ escapes the line is "a\"b"="c\\d", which gives the name a"b and the value
    // c\d.
    auto l = SettingsFile::ParseLine("\"a\\\"b\"=\"c\\\\d\"", true);
    EXPECT_EQ(l.kind, SettingsFile::Kind::String);
    EXPECT_EQ(l.text, "a\"b");
    EXPECT_EQ(l.str, "c\\d");
    // Only a quote or a backslash is shown as valid after a backslash; "\d" makes the whole line
    // Raw, and so does text behind the closing quote. Raw lines are not interpreted.
    EXPECT_EQ(SettingsFile::ParseLine("\"a\"=\"c\\d\"", true).kind, SettingsFile::Kind::Raw);
    EXPECT_EQ(SettingsFile::ParseLine("\"a\"=\"x\" trailing", true).kind, SettingsFile::Kind::Raw);
}

TEST_F(SettingsFileTest, AValueWithALineBreakIsRefused)
{
    SettingsFile s(Path(), kKey);
    s.WriteString("A", "1");
    // One value takes one line in this format, so a break would cut it in two. The refusal must
    // come before anything is changed, which is why "A" still reads as "1".
    EXPECT_THROW(s.WriteString("A", "two\nlines"), SettingsError);
    EXPECT_EQ(s.ReadString("A"), "1");
}

TEST_F(SettingsFileTest, AFailedWriteLeavesTheOldFile)
{
    SettingsFile s(Path(), kKey);
    s.WriteString("Keep", "me");
    const QByteArray before = Contents();

    // A file-size limit below the new file's size makes the write fail, even
    // for root.
    struct rlimit old {
    };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. When it is ignored,
    // the write just returns an error that the code can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so the old one can be restored without privileges. The 16
    // spare bytes are far too few for the 4096 characters added below.
    small.rlim_cur = rlim_t(before.size() + 16);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        s.WriteString("Big", std::string(4096, 'x'));
    } catch (const SettingsError &) {
        // The result is only noted here and checked further down, because the limit applies to
        // every file this process writes, which could include the test's own output.
        threw = true;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(s.ReadString("Keep"), "me");
    // Without a failure handler a failed write must not leave its value behind in memory either.
    EXPECT_FALSE(s.ValueExists("Big"));
}

TEST_F(SettingsFileTest, WithAFailureHandlerValuesLiveInMemoryUntilTheFileCanBeWritten)
{
    // A file where the settings folder should be.
    QFile blocker(dir.filePath("sub"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsFile s(Path(), kKey);
    // With no handler set, the failure reaches the caller as an exception.
    EXPECT_THROW(s.WriteInteger("Size", 7), SettingsError);

    std::vector<std::string> failures;
    s.SetWriteFailureHandler([&](const SettingsError &e) { failures.push_back(e.what()); });
    // With the handler set, the same write no longer throws. Each failed write reports once, so
    // the two writes here give two failures, and both values stay readable.
    s.WriteInteger("Size", 7);
    s.WriteString("Auto", "true");
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_TRUE(s.InMemory());
    EXPECT_EQ(s.ReadInteger("Size"), 7);
    EXPECT_EQ(s.ReadString("Auto"), "true");

    // Once the folder can be made, the next write stores everything.
    ASSERT_TRUE(QFile::remove(dir.filePath("sub")));
    s.WriteInteger("Pos", 3);
    // The successful write carries the values held so far to disk with it, ends the in-memory
    // state and reports nothing, so the count of failures stays at 2.
    EXPECT_FALSE(s.InMemory());
    EXPECT_EQ(failures.size(), 2u);
    // A fresh instance has nothing in memory, so what it finds must have come from the file.
    SettingsFile fresh(Path(), kKey);
    EXPECT_EQ(fresh.ReadInteger("Size"), 7);
    EXPECT_EQ(fresh.ReadString("Auto"), "true");
    EXPECT_EQ(fresh.ReadInteger("Pos"), 3);
}

// "ln -s /dev/null" switches a settings file off; as root a rename over its
// target would put a regular file in /dev. Whatever stands in place of the file is
// left as it is, reading it never blocks, and the values live in memory.
TEST_F(SettingsFileTest, OnlyARegularFileOrALinkToOneIsWritten)
{
    // "make" puts something at the settings path, and "written" tells whether a value written
    // afterwards should reach the disk or stay in memory.
    struct Case {
        const char *what;
        std::function<void(const QString &)> make;
        bool written;
    };
    const QString elsewhere = dir.filePath("elsewhere/real.reg");
    std::vector<Case> cases;
    for (const SettingsStandIn &standIn : NonRegularStandIns(dir.path(), elsewhere + ".missing"))
        cases.push_back({standIn.what, standIn.make, false});
    // The link's target already holds "Other" under the same key. Finding it again later shows
    // that the write updated the target's contents and did not start a new file.
    cases.push_back(
        {"a link to a regular file",
         [&](const QString &p) {
             ASSERT_TRUE(QDir().mkpath(QFileInfo(elsewhere).path()));
             QFile f(elsewhere);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("REGEDIT4\n\n[" + QByteArray(kKey) + "]\n\"Other\"=\"kept\"\n");
             f.close();
             ASSERT_TRUE(QFile::link(elsewhere, p));
         },
         true});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is built anew for each case, as the previous one left its own object at the
        // same path.
        QDir(dir.filePath("sub")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.filePath("sub")));
        const QString path = QString::fromStdString(Path());
        c.make(path);
        const QFileInfo before(path);
        struct stat st {
        };
        // lstat describes the link itself, where stat would follow it. A rename over the path
        // would turn a link or a FIFO into a regular file, which the comparison of the type bits
        // after the write would show.
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        const mode_t typeBefore = st.st_mode & S_IFMT;

        SettingsFile s(Path(), kKey);
        EXPECT_FALSE(s.ValueExists("CharCase"));
        std::vector<std::string> failures;
        s.SetWriteFailureHandler([&](const SettingsError &e) { failures.push_back(e.what()); });
        s.WriteInteger("CharCase", 2);
        EXPECT_EQ(s.ReadInteger("CharCase"), 2);
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, typeBefore);
        EXPECT_EQ(QFileInfo(path).symLinkTarget(), before.symLinkTarget());
        if (c.written) {
            EXPECT_TRUE(failures.empty());
            EXPECT_FALSE(s.InMemory());
            // The target is opened by its own path, bypassing the link, to prove that the value
            // arrived there.
            const SettingsFile target(elsewhere.toStdString(), kKey);
            EXPECT_EQ(target.ReadInteger("CharCase"), 2);
            EXPECT_EQ(target.ReadString("Other"), "kept");
        } else {
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_NE(failures[0].find("not a regular file"), std::string::npos) << failures[0];
            EXPECT_TRUE(s.InMemory());
        }
    }
    struct stat null {
    };
    // Here stat is enough, since the device itself is meant: it must still be a character device
    // after all the cases.
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));
}

// A kill between writing and renaming leaves the temporary file behind.
TEST_F(SettingsFileTest, StaleTemporariesOfInterruptedWritesAreRemoved)
{
    SettingsFile s(Path(), kKey);
    s.WriteString("Keep", "me");
    const QDir folder = QFileInfo(QString::fromStdString(Path())).absoluteDir();
    // The atomic write materialises its file as "Velkora.reg.XXXXXX" before the
    // rename.
    const QString stale = "Velkora.reg.a1B2c3";
    const QString fresh = "Velkora.reg.f4E5d6";
    for (const QString &name : {stale, fresh, QString("Velkora.reg.bak")}) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("REGEDIT4\n");
        // The data must be out before the time is set, because a later write would move the
        // modification time forward again. The .bak file is made old as well, so only its name can
        // save it.
        ASSERT_TRUE(f.flush());
        if (name != fresh)
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                      QFileDevice::FileModificationTime));
    }
    s.RemoveStaleTemporaries();
    // The list is sorted by name. The .flock file is not created by this test; it appears beside
    // the settings file through the store's own work and must stay.
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name).join(' ').toStdString(),
              QStringList({"Velkora.reg", "Velkora.reg.bak", fresh, "Velkora.reg.flock"})
                  .join(' ')
                  .toStdString());
    EXPECT_EQ(s.ReadString("Keep"), "me");
}

TEST(SettingsPathTest, FollowsXdgConfigHome)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/some/where");
    EXPECT_EQ(SettingsFile::DefaultPath(), "/some/where/GST-Builder/Module/Ostrevin/Velkora.reg");
    // Without the variable the path falls back to .config in the home folder.
    qunsetenv("XDG_CONFIG_HOME");
    const std::string home = qgetenv("HOME").toStdString();
    EXPECT_EQ(SettingsFile::DefaultPath(),
              home + "/.config/GST-Builder/Module/Ostrevin/Velkora.reg");
    // The XDG rules accept absolute paths only, so a relative one is treated as if the variable
    // were not set.
    qputenv("XDG_CONFIG_HOME", "relative/dir");
    EXPECT_EQ(SettingsFile::DefaultPath(),
              home + "/.config/GST-Builder/Module/Ostrevin/Velkora.reg");
    qputenv("XDG_CONFIG_HOME", saved);
}

} // namespace
