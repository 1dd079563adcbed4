// The host's settings file: what QSettings wrote reads back the same, writes
// change only their keys, and only a regular file is ever replaced.
#include "settingsStandIns.h"
#include "hoststore.h"
#include "platform/regularFile.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <csignal>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velkora::host
{
namespace
{

QByteArray AllBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

// Every kind of value the host stores, in the forms QSettings gives them.
QVariantMap Sample()
{
    return {
        {"builder/engineversion", "A6 Pro"},
        {"builder/project", "/home/u/my game, \"final\"; v2"},
        {"window/geometry", AllBytes()},
        {"window/state", QByteArray()},
        {"session/scripts", QStringList{"/a/b.wdl", "/c/d e.wdl"}},
        {"session/active", "@at the start"},
        {"recent/files", QStringList{"/only/one.wdl"}},
    };
}

// Looks just at the expected keys, so extra keys in got pass unnoticed; a caller that cares must
// compare the sizes too. A missing key ends the comparison there, because ASSERT_TRUE returns from
// this helper.
void ExpectSame(const QVariantMap &got, const QVariantMap &expected)
{
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_TRUE(got.contains(it.key()));
        // The expected value's type picks the conversion, since the type read back may differ: a
        // list of one comes back from the file as a plain string, and toStringList turns it into a
        // list again.
        if (it.value().typeId() == QMetaType::QStringList)
            EXPECT_EQ(got.value(it.key()).toStringList(), it.value().toStringList());
        else if (it.value().typeId() == QMetaType::QByteArray)
            EXPECT_EQ(got.value(it.key()).toByteArray(), it.value().toByteArray());
        else
            EXPECT_EQ(got.value(it.key()).toString(), it.value().toString());
    }
}

TEST(HostStore, ReadsWhatQSettingsWroteAndWritesWhatItReads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("gst-builder.conf");
    {
        // The inner block matters: QSettings writes its pending changes at the latest in its
        // destructor, so the file is complete before HostStore reads it.
        QSettings old(path, QSettings::IniFormat);
        const QVariantMap sample = Sample();
        for (auto it = sample.cbegin(); it != sample.cend(); ++it)
            old.setValue(it.key(), it.value());
    }
    HostStore store(path);
    ExpectSame(store.values(), Sample());

    ASSERT_TRUE(store.setValue("builder/language", "deutsch"));
    ASSERT_TRUE(store.setValue("session/active", QVariant())); // removed
    // Reads back through QSettings and not through HostStore, so the file HostStore wrote must
    // still be valid in the format QSettings understands.
    const QSettings back(path, QSettings::IniFormat);
    QVariantMap expected = Sample();
    expected.remove("session/active");
    expected.insert("builder/language", "deutsch");
    QVariantMap read;
    for (const QString &key : back.allKeys())
        read.insert(key, back.value(key));
    ExpectSame(read, expected);
    EXPECT_FALSE(read.contains("session/active"));
    // ExpectSame does not see surplus keys; the equal size rules them out.
    EXPECT_EQ(read.size(), expected.size());
}

// A save that changes nothing leaves the file as it is (a replacement would
// give it a new inode); one that changes a value replaces it.
TEST(HostStore, StoringWhatIsThereLeavesTheFileAsItIs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("gst-builder.conf");
    // Gives 0 when the file cannot be examined, so the check of first against 0 below also proves
    // that the first save created a file.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    HostStore store(path);
    ASSERT_TRUE(store.setValues(Sample()));
    const ino_t first = inode();
    ASSERT_NE(first, ino_t(0));
    // Must report success although nothing is written: true means the file holds the values, not
    // that it was replaced.
    ASSERT_TRUE(store.setValues(Sample()));
    EXPECT_EQ(inode(), first);
    ASSERT_TRUE(store.setValue("builder/language", "deutsch"));
    EXPECT_NE(inode(), first);
    // A new HostStore has to get the value from the file, not from what the writing store still
    // holds.
    EXPECT_EQ(HostStore(path).value("builder/language").toString(), "deutsch");
}

// Whether a save finds the file holding its values already: the text keeps
// no type for a list of one, so it reads back as its one string.
TEST(HostStore, ASaveReplacesTheFileOnlyWhenAValueDiffers)
{
    struct Case {
        const char *name;
        QVariant before; // invalid: the key is not there
        QVariant after;  // invalid: the key is removed
        bool replaced;
    };
    const QStringList one{"/only/one.wdl"};
    // Replacement depends on what the file would read back as. The string "/only/one.wdl" and a
    // list holding just that read the same, so nothing is written. The string "/a,/b" and the list
    // of "/a" and "/b" look alike when joined by a comma, but one is a single name and the other
    // two, so the file must change. An empty list is a value of its own and differs from a missing
    // key.
    const Case cases[] = {
        {"the same list of one", one, one, false},
        {"a list of one for its string", QString("/only/one.wdl"), one, false},
        {"the same list of two", QStringList{"/a", "/b"}, QStringList{"/a", "/b"}, false},
        {"the same bytes", AllBytes(), AllBytes(), false},
        {"removing a key that is not there", QVariant(), QVariant(), false},
        {"a list grown by one", one, QStringList{"/only/one.wdl", "/two.wdl"}, true},
        {"a list of one with a comma for two names", QString("/a,/b"), QStringList{"/a", "/b"},
         true},
        {"a string for a list", QStringList{"/a", "/b"}, QString("/a, /b"), true},
        {"other bytes", AllBytes(), QByteArray("x"), true},
        {"an empty list for a missing key", QVariant(), QStringList(), true},
        {"removing a key", one, QVariant(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("gst-builder.conf");
        const auto inode = [&] {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        HostStore store(path);
        // This key makes sure a file exists even when the case starts without recent/files, so
        // there is an inode to compare. It also shows at the end that the second save kept a key
        // it was not given.
        QVariantMap first{{"builder/language", "deutsch"}};
        if (c.before.isValid())
            first.insert("recent/files", c.before);
        ASSERT_TRUE(store.setValues(first));
        const ino_t was = inode();
        ASSERT_TRUE(store.setValues({{"recent/files", c.after}}));
        EXPECT_EQ(inode() != was, c.replaced);
        const QVariantMap read = HostStore(path).values();
        EXPECT_EQ(read.contains("recent/files"), c.after.isValid());
        // An invalid QVariant has neither of these types and is not valid, so a removed key passes
        // through all three branches without a comparison; the contains check above covers it.
        if (c.after.typeId() == QMetaType::QByteArray) {
            EXPECT_EQ(read.value("recent/files").toByteArray(), c.after.toByteArray());
        } else if (c.after.typeId() == QMetaType::QString) {
            EXPECT_EQ(read.value("recent/files").toString(), c.after.toString());
        } else if (c.after.isValid()) {
            EXPECT_EQ(read.value("recent/files").toStringList(), c.after.toStringList());
        }
        EXPECT_EQ(read.value("builder/language").toString(), "deutsch");
    }
}

// Texts of the same length read in quick turns: each read gives the file's
// text of that moment, never one read before.
TEST(HostStore, EachReadGivesTheTextOfThatMoment)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("gst-builder.conf");
    for (int i = 0; i < 40; ++i) {
        // Both words have seven letters and the file is rewritten in place, so neither its size
        // nor its inode tells one round from the next. A reader that relied on those would return
        // the text of the round before.
        const QByteArray language = i % 2 ? "deutsch" : "english";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[builder]\nlanguage=" + language + "\n");
        f.close();
        ASSERT_EQ(HostStore(path).value("builder/language").toString(), language) << i;
    }
}

TEST(HostStore, AnOlderFilesRectangleAndTextsAreRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("gst-builder.conf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written by hand to fix the stored forms: @Rect holds x, y, width and height separated by
    // spaces, and the blank after the comma in files must not become part of the second name.
    f.write("[builder]\nlanguage=deutsch\n\n[window]\ngeometry=@Rect(10 20 900 640)\n\n"
            "[recent]\nfiles=/a.wdl, /b.wdl\n");
    f.close();
    const QVariantMap values = HostStore(path).values();
    EXPECT_EQ(values.value("window/geometry").toRect(), QRect(10, 20, 900, 640));
    EXPECT_EQ(values.value("builder/language").toString(), "deutsch");
    EXPECT_EQ(values.value("recent/files").toStringList(), (QStringList{"/a.wdl", "/b.wdl"}));
}

TEST(HostStore, OnlyARegularFileOrALinkToOneIsWritten)
{
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath("elsewhere.conf");
    struct Case {
        const char *what;
        std::function<void(const QString &)> make;
        bool written;
    };
    std::vector<Case> cases;
    for (const SettingsStandIn &standIn : NonRegularStandIns(dir.path(), elsewhere + "x"))
        cases.push_back({standIn.what, standIn.make, false});
    // The target already holds a language, so the checks at the end can show that the save went
    // through the link and kept what was there.
    cases.push_back(
        {"a link to a regular file",
         [&](const QString &p) {
             QFile f(elsewhere);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("[builder]\nlanguage=deutsch\n");
             f.close();
             ASSERT_TRUE(QFile::link(elsewhere, p));
         },
         true});
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own directory, c0, c1 and so on, so what one case leaves behind
        // cannot affect the next while the file name stays the same.
        const QString path = dir.filePath(QStringLiteral("c%1/gst-builder.conf").arg(n++));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        c.make(path);
        struct stat before {
        };
        // lstat looks at the path itself. With stat a link would show its target's type, and a
        // link replaced by a regular file would go unnoticed.
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
        const QString linkBefore = QFileInfo(path).symLinkTarget();

        HostStore store(path);
        QString error;
        EXPECT_EQ(store.setValue("recent/files", QStringList{"/x.wdl"}, &error), c.written);
        // Holds for refused saves as well: the store goes on giving the new value even though
        // setValue returned false and the file was not written.
        EXPECT_EQ(store.value("recent/files").toStringList(), QStringList{"/x.wdl"});
        struct stat after {
        };
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
        // Compares the file type bits alone; permissions may differ. Together with the link target
        // below, this shows that the save did not put a new file in place of a link or special
        // file.
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        EXPECT_EQ(QFileInfo(path).symLinkTarget(), linkBefore);
        if (c.written) {
            // Opens the target by its own name, so the values are seen there and not through the
            // link.
            const QVariantMap target = HostStore(elsewhere).values();
            EXPECT_EQ(target.value("builder/language").toString(), "deutsch");
            EXPECT_EQ(target.value("recent/files").toStringList(), QStringList{"/x.wdl"});
        } else {
            EXPECT_TRUE(error.contains("not a regular file")) << error.toStdString();
        }
    }
}

// The lock dies with its holder: a killed writer's lock is taken at once, and
// only a live one makes another writer wait. QSettings' own lock file, left
// empty by a kill, plays no part.
TEST(FileLock, ALockWithoutALiveHolderIsTakenAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("gst-builder.conf");
    QFile emptyQtLock(path + ".lock");
    ASSERT_TRUE(emptyQtLock.open(QIODevice::WriteOnly));
    emptyQtLock.close();
    const QString lockPath = FileLock::PathFor(path);

    // The child sends one byte once it has the lock, and the parent's read blocks until then.
    // Without this the parent could try the lock before the child holds it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child takes a plain flock instead of using FileLock, which ties FileLock to the
        // kernel's lock on that file. The kernel drops such a lock when the holder's last
        // descriptor closes, even after SIGKILL.
        const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT, 0644);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        if (::write(ready[1], "x", 1) != 1)
            ::_exit(1);
        // pause returns after a handled signal, so the loop keeps the child, and with it the lock,
        // alive until it is killed.
        for (;;)
            ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    {
        // With a wait of zero the attempt fails at once instead of waiting for the child, which is
        // still alive here.
        const FileLock busy(lockPath, FileLock::Mode::Exclusive, std::chrono::milliseconds(0));
        EXPECT_FALSE(busy.Held());
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    {
        // The child has been reaped by now, so its descriptors are closed and its lock is gone
        // although the lock file remains. Zero wait proves that no timeout is needed to get past a
        // dead holder.
        const FileLock free(lockPath, FileLock::Mode::Exclusive, std::chrono::milliseconds(0));
        EXPECT_TRUE(free.Held());
    }

    HostStore store(path);
    EXPECT_TRUE(store.setValue("builder/language", "deutsch"));
    EXPECT_EQ(store.value("builder/language").toString(), "deutsch");
    // Still empty after a successful save, so the leftover file was neither waited for nor written
    // to.
    EXPECT_EQ(QFileInfo(path + ".lock").size(), 0);
}

} // namespace
} // namespace velkora::host
