#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace velkora::host
{

class Workspace;

// Gathers the edits of the open scripts while the user types and tells of
// them once the typing pauses: one event per script with the lines that hold
// all its changes since the last one, so a plug-in that follows a definition
// reads it once per pause, not once per key.
class ScriptEditNotifier : public QObject
{
    Q_OBJECT
  public:
    explicit ScriptEditNotifier(Workspace &workspace, QObject *parent = nullptr);

    // Tells of what is gathered now instead of after the pause.
    void flush();
    bool pending() const { return !order_.isEmpty(); }

    // The item of the "script:edited" event: "first:last:file". The numbers
    // come first, so a file name holding ":" needs no escaping.
    static QString EventItem(const QString &path, int first, int last);

    // Short enough that the editor shows the change well within 150 ms of
    // the last key; long enough that a typed word is read once.
    static constexpr int kPauseMs = 80;

  signals:
    void edited(const QString &path, int first, int last);

  private:
    void gather(const QString &path, int first, int last, int linesAdded);

    struct Lines {
        int first = 0;
        int last = 0;
    };
    QHash<QString, Lines> lines_;
    QStringList order_;
    QTimer pause_;
};

} // namespace velkora::host
