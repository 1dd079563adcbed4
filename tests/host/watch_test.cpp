// Scripts changed on disk by another program while the host has them open.
#include "hosttestutil.h"
#include "scriptwatcher.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <functional>

namespace velkora::host::test
{
namespace
{

// Changes files behind an open Workspace and checks what a ScriptWatcher makes of it: signals, the
// text in the tab, and the elements indexed. The watcher reports through the event loop, so
// nothing arrives unless a test runs it: WaitFor does so until a condition holds or time runs out,
// Settle for a fixed time where the point is that nothing comes. The ScriptWatch fixture gives
// each test a main script open in the workspace, an include that is not open, and a watcher over
// both.
bool WaitFor(const std::function<bool()> &condition, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is looked at before the clock, so one that came true in the last round still
    // counts, and one that holds from the start runs no events at all.
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending; the short sleep keeps the loop
        // from spinning.
        QThread::msleep(5);
    }
    return true;
}

// Lets every change the watcher may have seen settle and be dealt with.
void Settle()
{
    QElapsedTimer timer;
    timer.start();
    // Three times the watcher's own settling time, so that a change it has noted is dealt with
    // before the loop ends.
    while (timer.elapsed() < 3 * ScriptWatcher::kSettleMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

QStringList Names(Workspace &ws, const char *kind)
{
    QStringList names;
    // Asking for the elements also brings the index up to date after an edit, and tests rely on
    // that before they look at the watched files.
    for (const Element &e : ws.elements(kind))
        names << e.name;
    return names;
}

// Writes as editors that save safely do: a new file renamed over the old.
void ReplaceFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path + ".new");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closed first, so that all bytes are in the new file when it takes the old one's place.
    file.close();
    // The path now leads to a different file, so a watch tied to the old one would see nothing of
    // later changes.
    ASSERT_EQ(::rename(qPrintable(path + ".new"), qPrintable(path)), 0);
}

class ScriptWatch : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        main_ = WriteFile(dir_, "main.wdl", "include <inc.wdl>;\npanel a { }\n");
        inc_ = WriteFile(dir_, "inc.wdl", "text t { }\n");
        QString error;
        ASSERT_TRUE(ws_.openScript(main_, &error)) << error.toStdString();
        // Made only now, so the watcher starts on a workspace that already has the script open.
        watcher_ = std::make_unique<ScriptWatcher>(ws_);
    }
    QSet<QString> Watched() const
    {
        const QStringList files = watcher_->watchedFiles();
        return QSet<QString>(files.begin(), files.end());
    }
    // The watcher holds on to ws_, so it is declared last and destroyed first; the folder goes
    // after both.
    QTemporaryDir dir_;
    Workspace ws_;
    QString main_, inc_;
    std::unique_ptr<ScriptWatcher> watcher_;
};

TEST_F(ScriptWatch, WatchesOpenScriptsAndTheirIncludes)
{
    EXPECT_EQ(Watched(), (QSet<QString>{main_, inc_}));
    // An include added in the editor is watched from the next indexing on.
    const QString more = WriteFile(dir_, "more.wdl", "view v { }\n");
    // The new text also drops the include of inc.wdl, which therefore leaves the watched set
    // below.
    ws_.control(main_)->setText("include <more.wdl>;\npanel a { }\n");
    EXPECT_EQ(Names(ws_, "view"), QStringList{"v"});
    EXPECT_EQ(Watched(), (QSet<QString>{main_, more}));
}

TEST_F(ScriptWatch, AnUnchangedScriptIsReadAgainAndTheIndexFollows)
{
    QSignalSpy changed(watcher_.get(), &ScriptWatcher::changedOnDisk);
    QSignalSpy conflicts(watcher_.get(), &ScriptWatcher::conflict);
    WriteFile(dir_, "main.wdl", "include <inc.wdl>;\npanel b { }\n");
    ASSERT_TRUE(WaitFor([&] { return changed.size() == 1; }));
    EXPECT_EQ(changed[0][0].toString(), main_);
    EXPECT_EQ(ws_.control(main_)->text(), "include <inc.wdl>;\npanel b { }\n");
    EXPECT_FALSE(ws_.control(main_)->isModified());
    EXPECT_EQ(Names(ws_, "panel"), QStringList{"b"});

    // Saved the safe way, twice: the watch survives the file being replaced.
    ReplaceFile(main_, "panel c { }\n");
    ASSERT_TRUE(WaitFor([&] { return changed.size() == 2; }));
    ReplaceFile(main_, "panel d { }\n");
    ASSERT_TRUE(WaitFor([&] { return changed.size() == 3; }));
    EXPECT_EQ(Names(ws_, "panel"), QStringList{"d"});
    EXPECT_EQ(conflicts.size(), 0);
}

TEST_F(ScriptWatch, UnsavedChangesAreKeptUntilTheUserChooses)
{
    QSignalSpy conflicts(watcher_.get(), &ScriptWatcher::conflict);
    const auto control = ws_.control(main_);
    control->setText("panel mine { }\n");
    control->setModified(true);
    WriteFile(dir_, "main.wdl", "panel theirs { }\n");
    ASSERT_TRUE(WaitFor([&] { return conflicts.size() == 1; }));
    EXPECT_EQ(control->text(), "panel mine { }\n");

    // Kept: nothing more is asked until the file changes again.
    watcher_->keepEditorVersion(main_);
    // A fixed wait, as a conflict reported again could come late. The next write differs from the
    // content the user turned down and so has to be reported.
    Settle();
    EXPECT_EQ(conflicts.size(), 1);
    EXPECT_EQ(control->text(), "panel mine { }\n");
    WriteFile(dir_, "main.wdl", "panel theirs_again { }\n");
    ASSERT_TRUE(WaitFor([&] { return conflicts.size() == 2; }));

    // Only this call gives up the user's text; it also clears the modified flag and lets the index
    // follow.
    watcher_->takeDiskVersion(main_);
    EXPECT_EQ(control->text(), "panel theirs_again { }\n");
    EXPECT_FALSE(control->isModified());
    EXPECT_EQ(Names(ws_, "panel"), QStringList{"theirs_again"});
}

TEST_F(ScriptWatch, OwnSavesAreNoChange)
{
    QSignalSpy changed(watcher_.get(), &ScriptWatcher::changedOnDisk);
    QSignalSpy conflicts(watcher_.get(), &ScriptWatcher::conflict);
    const auto control = ws_.control(main_);
    control->setText("panel saved { }\n");
    control->setModified(true);
    QString error;
    // No events run between the save and the typing, so the notice of the save's own write arrives
    // when the tab is modified again. Taken for a foreign change, it would be reported as a
    // conflict.
    ASSERT_TRUE(ws_.saveScript(main_, &error)) << error.toStdString();
    // Typing on at once: the save's own change must not take the text back.
    control->setText("panel saved { }\npanel typed { }\n");
    control->setModified(true);
    Settle();
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(conflicts.size(), 0);
    EXPECT_EQ(control->text(), "panel saved { }\npanel typed { }\n");
}

TEST_F(ScriptWatch, IncludesChangedOrDeletedOnDiskAreReadAgain)
{
    QSignalSpy changed(watcher_.get(), &ScriptWatcher::changedOnDisk);
    QSignalSpy removed(watcher_.get(), &ScriptWatcher::removedFromDisk);
    // Indexed once before the change, so the later answers show that the index follows the disk.
    EXPECT_EQ(Names(ws_, "text"), QStringList{"t"});
    WriteFile(dir_, "inc.wdl", "text t { }\ntext u { }\n");
    ASSERT_TRUE(WaitFor([&] { return changed.size() == 1; }));
    EXPECT_EQ(changed[0][0].toString(), inc_);
    EXPECT_EQ(Names(ws_, "text"), (QStringList{"t", "u"}));

    ASSERT_TRUE(QFile::remove(inc_));
    ASSERT_TRUE(WaitFor([&] { return removed.size() == 1; }));
    EXPECT_EQ(Names(ws_, "text"), QStringList());
    // The include is still named in main.wdl, so its absence is reported as a diagnostic and its
    // elements are gone.
    EXPECT_TRUE(ws_.diagnostics().join('\n').contains("inc.wdl"));

    // Back again: seen through the folder's watch.
    WriteFile(dir_, "inc.wdl", "text w { }\n");
    // Waits for the index itself and not for a signal, asking again in each round.
    ASSERT_TRUE(WaitFor([&] { return Names(ws_, "text") == QStringList{"w"}; }));
    EXPECT_EQ(removed.size(), 1);
}

TEST_F(ScriptWatch, AnOpenScriptDeletedOnDiskKeepsItsText)
{
    QSignalSpy removed(watcher_.get(), &ScriptWatcher::removedFromDisk);
    ASSERT_TRUE(QFile::remove(main_));
    ASSERT_TRUE(WaitFor([&] { return removed.size() == 1; }));
    // Unlike a deleted include, an open script still has its text in the tab, and its elements are
    // taken from there.
    EXPECT_EQ(ws_.control(main_)->text(), "include <inc.wdl>;\npanel a { }\n");
    EXPECT_EQ(Names(ws_, "panel"), QStringList{"a"});
}

// Watching that starts late still deals with what changed before it started,
// and watches from then on.
TEST_F(ScriptWatch, ADeferredWatchCatchesUpOnChangesMadeBeforeItStarted)
{
    QSignalSpy changed(watcher_.get(), &ScriptWatcher::changedOnDisk);
    QSignalSpy removed(watcher_.get(), &ScriptWatcher::removedFromDisk);
    // The watcher from SetUp already watches both files; deferring empties its list for 300 ms.
    watcher_->deferWatching(300);
    EXPECT_TRUE(Watched().isEmpty());
    // An include added meanwhile is followed, but not watched yet either.
    const QString more = WriteFile(dir_, "more.wdl", "view v { }\n");
    ws_.control(main_)->setText("include <inc.wdl>;\ninclude <more.wdl>;\npanel a { }\n");
    EXPECT_EQ(Names(ws_, "view"), QStringList{"v"});
    EXPECT_TRUE(Watched().isEmpty());
    // Both changes fall in the time when nothing is watched, so no notice can report them. They
    // can only be found by comparing the files with what was known of them, and more.wdl is known
    // from the indexing above.
    WriteFile(dir_, "inc.wdl", "text u { }\n");
    ASSERT_TRUE(QFile::remove(more));
    ASSERT_TRUE(WaitFor([&] { return changed.size() == 1 && removed.size() == 1; }));
    EXPECT_EQ(changed[0][0].toString(), inc_);
    EXPECT_EQ(removed[0][0].toString(), more);
    EXPECT_EQ(Names(ws_, "text"), QStringList{"u"});
    // The deleted include is not in the set although main still names it, while main and inc.wdl
    // are watched again.
    EXPECT_EQ(Watched(), (QSet<QString>{main_, inc_}));

    // From now on a change is seen as it happens.
    WriteFile(dir_, "main.wdl", "panel b { }\n");
    ASSERT_TRUE(WaitFor([&] { return changed.size() == 2; }));
    EXPECT_EQ(changed[1][0].toString(), main_);
    EXPECT_EQ(Names(ws_, "panel"), QStringList{"b"});
}

} // namespace
} // namespace velkora::host::test
