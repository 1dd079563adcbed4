/*
 * Keeps watch over the workspace's open and loaded scripts and works out what a change on disk
 * means for each. Watch signals only gather paths in pending_ and start a timer; checkNow then
 * compares each file's digest with the one in seen_, and check reloads, forgets or reports a
 * conflict. follow brings tracked_ and the watches into line with the workspace, and runs after
 * each round of checks. takeDiskVersion and keepEditorVersion settle a difference one way or the
 * other, and both record the new digest so that it is not reported again.
 */
#include "scriptwatcher.h"

#include "scriptfile.h"
#include "workspace.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace velkora::host
{

ScriptWatcher::ScriptWatcher(Workspace &workspace, QObject *parent)
    : QObject(parent), workspace_(workspace)
{
    // Each start begins the wait anew, so a burst of signals from one save leads to a single check
    // after the last of them.
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &ScriptWatcher::checkNow);
    arm_.setSingleShot(true);
    // Ends the pause of deferWatching. Everything tracked is checked, so changes made during the
    // pause are found, and the same pass sets the watches again: the timer is no longer active by
    // now, so watch works.
    connect(&arm_, &QTimer::timeout, this, [this] {
        for (const QString &path : std::as_const(tracked_))
            pending_.insert(path);
        checkNow();
    });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &ScriptWatcher::fileChanged);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &ScriptWatcher::folderChanged);
    connect(&workspace_, &Workspace::loadedFilesChanged, this, &ScriptWatcher::follow);
    connect(&workspace_, &Workspace::scriptOpened, this, &ScriptWatcher::follow);
    connect(&workspace_, &Workspace::scriptClosed, this, &ScriptWatcher::follow);
    connect(&workspace_, &Workspace::scriptRenamed, this, &ScriptWatcher::follow);
    // What the host writes is no change from outside, even when the user types
    // on before the watch reports it.
    connect(&workspace_, &Workspace::scriptSaved, this, [this](const QString &path) {
        // follow leaves the digest of a file it already tracks alone, so the saved content has to
        // be recorded here.
        follow();
        bool exists = false;
        seen_.insert(path, Fingerprint(path, &exists));
        gone_.remove(path);
        if (exists && !watcher_.files().contains(path))
            watch(path);
    });
    follow();
}

// Only the watches go; tracked_ and seen_ stay, so the check after the pause still compares with
// the content known before it.
void ScriptWatcher::deferWatching(int ms)
{
    for (const QString &path : watcher_.files() + watcher_.directories())
        watcher_.removePath(path);
    arm_.start(ms);
}

void ScriptWatcher::watch(const QString &path)
{
    if (!arm_.isActive())
        watcher_.addPath(path);
}

QStringList ScriptWatcher::watchedFiles() const
{
    return watcher_.files();
}

// *exists is also false for a file that cannot be opened, so check treats it like one that is
// gone. The digest of an empty file is not empty and differs from the empty result given here.
QByteArray ScriptWatcher::Fingerprint(const QString &path, bool *exists)
{
    QFile file(path);
    *exists = QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
    if (!*exists)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Bounded like every read of a script; a larger file is no script anyway.
    hash.addData(file.read(kMaxScriptBytes + 1));
    return hash.result();
}

void ScriptWatcher::follow()
{
    QSet<QString> wanted;
    for (const QString &path : workspace_.openScripts())
        wanted.insert(path);
    for (const QString &path : workspace_.loadedFiles())
        wanted.insert(path);
    // Dropped files lose all their state, so one that comes back later starts from its content at
    // that time and not from an old digest.
    for (const QString &path : std::as_const(tracked_)) {
        if (wanted.contains(path))
            continue;
        watcher_.removePath(path);
        seen_.remove(path);
        gone_.remove(path);
        pending_.remove(path);
    }
    for (const QString &path : std::as_const(wanted)) {
        // Files already tracked are not read again: taking a new digest here would swallow a
        // change still waiting for its check.
        if (tracked_.contains(path))
            continue;
        bool exists = false;
        seen_.insert(path, Fingerprint(path, &exists));
        if (exists)
            watch(path);
    }
    tracked_ = wanted;
    // Folders too: a program that saves by writing a new file and renaming it
    // over the old one ends the watch of the old file.
    QSet<QString> folders;
    for (const QString &path : std::as_const(tracked_))
        folders.insert(QFileInfo(path).absolutePath());
    for (const QString &folder : watcher_.directories())
        if (!folders.contains(folder))
            watcher_.removePath(folder);
    for (const QString &folder : std::as_const(folders))
        if (!watcher_.directories().contains(folder))
            watch(folder);
}

void ScriptWatcher::fileChanged(const QString &path)
{
    if (!tracked_.contains(path))
        return;
    pending_.insert(path);
    settle_.start();
}

// The signal does not say which entry changed, so each tracked script directly in the folder is
// checked; those with the same digest drop out in check.
void ScriptWatcher::folderChanged(const QString &folder)
{
    for (const QString &path : std::as_const(tracked_))
        if (QFileInfo(path).absolutePath() == folder)
            pending_.insert(path);
    // An include that was missing may be there now.
    workspace_.invalidate();
    settle_.start();
}

void ScriptWatcher::checkNow()
{
    settle_.stop();
    // The set is emptied first because check emits signals whose receivers may cause new entries;
    // those then wait for the next round instead of changing the set being walked.
    const QSet<QString> paths = std::exchange(pending_, {});
    for (const QString &path : paths)
        if (tracked_.contains(path))
            check(path);
    // Reloads and changed includes may reach other files now.
    follow();
}

void ScriptWatcher::check(const QString &path)
{
    bool exists = false;
    const QByteArray now = Fingerprint(path, &exists);
    if (!exists) {
        // gone_ limits the report to one for each disappearance. The empty digest matches no real
        // file, so a script that returns is looked at again even with its old content.
        if (!gone_.contains(path)) {
            gone_.insert(path);
            seen_.insert(path, {});
            if (workspace_.control(path).get() == nullptr)
                workspace_.forgetDiskCopy(path);
            emit removedFromDisk(path);
        }
        return;
    }
    // A file replaced by a rename has lost its watch, even when its content is the same, so this
    // comes before the digest is compared.
    if (!watcher_.files().contains(path))
        watch(path);
    gone_.remove(path);
    if (seen_.value(path) == now)
        return;
    // Recorded before the outcome is known, so a failed read or a conflict left undecided is not
    // raised again until the bytes change once more.
    seen_.insert(path, now);

    const auto control = workspace_.control(path);
    if (!control) {
        workspace_.forgetDiskCopy(path);
        emit changedOnDisk(path);
        return;
    }
    QString text, error;
    if (!ReadScriptFile(path, &text, &error)) {
        emit message(error);
        return;
    }
    // Our own save, or a change that was undone: nothing to take.
    if (text == control->text()) {
        workspace_.acceptDiskVersion(path);
        return;
    }
    if (!control->isModified()) {
        takeDiskVersion(path);
        return;
    }
    // A receiver of conflict may open a dialog that keeps events running, and the timer could then
    // bring the same file here again; this prevents a second question on top of the first.
    if (asking_.contains(path))
        return;
    asking_.insert(path);
    emit conflict(path);
    asking_.remove(path);
}

void ScriptWatcher::takeDiskVersion(const QString &path)
{
    QString error;
    if (!workspace_.reloadScript(path, &error)) {
        emit message(error);
        return;
    }
    // Taken afresh because the file may have changed since check computed its digest.
    bool exists = false;
    seen_.insert(path, Fingerprint(path, &exists));
    emit message(
        QStringLiteral("%1 was changed by another program and has been read again.").arg(path));
    emit changedOnDisk(path);
}

void ScriptWatcher::keepEditorVersion(const QString &path)
{
    bool exists = false;
    // With this digest on record the kept difference stays quiet, while a later outside change
    // gives another digest and is reported anew.
    seen_.insert(path, Fingerprint(path, &exists));
    workspace_.acceptDiskVersion(path);
    emit message(QStringLiteral("%1 was changed by another program; the editor keeps its own "
                                "text, and saving writes it over the other.")
                     .arg(path));
}

} // namespace velkora::host
