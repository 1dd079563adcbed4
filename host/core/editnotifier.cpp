#include "editnotifier.h"

#include "workspace.h"

#include <algorithm>

namespace velkora::host
{

ScriptEditNotifier::ScriptEditNotifier(Workspace &workspace, QObject *parent) : QObject(parent)
{
    pause_.setSingleShot(true);
    pause_.setInterval(kPauseMs);
    connect(&pause_, &QTimer::timeout, this, &ScriptEditNotifier::flush);
    connect(&workspace, &Workspace::scriptEdited, this, &ScriptEditNotifier::gather);
    connect(&workspace, &Workspace::scriptClosed, this, [this](const QString &path) {
        lines_.remove(path);
        order_.removeAll(path);
    });
}

void ScriptEditNotifier::gather(const QString &path, int first, int last, int linesAdded)
{
    auto it = lines_.find(path);
    if (it == lines_.end()) {
        lines_.insert(path, {first, std::max(first, last)});
        order_.push_back(path);
    } else {
        // Lines gathered before that lie after this edit's start moved with
        // its added or removed lines.
        Lines &was = *it;
        const int shiftedLast = was.last >= first ? was.last + linesAdded : was.last;
        was.first = std::min(was.first, first);
        was.last = std::max({last, shiftedLast, was.first});
    }
    pause_.start();
}

void ScriptEditNotifier::flush()
{
    pause_.stop();
    // Emitting may make more edits (a plug-in writing back): those are
    // gathered for the next round.
    const QStringList order = std::exchange(order_, {});
    const QHash<QString, Lines> lines = std::exchange(lines_, {});
    for (const QString &path : order) {
        const Lines l = lines.value(path);
        emit edited(path, l.first, l.last);
    }
}

QString ScriptEditNotifier::EventItem(const QString &path, int first, int last)
{
    return QStringLiteral("%1:%2:%3").arg(first).arg(last).arg(path);
}

} // namespace velkora::host
