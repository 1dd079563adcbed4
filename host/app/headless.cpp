#include "headless.h"

#include "host.h"

#include <QDir>

#include <algorithm>

namespace velkora::host
{

QList<Element> ObjectsInScriptOrder(Workspace &workspace)
{
    QList<Element> objects;
    for (const char *kind : {"panel", "text", "view"})
        objects += workspace.elements(QLatin1String(kind));
    const QStringList files = workspace.loadedFiles();
    std::stable_sort(objects.begin(), objects.end(), [&](const Element &a, const Element &b) {
        const qsizetype fa = files.indexOf(a.fileName), fb = files.indexOf(b.fileName);
        return fa != fb ? fa < fb : a.line < b.line;
    });
    return objects;
}

QString ShownFileName(const Workspace &workspace, const QString &path)
{
    const QString project = workspace.projectFolder();
    if (!project.isEmpty() && path.startsWith(project))
        return path.mid(project.size());
    return path;
}

bool OpenCommandScripts(Host &host, const QStringList &scripts, QTextStream &err)
{
    bool allOpened = true;
    for (const QString &script : scripts) {
        QString error;
        if (!host.workspace().openScript(script, &error)) {
            err << error << '\n';
            allOpened = false;
        }
    }
    for (const QString &problem : host.workspace().diagnostics())
        err << "warning: " << problem << '\n';
    err.flush();
    return allOpened;
}

int ListObjects(Host &host, const CommandLine &command, QTextStream &out, QTextStream &err)
{
    const bool opened = OpenCommandScripts(host, command.scripts, err);
    Workspace &ws = host.workspace();
    // One object a line, its first column exactly what --render takes.
    for (const Element &e : ObjectsInScriptOrder(ws))
        out << e.kind.toLower() << ':' << e.name << '\t' << ShownFileName(ws, e.fileName) << ':'
            << e.line + 1 << '\n';
    out.flush();
    return opened ? 0 : 1;
}

} // namespace velkora::host
