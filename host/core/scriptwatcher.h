#pragma once
#include <QByteArray>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

namespace velkora::host
{

class Workspace;

// Watches the open scripts and every file their includes reach, and keeps the
// workspace in step when another program changes them: an open script
// without unsaved changes is read again at once, one with unsaved changes is
// left alone and reported (conflict()) so the user can choose, an include is
// read again when next needed. Changes are gathered for a moment first,
// since editors write a file in several steps.
class ScriptWatcher : public QObject
{
    Q_OBJECT
  public:
    explicit ScriptWatcher(Workspace &workspace, QObject *parent = nullptr);

    // The files watched now.
    QStringList watchedFiles() const;
    // Sets the system's watches only after `ms`, then looks at every followed
    // file at once, so a change made meanwhile is dealt with as if watched.
    // Ending a process that holds watches waits for the kernel to let go of
    // them, a pause a quick start and quit need not pay.
    void deferWatching(int ms);
    // Looks at the pending changes now instead of after the pause.
    void checkNow();
    // The user's answer to conflict(): take the file's text, or keep the
    // editor's (asked again only when the file changes once more).
    void takeDiskVersion(const QString &path);
    void keepEditorVersion(const QString &path);

    static constexpr int kSettleMs = 150;

  signals:
    // An open script with unsaved changes was changed on disk.
    void conflict(const QString &path);
    // An open script was read again, or an include changed: the definitions
    // of the file may be others now.
    void changedOnDisk(const QString &path);
    // A watched file is gone (deleted or moved away).
    void removedFromDisk(const QString &path);
    void message(const QString &text);

  private:
    void follow();
    void fileChanged(const QString &path);
    void folderChanged(const QString &folder);
    void check(const QString &path);
    void watch(const QString &path);
    static QByteArray Fingerprint(const QString &path, bool *exists);

    Workspace &workspace_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    QSet<QString> tracked_;
    QSet<QString> pending_;
    QSet<QString> gone_;
    QHash<QString, QByteArray> seen_; // the fingerprint of each file as last dealt with
    QSet<QString> asking_;
    QTimer arm_;
};

} // namespace velkora::host
