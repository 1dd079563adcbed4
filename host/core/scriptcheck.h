#pragma once
// What would go wrong in the game or in the editors with the loaded scripts:
// names used but not defined, picture and font files that are missing,
// unreadable or found only by another letter case, definitions that are not
// closed, panels and elements off the screen, buttons that later elements
// cover, names defined twice, includes not found or in a circle. No window
// needed: gst-builder --check and the host's Problems pane both use it.
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>

namespace velkora::host
{

class Workspace;

enum class Severity { Warning, Error };

struct CheckProblem {
    QString file;   // absolute path
    int line = 0;   // one-based
    int column = 0; // one-based, in bytes of the line
    Severity severity = Severity::Error;
    QString text;
    QString id;
    friend bool operator==(const CheckProblem &, const CheckProblem &) = default;
};

// One kind of problem: its id (what --ignore takes), how bad and what it is.
struct CheckKind {
    const char *id;
    Severity severity;
    const char *description;
};
const QList<CheckKind> &CheckKinds();
bool IsCheckId(const QString &id);

struct CheckOptions {
    QSize screen{640, 480};
    QSet<QString> ignored; // ids left out
};

// The problems of the workspace's loaded scripts, in reading order (file by
// file as the includes reach them, then by line and column). Files are read
// from disk.
QList<CheckProblem> CheckScripts(Workspace &workspace, const CheckOptions &options = {});

// "file:line:column: error: text [id]", `file` as given.
QString ProblemLine(const CheckProblem &problem, const QString &file);

} // namespace velkora::host
