// Saving scripts when the disk, the file or another program is against it.
#include "hosttestutil.h"
#include "scriptfile.h"
#include "workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkora::host::test
{
namespace
{

// Saves scripts through a Workspace under conditions that make the save fail, ask or go through,
// and checks both the bytes on disk and the state of the tab. A test opens a file, edits the tab,
// mostly with Type, and saves; a refusal is a false with an error text, and where the user could
// decide, also a SaveQuestion, which a later save can answer through SaveChoices. Bytes reads the
// file without the Workspace and gives a marker when it cannot open it, so a lost file is not
// taken for an empty one.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Hidden entries are listed too, so a temporary file left behind by a save shows even under a dot
// name. The list comes sorted by name, which the comparisons rely on.
QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Text typed into the tab, as the window's editor marks it.
void Type(Workspace &ws, const QString &path, const QString &text)
{
    // The flag is set last, so the tab counts as edited whatever setText does to it.
    ws.control(path)->setText(text);
    ws.control(path)->setModified(true);
}

// A file system of a few kilobytes of its own, where the sandbox lets us
// mount one.
class SmallDisk
{
  public:
    SmallDisk()
    {
        // Mounted over the temporary folder, so that paths inside it land on the 64 KB tmpfs.
        // Mounting usually needs privileges; a refusal is kept in why_ so the test can skip and
        // say the reason.
        mounted_ = dir_.isValid() && ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(),
                                             "tmpfs", 0, "size=64k") == 0;
        if (!mounted_)
            why_ = std::strerror(errno);
    }
    // The unmount has to come before the folder is removed, and it does, because dir_ is destroyed
    // after this body has run. MNT_DETACH lets it succeed even while a file in there is still
    // open.
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    std::string why() const { return why_; }
    QString path() const { return dir_.path(); }
    // Writes a file until the disk holds no more.
    void fill(const QString &name)
    {
        const int fd = ::open(QFile::encodeName(QDir(path()).filePath(name)).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // This returns from fill only; the calling test goes on.
        ASSERT_GE(fd, 0);
        const QByteArray block(512, 'f');
        // Plain write calls with no buffer in the program, so the loop ends when the disk itself
        // takes no more. A short write still counts as progress, and the call after it fails.
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        ::close(fd);
    }

  private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    std::string why_;
};

TEST(ScriptSave, AFullDiskRefusesTheSaveAndKeepsTheFileAndTheEdits)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small file system here: " << disk.why();
    // 12 + 4000 + 1 = 4013 bytes, well under the 64 KB, so the script is in place before the
    // filler takes the rest.
    const QByteArray original = "panel p { }\n" + QByteArray(4000, ';') + "\n";
    const QString path = QDir(disk.path()).filePath("s.wdl");
    {
        // The scope closes the file, and so flushes it, before the workspace reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    Workspace ws;
    QString error;
    ASSERT_TRUE(ws.openScript(path, &error)) << error.toStdString();
    disk.fill("filler");
    // Sizes below and above what the writes are buffered in.
    for (const int size : {100, 5000, 16000}) {
        SCOPED_TRACE(size);
        const QString text = "panel q { }\n" + QString(size, QLatin1Char('x')) + "\n";
        Type(ws, path, text);
        // A text that fits a buffer may meet the full disk only when it is flushed, a longer one
        // already while it is written; both have to end in a refusal.
        EXPECT_FALSE(ws.saveScript(path, &error));
        EXPECT_TRUE(error.contains("the disk is full")) << error.toStdString();
        EXPECT_EQ(Bytes(path), original);
        EXPECT_TRUE(ws.control(path)->isModified());
        // Only the script and the filler: a refused save leaves no partly written file beside
        // them.
        EXPECT_EQ(Entries(disk.path()), QStringList({"filler", "s.wdl"}));
    }
    ASSERT_TRUE(QFile::remove(QDir(disk.path()).filePath("filler")));
    // Nothing is typed again first, so the 16000 characters written are the ones the last refused
    // save left in the tab.
    ASSERT_TRUE(ws.saveScript(path, &error)) << error.toStdString();
    EXPECT_EQ(Bytes(path), "panel q { }\n" + QByteArray(16000, 'x') + "\n");
    EXPECT_FALSE(ws.control(path)->isModified());
}

// In the child: exits 0 when the save was refused and the tab kept its edits.
[[noreturn]] void SaveUnderFileSizeLimit(const QString &path)
{
    // By default SIGXFSZ ends the process, while a signal ignored in the parent would stay ignored
    // after a fork. The reset comes before the Workspace is made, so that whatever the host does
    // about the signal takes effect after it.
    std::signal(SIGXFSZ, SIG_DFL);
    // Soft and hard limit are both 4096 bytes: the 1013 bytes of the original fit, the 20000
    // characters typed below do not. Only the child is bound by it.
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Workspace ws;
    QString error;
    if (!ws.openScript(path, &error))
        std::_Exit(2);
    Type(ws, path, QString(20000, QLatin1Char('x')));
    const bool saved = ws.saveScript(path, &error);
    // EXPECT_EXIT matches its pattern against what the child wrote to stderr, so the error text
    // has to go there.
    std::fprintf(stderr, "%s\n", qPrintable(error));
    // The codes tell the failures apart: 2 means the script did not open, 3 that the save went
    // through, 4 that it was refused but the tab lost its modified flag. _Exit leaves without
    // running destructors or exit handlers of the forked test program.
    std::_Exit(saved ? 3 : ws.control(path)->isModified() ? 0 : 4);
}

// The save runs in a child with the signal at its default: a write past the
// limit would end the child with every unsaved tab.
TEST(ScriptSave, AFileSizeLimitRefusesTheSaveAndTheHostLivesOn)
{
    QTemporaryDir dir;
    const QByteArray original = "panel p { }\n" + QByteArray(1000, ';') + "\n";
    const QString path = WriteFile(dir, "s.wdl", original);
    // Forked, so the child saves the very file this test then reads.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The predicate asks for a normal exit, so a child ended by the signal fails here as well.
    EXPECT_EXIT(SaveUnderFileSizeLimit(path), ::testing::ExitedWithCode(0),
                "was not saved: the file would be larger than this program");
    EXPECT_EQ(Bytes(path), original);
    EXPECT_EQ(Entries(dir.path()), QStringList({"s.wdl"}));
}

TEST(ScriptSave, KeepsTheModeAndRefusesAFileNobodyMayWrite)
{
    struct Case {
        mode_t mode;
        bool saved;
    };
    // 0444 and 0400 have no write bit for anyone, the other three let the owner write. 0600 and
    // 0755 would show up a save that puts a new file in place with the usual 0644.
    for (const Case c : {Case{0644, true}, Case{0600, true}, Case{0755, true}, Case{0444, false},
                         Case{0400, false}}) {
        // The trace prints the mode in decimal: 0644 appears as 420 and 0444 as 292.
        SCOPED_TRACE(c.mode);
        QTemporaryDir dir;
        const QString path = WriteFile(dir, "s.wdl", "panel p { }\n");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        Workspace ws;
        QString error;
        ASSERT_TRUE(ws.openScript(path, &error));
        Type(ws, path, "panel q { }\n");
        EXPECT_EQ(ws.saveScript(path, &error), c.saved) << error.toStdString();
        struct stat st = {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask drops the file type, which st_mode also carries, and keeps the permission,
        // setuid, setgid and sticky bits.
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(Bytes(path), c.saved ? "panel q { }\n" : "panel p { }\n");
        if (!c.saved)
            EXPECT_TRUE(error.contains("read-only")) << error.toStdString();
        ::chmod(QFile::encodeName(path).constData(), 0644);
    }
}

TEST(ScriptSave, SaveAsOverWhatIsNoRegularFileIsRefusedAndLeavesIt)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "s.wdl", "panel p { }\n");
    const QString fifo = QDir(dir.path()).filePath("fifo.wdl");
    const QString folder = QDir(dir.path()).filePath("folder.wdl");
    const QString link = QDir(dir.path()).filePath("link.wdl");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QFile::link(fifo, link));
    Workspace ws;
    QString error;
    ASSERT_TRUE(ws.openScript(path, &error));
    // Opening a FIFO write-only waits until a reader comes, so a save that did this before looking
    // at the kind of file would hang. The link is no FIFO itself and has to be judged by what it
    // points to.
    for (const QString &target : {fifo, folder, link}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_FALSE(ws.saveScriptAs(path, target, &error));
        EXPECT_TRUE(error.contains("not a regular file")) << error.toStdString();
        // A refused Save As leaves the tab under its old path.
        EXPECT_EQ(ws.openScripts(), QStringList({path}));
    }
    struct stat st = {};
    // The targets keep their kinds, so no regular file was put in place of any of them.
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(ScriptSave, AsksBeforeWritingOverAnotherProgramsChange)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "s.wdl", "panel p { }\n");
    Workspace ws;
    QString error;
    SaveQuestion question = SaveQuestion::None;
    ASSERT_TRUE(ws.openScript(path, &error));
    Type(ws, path, "panel mine { }\n");
    // Written without the Workspace, after it read the file and while the tab holds edits of its
    // own.
    WriteFile(dir, "s.wdl", "panel theirs { }\n");
    EXPECT_FALSE(ws.saveScript(path, &error, {}, &question));
    EXPECT_EQ(question, SaveQuestion::ChangedOnDisk);
    EXPECT_EQ(Bytes(path), "panel theirs { }\n");
    EXPECT_TRUE(ws.control(path)->isModified());
    // A caller that cannot ask is refused as well.
    EXPECT_FALSE(ws.saveScript(path, &error));

    SaveChoices over;
    // The choice goes with the one call it is passed to; the saves after it are made with {}
    // again.
    over.overwriteChangedFile = true;
    ASSERT_TRUE(ws.saveScript(path, &error, over, &question)) << error.toStdString();
    EXPECT_EQ(Bytes(path), "panel mine { }\n");
    // What the tab wrote itself is no change.
    Type(ws, path, "panel again { }\n");
    ASSERT_TRUE(ws.saveScript(path, &error, {}, &question)) << error.toStdString();

    // Once the user chose to keep the tab's text, the save asks no more.
    WriteFile(dir, "s.wdl", "panel later { }\n");
    Type(ws, path, "panel kept { }\n");
    EXPECT_FALSE(ws.saveScript(path, &error, {}, &question));
    // Makes the content now on disk count as known while the tab's text stays, so the very save
    // that was just refused goes through without a choice.
    ws.acceptDiskVersion(path);
    ASSERT_TRUE(ws.saveScript(path, &error, {}, &question)) << error.toStdString();
    EXPECT_EQ(Bytes(path), "panel kept { }\n");

    // A script deleted on disk is simply written again.
    ASSERT_TRUE(QFile::remove(path));
    // Nothing was typed since the last save, and still the save writes the file.
    ASSERT_TRUE(ws.saveScript(path, &error, {}, &question)) << error.toStdString();
    EXPECT_EQ(Bytes(path), "panel kept { }\n");
}

TEST(ScriptSave, OneFileUnderAnotherNameIsTheSameScript)
{
    QTemporaryDir dir;
    const QString a = WriteFile(dir, "a.wdl", "panel a { }\n");
    const QString b = WriteFile(dir, "b.wdl", "panel b { }\n");
    const QString sym = QDir(dir.path()).filePath("sym.wdl");
    const QString hard = QDir(dir.path()).filePath("hard.wdl");
    ASSERT_TRUE(QFile::link(a, sym));
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(hard).constData()), 0);
    // Both names lead to the file of a, but only the symlink can be resolved to its path. A hard
    // link is a second name of equal standing, so comparing resolved paths would miss it; the
    // file's identity has to be compared.
    for (const QString &other : {sym, hard}) {
        SCOPED_TRACE(other.toStdString());
        Workspace ws;
        QString error;
        ASSERT_TRUE(ws.openScript(a, &error));
        ASSERT_TRUE(ws.openScript(other, &error));
        // The second name adds no tab and leaves a the active script.
        EXPECT_EQ(ws.openScripts(), QStringList({a}));
        EXPECT_EQ(ws.activeScript(), a);

        ASSERT_TRUE(ws.openScript(b, &error));
        Type(ws, b, "panel changed { }\n");
        // Saving there would change the file under the tab of a. As the save is refused, neither
        // file changes on disk and the second round starts from the same state.
        EXPECT_FALSE(ws.saveScriptAs(b, other, &error));
        EXPECT_TRUE(error.contains("open in another tab")) << error.toStdString();
        EXPECT_EQ(Bytes(a), "panel a { }\n");
    }
}

TEST(ScriptSave, ASymlinkStaysOneAndAnIncludeThroughItReadsTheTab)
{
    QTemporaryDir dir;
    const QString real = WriteFile(dir, "real.wdl", "panel old { }\n");
    const QString main = WriteFile(dir, "main.wdl", "include <alias.wdl>;\n");
    const QString alias = QDir(dir.path()).filePath("alias.wdl");
    ASSERT_TRUE(QFile::link(real, alias));
    Workspace ws;
    QString error;
    ASSERT_TRUE(ws.openScript(main, &error));
    ASSERT_TRUE(ws.openScript(real, &error));
    Type(ws, real, "panel edited { }\n");
    // On disk the panel is still called old, and main knows the file only as alias.wdl. The index
    // has to see that the alias and the open tab are one file to find edited, and to list it once,
    // under the real path.
    const QList<Element> panels = ws.elements("panel");
    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels[0].name, "edited");
    EXPECT_EQ(panels[0].fileName, real);

    // The first workspace saved nothing, so this one starts from the old file. A save that renamed
    // a new file over the path it was given would replace the link; here the link must stay and
    // the file behind it change.
    Workspace throughLink;
    ASSERT_TRUE(throughLink.openScript(alias, &error));
    Type(throughLink, alias, "panel saved { }\n");
    ASSERT_TRUE(throughLink.saveScript(alias, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(alias).isSymLink());
    EXPECT_EQ(Bytes(real), "panel saved { }\n");
}

TEST(ScriptSave, BytesThatAreNoUtf8StayAsTheyWere)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    // The cases break UTF-8 in different ways: lead and continuation bytes standing alone, C0 AF
    // as an overlong slash, ED A0 80 for the surrogate U+D800, F4 90 80 80 for U+110000, one past
    // the last code point, and a three-byte sequence cut short before a quote and at the end of
    // the file.
    for (const QByteArray rest :
         {QByteArray("panel a { }\n// caf\xE9 \xFF\xFE\x80\n"),
          QByteArray("string s = \"\xC0\xAF\";\r\n"), QByteArray("string s = \"\xED\xA0\x80\";\n"),
          QByteArray("string s = \"\xF4\x90\x80\x80\";\n"),
          QByteArray("string t = \"\xE2\x82\xAC \xE2\x82\""), QByteArray("// \xE2\x82")}) {
        SCOPED_TRACE(rest.toHex().toStdString());
        QTemporaryDir dir;
        const QString path = WriteFile(dir, "u.wdl", bom + rest);
        Workspace ws;
        QString error;
        ASSERT_TRUE(ws.openScript(path, &error)) << error.toStdString();
        // Marked as modified without an edit, so the first save shows the plain round trip from
        // bytes to text and back.
        ws.control(path)->setModified(true);
        ASSERT_TRUE(ws.saveScript(path, &error)) << error.toStdString();
        EXPECT_EQ(Bytes(path), bom + rest);
        auto control = ws.control(path);
        control->setSelection({{0, 0}, {0, 0}});
        control->replaceSelection(QStringLiteral("panel \u00e9 { }\n"));
        ASSERT_TRUE(ws.saveScript(path, &error)) << error.toStdString();
        // The line is typed with \n but must reach the disk with the script's own line ending, so
        // the one case with \r\n gets \r\n. Cases with no line ending at all get \n.
        const QByteArray end = rest.contains("\r\n") ? "\r\n" : "\n";
        EXPECT_EQ(Bytes(path), bom + "panel \xC3\xA9 { }" + end + rest);
    }
}

TEST(ScriptSave, RefusesToEditUtf8WhoseStrayBytesCouldNotBeToldApart)
{
    QTemporaryDir dir;
    // U+F7FF written as UTF-8 beside a stray byte 0xFF.
    const QString path = WriteFile(dir, "u.wdl", "\xEF\xBB\xBF// \xEF\x9F\xBF \xFF\n");
    Workspace ws;
    QString error;
    // With both in one file a save could not tell which of the two to write back. The refusal
    // comes on opening, before anything can be typed that could not be saved, and leaves no tab.
    EXPECT_FALSE(ws.openScript(path, &error));
    EXPECT_TRUE(error.contains("not UTF-8")) << error.toStdString();
    EXPECT_TRUE(ws.openScripts().isEmpty());
}

TEST(ScriptSave, AsksBeforeCharactersWindows1252CannotHoldAreLost)
{
    QTemporaryDir dir;
    // With no BOM in front, the byte E9 is read as Windows-1252, where it stands for é.
    const QByteArray original = "string s = \"caf\xE9\";\r\n";
    const QString path = WriteFile(dir, "s.wdl", original);
    Workspace ws;
    QString error;
    SaveQuestion question = SaveQuestion::None;
    ASSERT_TRUE(ws.openScript(path, &error));
    auto control = ws.control(path);
    control->setSelection({{1, 0}, {1, 0}});
    control->replaceSelection(QStringLiteral("// \u2192 \U0001F600\r\n"));
    EXPECT_FALSE(ws.saveScript(path, &error, {}, &question));
    EXPECT_EQ(question, SaveQuestion::NeedsUtf8);
    // The characters are listed back to back, without the space that parts them in the text. The
    // second takes two UTF-16 units and must come out whole.
    EXPECT_TRUE(error.contains(QStringLiteral("\u2192\U0001F600"))) << error.toStdString();
    EXPECT_EQ(Bytes(path), original);
    EXPECT_TRUE(control->isModified());
    // Save As to a new file is asked the same.
    const QString other = QDir(dir.path()).filePath("other.wdl");
    EXPECT_FALSE(ws.saveScriptAs(path, other, &error, {}, &question));
    EXPECT_EQ(question, SaveQuestion::NeedsUtf8);
    // The question comes before the target is created, so no empty file is left under the new
    // name.
    EXPECT_FALSE(QFileInfo::exists(other));

    SaveChoices utf8;
    utf8.switchToUtf8 = true;
    ASSERT_TRUE(ws.saveScript(path, &error, utf8, &question)) << error.toStdString();
    // The whole file changes its encoding, not just the new line: E9 turns into C3 A9, and a BOM
    // goes in front.
    const QByteArray saved = "\xEF\xBB\xBFstring s = \"caf\xC3\xA9\";\r\n// \xE2\x86\x92 "
                             "\xF0\x9F\x98\x80\r\n";
    EXPECT_EQ(Bytes(path), saved);
    EXPECT_TRUE(ws.format(path).utf8Bom);
    // It stays UTF-8 from then on.
    control->setModified(true);
    // No choice is passed this time; the script's format now says UTF-8, so there is nothing to
    // ask.
    ASSERT_TRUE(ws.saveScript(path, &error, {}, &question)) << error.toStdString();
    EXPECT_EQ(Bytes(path), saved);
}

} // namespace
} // namespace velkora::host::test
