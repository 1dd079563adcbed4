#include "headless.h"

#include "host.h"
#include "objectrender.h"
#include "picturefile.h"

#include <QDir>
#include <QSaveFile>
#include <QSet>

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
    // Scripts name files with backslashes as often as with "/"; told, they read as paths do here.
    for (QString problem : host.workspace().diagnostics())
        err << "warning: " << problem.replace(u'\\', u'/') << '\n';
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

namespace
{

RenderOptions RenderOptionsOf(const CommandLine &command)
{
    RenderOptions options;
    options.tick = command.tick;
    options.fog = command.fog;
    options.preview.asStarted = command.asStarted;
    options.preview.background = command.background;
    return options;
}

// Each cause of an object once, on stderr.
void TellCauses(QTextStream &err, const QString &label, const RenderResult &result)
{
    for (const QString &c : result.causes)
        err << "warning: " << label << ": " << c << '\n';
}

} // namespace

int RenderOneObject(Host &host, const CommandLine &command, QTextStream &err)
{
    if (!OpenCommandScripts(host, command.scripts, err))
        return 1;
    ObjectRenderer renderer(host);
    const RenderResult result =
        renderer.render(command.renderKind, command.renderName, RenderOptionsOf(command));
    TellCauses(err, QStringLiteral("%1 %2").arg(command.renderKind.toUpper(), command.renderName),
               result);
    if (!result.error.isEmpty()) {
        err << "gst-builder: " << result.error << '\n';
        return 1;
    }
    if (QString why; !WritePicture(result.image, command.outFile, &why)) {
        err << "gst-builder: cannot write \"" << command.outFile << "\": " << why << '\n';
        return 1;
    }
    return result.pictureRefused ? 1 : 0;
}

namespace
{

// A file name made of the object's kind and name, unique within the gallery.
QString PictureName(const Element &e, QSet<QString> &taken)
{
    QString base = e.kind.toLower() + u'-';
    for (const QChar c : e.name)
        base += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'_' ? c.toLower() : u'_';
    QString name = base + QStringLiteral(".png");
    for (int n = 2; taken.contains(name); ++n)
        name = base + u'-' + QString::number(n) + QStringLiteral(".png");
    taken.insert(name);
    return name;
}

} // namespace

QString GalleryPage(const Workspace &workspace, const QList<Element> &objects,
                    const QList<GalleryEntry> &entries)
{
    QString html =
        QStringLiteral(
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>User interface of %1</title>\n<style>\n"
            "body { font-family: sans-serif; margin: 1em; }\n"
            "figure { display: inline-block; margin: 0 1em 1.5em 0; vertical-align: top; }\n"
            ".picture { position: relative; display: inline-block; }\n"
            "img { border: 1px solid #888; max-width: 640px; }\n"
            ".hidden { position: absolute; top: 3px; right: 3px; background: #ffffe0; "
            "border: 1px solid #444; font-size: small; padding: 0 3px; }\n"
            "figcaption code { font-weight: bold; }\n.problem { color: #a00; }\n"
            ".causes { color: #555; margin: 0.3em 0 0 0; padding-left: 1.2em; max-width: 640px; }\n"
            "</style>\n</head>\n<body>\n<h1>User interface of %1</h1>\n")
            .arg(workspace.projectFolder().toHtmlEscaped());
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const Element &e = objects[i];
        const GalleryEntry &entry = entries[i];
        const QString caption = QStringLiteral("%1 <code>%2</code><br>%3, line %4")
                                    .arg(e.kind.toUpper(), e.name.toHtmlEscaped(),
                                         ShownFileName(workspace, e.fileName).toHtmlEscaped())
                                    .arg(e.line + 1);
        html += QStringLiteral("<figure>\n");
        if (!entry.picture.isEmpty()) {
            html +=
                QStringLiteral("<div class=\"picture\"><img src=\"%1\" alt=\"%2 %3\">")
                    .arg(entry.picture.toHtmlEscaped(), e.kind.toUpper(), e.name.toHtmlEscaped());
            if (entry.hiddenAtStart)
                html += QStringLiteral("<span class=\"hidden\">hidden at start</span>");
            html += QStringLiteral("</div>\n");
        } else {
            html +=
                QStringLiteral("<p class=\"problem\">%1</p>\n").arg(entry.problem.toHtmlEscaped());
        }
        html += QStringLiteral("<figcaption>%1").arg(caption);
        if (!entry.causes.isEmpty()) {
            html += QStringLiteral("\n<ul class=\"causes\">\n");
            for (const QString &c : entry.causes)
                html += QStringLiteral("<li>%1</li>\n").arg(c.toHtmlEscaped());
            html += QStringLiteral("</ul>\n");
        }
        html += QStringLiteral("</figcaption>\n</figure>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html;
}

int RenderAllObjects(Host &host, const CommandLine &command, QTextStream &err)
{
    bool ok = OpenCommandScripts(host, command.scripts, err);
    const QDir folder(command.outFolder);
    if (!QDir().mkpath(folder.absolutePath())) {
        err << "gst-builder: cannot make the folder \"" << command.outFolder << "\".\n";
        return 1;
    }
    Workspace &ws = host.workspace();
    const QList<Element> objects = ObjectsInScriptOrder(ws);
    QList<GalleryEntry> entries;
    QSet<QString> taken{QStringLiteral("index.html")};
    ObjectRenderer renderer(host);
    const RenderOptions options = RenderOptionsOf(command);
    for (const Element &e : objects) {
        const RenderResult result = renderer.render(e.kind.toLower(), e.name, options);
        TellCauses(err, QStringLiteral("%1 %2").arg(e.kind.toUpper(), e.name), result);
        GalleryEntry entry;
        entry.problem = result.error;
        entry.causes = result.causes;
        entry.hiddenAtStart = result.startsHidden;
        const QString picture = PictureName(e, taken);
        if (QString why; entry.problem.isEmpty() &&
                         !WritePicture(result.image, folder.filePath(picture), &why))
            entry.problem =
                QStringLiteral("cannot write \"%1\": %2").arg(folder.filePath(picture), why);
        if (!entry.problem.isEmpty()) {
            err << "gst-builder: " << entry.problem << '\n';
            ok = false;
        }
        if (result.pictureRefused)
            ok = false;
        if (entry.problem.isEmpty())
            entry.picture = picture;
        entries << entry;
    }
    QSaveFile page(folder.filePath(QStringLiteral("index.html")));
    const QByteArray html = GalleryPage(ws, objects, entries).toUtf8();
    if (!page.open(QIODevice::WriteOnly) || page.write(html) != html.size() || !page.commit()) {
        err << "gst-builder: cannot write \"" << page.fileName() << "\".\n";
        return 1;
    }
    err.flush();
    return ok ? 0 : 1;
}

} // namespace velkora::host
