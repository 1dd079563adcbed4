/*
 * Carries out the commands that list the objects of scripts, check the scripts, draw one object,
 * or draw them all into a folder with an HTML page. Each command opens its scripts in the host's
 * workspace, writes to the streams it is given and returns the exit code. The gallery draws in its
 * own process or shares the work with worker processes that open the same scripts and build the
 * same ordered object list. Main process and worker therefore exchange only places in that list:
 * numbers go out, and a JSON line comes back once the worker has written the picture itself. The
 * outcomes, gathered by place, then become the page's entries, the input of the baseline
 * comparison and the exit code.
 */
#include "headless.h"

#include "baseline.h"
#include "galleryworkers.h"
#include "host.h"
#include "objectrender.h"
#include "picturefile.h"
#include "scriptcheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace velkora::host
{

// Collects the objects kind by kind, then sorts them by the load position of their file and by
// line. The gallery's processes name an object by its place in this list, so the order must depend
// on nothing but the scripts.
QList<Element> ObjectsInScriptOrder(Workspace &workspace)
{
    QList<Element> objects;
    for (const char *kind : {"panel", "text", "view"})
        objects += workspace.elements(QLatin1String(kind));
    const QStringList files = workspace.loadedFiles();
    // The sort is stable so that objects on the same line of the same file keep the order they
    // were collected in: panel, text, view. A file missing from the list has position -1 and comes
    // first.
    std::stable_sort(objects.begin(), objects.end(), [&](const Element &a, const Element &b) {
        const qsizetype fa = files.indexOf(a.fileName), fb = files.indexOf(b.fileName);
        return fa != fb ? fa < fb : a.line < b.line;
    });
    return objects;
}

// Cuts the project folder off the front by plain text comparison: with the folder "/p/", "/p/ui/a"
// is shown as "ui/a". A path outside the folder, or any path while no folder is known, is returned
// whole.
QString ShownFileName(const Workspace &workspace, const QString &path)
{
    const QString project = workspace.projectFolder();
    if (!project.isEmpty() && path.startsWith(project))
        return path.mid(project.size());
    return path;
}

// Tries every script even after one failed, so that a single run tells all the errors; the result
// is false if at least one did not open. The workspace's diagnostics are told once, after the last
// script, and do not affect the result.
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

// Objects of the scripts that did open are listed even when another failed; only the exit code of
// 1 tells the difference. Element lines count from 0, hence the + 1.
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

// Opens the scripts itself rather than through OpenCommandScripts, so the workspace's diagnostics
// are not printed here. The problems go to `out` and the totals to `err`, which keeps `out` to one
// problem a line.
int CheckScriptFiles(Host &host, const CommandLine &command, QTextStream &out, QTextStream &err)
{
    bool opened = true;
    for (const QString &script : command.scripts) {
        QString error;
        if (!host.workspace().openScript(script, &error)) {
            err << "gst-builder: " << error << '\n';
            opened = false;
        }
    }
    CheckOptions options;
    options.screen = command.screenSize;
    for (const QString &id : command.ignored)
        options.ignored.insert(id);
    Workspace &ws = host.workspace();
    int errors = 0, warnings = 0;
    for (const CheckProblem &p : CheckScripts(ws, options)) {
        out << ProblemLine(p, ShownFileName(ws, p.file)) << '\n';
        // The conditional yields the counter itself, not a copy, so the increment reaches it.
        // Whatever is not an error counts as a warning.
        ++(p.severity == Severity::Error ? errors : warnings);
    }
    out.flush();
    if (errors + warnings > 0)
        err << errors << (errors == 1 ? " error, " : " errors, ") << warnings
            << (warnings == 1 ? " warning\n" : " warnings\n");
    err.flush();
    const bool failed = errors > 0 || (command.warningsAreErrors && warnings > 0);
    // Reads as (!opened || failed) ? 1 : 0, so a script that could not be opened fails the check
    // even when no problem was found in the others.
    return !opened || failed ? 1 : 0;
}

namespace
{

// Shared by the single render and the gallery, so an object is drawn with the same settings either
// way. A worker builds its options here from its own command line; they are not sent over its
// channel.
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

// Stricter than the gallery: one script that does not open ends the command before anything is
// drawn. The causes are told before the error is looked at, so they appear for a failed render
// too.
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
    // The picture file is already written at this point; a refused picture stays on disk and shows
    // only in the exit code.
    return result.pictureRefused ? 1 : 0;
}

namespace
{

// A file name made of the object's kind and name, unique within the gallery.
QString PictureName(const Element &e, QSet<QString> &taken)
{
    // "My Box" of kind PANEL becomes "panel-my_box.png"; a second panel "my.box" gives the same
    // base and becomes "panel-my_box-2.png". The number depends on the names taken before it, so
    // names must be made for all objects, in the same order, in every process.
    QString base = e.kind.toLower() + u'-';
    // Only ASCII letters, digits and "_" are kept. Lower case makes names that differ only in case
    // collide here, where they get a number, instead of on a file system that ignores case.
    for (const QChar c : e.name)
        base += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'_' ? c.toLower() : u'_';
    QString name = base + QStringLiteral(".png");
    for (int n = 2; taken.contains(name); ++n)
        name = base + u'-' + QString::number(n) + QStringLiteral(".png");
    taken.insert(name);
    return name;
}

} // namespace

// Builds the whole page as one string. `entries` must run parallel to `objects`, since both are
// read with the same index; `baseline` may be null, and the part on changes is then left out.
QString GalleryPage(const Workspace &workspace, const QList<Element> &objects,
                    const QList<GalleryEntry> &entries, const BaselineReport *baseline)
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
            ".change img { max-width: 420px; margin-right: 0.5em; }\n"
            "</style>\n</head>\n<body>\n<h1>User interface of %1</h1>\n")
            .arg(workspace.projectFolder().toHtmlEscaped());
    if (baseline && baseline->anyChange()) {
        // Finds the object a picture belongs to by searching the entries. A picture that no entry
        // carries, such as one of an object since deleted, is labelled with its file name. The
        // result is already HTML, its names escaped, so callers insert it as it is.
        const auto label = [&](const QString &picture) {
            for (qsizetype i = 0; i < objects.size(); ++i)
                if (entries[i].picture == picture)
                    return QStringLiteral("%1 <code>%2</code>, %3, line %4")
                        .arg(objects[i].kind.toUpper(), objects[i].name.toHtmlEscaped(),
                             ShownFileName(workspace, objects[i].fileName).toHtmlEscaped())
                        .arg(objects[i].line + 1);
            return QStringLiteral("<code>%1</code>").arg(picture.toHtmlEscaped());
        };
        html += QStringLiteral("<h2>Changed since the baseline</h2>\n");
        if (baseline->changed.isEmpty())
            html += QStringLiteral("<p>No picture changed.</p>\n");
        for (const BaselineChange &c : baseline->changed)
            html += QStringLiteral("<figure class=\"change\">\n<div><img src=\"%1\" alt=\"old\">"
                                   "<img src=\"%2\" alt=\"new\"><img src=\"%3\" "
                                   "alt=\"difference\"></div>\n<figcaption>%4: %5 pixels differ "
                                   "(old, new, difference)</figcaption>\n</figure>\n")
                        .arg(OldPictureName(c.picture).toHtmlEscaped(), c.picture.toHtmlEscaped(),
                             DifferencePictureName(c.picture).toHtmlEscaped(), label(c.picture))
                        .arg(c.differing);
        // The pairs point to the report's lists, so one loop writes both sections without copying
        // them. An empty list gets no heading.
        for (const auto &[title, list] :
             {std::pair{QStringLiteral("Added since the baseline"), &baseline->added},
              std::pair{QStringLiteral("Removed since the baseline"), &baseline->removed}}) {
            if (list->isEmpty())
                continue;
            html += QStringLiteral("<h2>%1</h2>\n<ul>\n").arg(title);
            for (const QString &picture : *list)
                html += QStringLiteral("<li>%1</li>\n").arg(label(picture));
            html += QStringLiteral("</ul>\n");
        }
        // This heading is needed only to separate the full list from the changes above it; without
        // changes the figures follow the page's title directly.
        html += QStringLiteral("<h2>Every object</h2>\n");
    }
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const Element &e = objects[i];
        const GalleryEntry &entry = entries[i];
        const QString caption = QStringLiteral("%1 <code>%2</code><br>%3, line %4")
                                    .arg(e.kind.toUpper(), e.name.toHtmlEscaped(),
                                         ShownFileName(workspace, e.fileName).toHtmlEscaped())
                                    .arg(e.line + 1);
        html += QStringLiteral("<figure>\n");
        // An entry without a picture shows its problem in the picture's place, so each object has
        // a figure whether or not it could be drawn.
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

namespace
{

// What became of one object of the gallery.
struct Outcome {
    // Empty when the picture was drawn and written; otherwise the one reason it was not.
    QString problem;
    QStringList causes;
    bool hiddenAtStart = false;
    // Independent of `problem`: the picture may be written and shown, yet the gallery's exit code
    // becomes 1.
    bool pictureRefused = false;
    // True once the object was tried, even if that failed. It stays false for an object whose
    // worker ended before reporting it, which is how RenderAllObjects recognises one.
    bool done = false;
};

// Draws one object and writes its picture, in a worker as well as in a gallery without workers. It
// always returns an outcome marked done; failures travel in `problem`.
Outcome RenderInto(ObjectRenderer &renderer, const Element &e, const RenderOptions &options,
                   const QString &path)
{
    const RenderResult result = renderer.render(e.kind.toLower(), e.name, options);
    Outcome o;
    o.problem = result.error;
    o.causes = result.causes;
    o.hiddenAtStart = result.startsHidden;
    o.pictureRefused = result.pictureRefused;
    o.done = true;
    // The test of `problem` comes first, so a failed render writes no file and its own error is
    // not replaced by one about writing.
    if (QString why; o.problem.isEmpty() && !WritePicture(result.image, path, &why))
        o.problem = QStringLiteral("cannot write \"%1\": %2").arg(path, why);
    return o;
}

// A worker's report of one object: one line of JSON with its place in reading order.
QByteArray OutcomeLine(qsizetype index, const Outcome &o)
{
    // `done` is not sent: the arrival of a valid line means it, and ReadOutcomeLine sets it.
    QJsonObject json{{QStringLiteral("i"), qint64(index)},
                     {QStringLiteral("problem"), o.problem},
                     {QStringLiteral("causes"), QJsonArray::fromStringList(o.causes)},
                     {QStringLiteral("hidden"), o.hiddenAtStart},
                     {QStringLiteral("refused"), o.pictureRefused}};
    // Compact JSON has no line breaks of its own and escapes those inside strings, so the added
    // newline is the only one and the reader can split reports at it.
    return QJsonDocument(json).toJson(QJsonDocument::Compact) + '\n';
}

// Fills `index` and `o` only when the line names a place from 0 to count - 1, so the caller may
// index its lists with it unchecked. Text that is not JSON parses to an empty object, lacks "i"
// and gives false.
bool ReadOutcomeLine(const QByteArray &line, qsizetype count, qsizetype &index, Outcome &o)
{
    const QJsonObject json = QJsonDocument::fromJson(line).object();
    const QJsonValue i = json.value(QStringLiteral("i"));
    // Without the type test a missing "i" would be read as the default 0 and the report credited
    // to the first object.
    if (!i.isDouble() || i.toInteger() < 0 || i.toInteger() >= count)
        return false;
    index = qsizetype(i.toInteger());
    o.problem = json.value(QStringLiteral("problem")).toString();
    for (const QJsonValue &c : json.value(QStringLiteral("causes")).toArray())
        o.causes << c.toString();
    o.hiddenAtStart = json.value(QStringLiteral("hidden")).toBool();
    o.pictureRefused = json.value(QStringLiteral("refused")).toBool();
    o.done = true;
    return true;
}

// Minutes and two-digit seconds: 125 gives "2:05". There are no hours, so 3725 gives "62:05".
QString Clock(qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Objects done of all, on stderr: a bar redrawn in place on a terminal, a
// plain line an object otherwise (a log keeps every line).
class Progress
{
  public:
    // The clock starts here, so the estimate of the time left includes the workers' start and
    // whatever else comes before the first finished object. The terminal test looks at the
    // process's stderr, not at the stream passed in.
    Progress(QTextStream &err, qsizetype total)
        : err_(err), total_(total), terminal_(isatty(fileno(stderr)) == 1)
    {
        clock_.start();
    }
    void done(const Element &e)
    {
        // Counted before anything is computed, because the estimate below divides by it.
        ++done_;
        if (!terminal_) {
            err_ << '[' << done_ << '/' << total_ << "] " << e.kind.toUpper() << ' ' << e.name
                 << '\n';
            err_.flush();
            return;
        }
        constexpr int kWidth = 30;
        // Whole-number share of the bar: 12 of 40 objects fill 12 * 30 / 40 = 9 of its 30 places.
        const int filled = int(done_ * kWidth / std::max<qsizetype>(total_, 1));
        // Assumes the rest goes at the average pace so far: 5 of 20 done after 10000 ms gives
        // 10000 * 15 / 5 / 1000 = 30 seconds.
        const qint64 left = clock_.elapsed() * (total_ - done_) / done_ / 1000;
        // The carriage return takes the cursor back to the start so the next call overwrites this
        // line; flushing is needed because no newline ends it until the last object.
        err_ << "\r[" << QString(filled, u'#') << QString(kWidth - filled, u' ') << "] " << done_
             << '/' << total_ << "  " << Clock(left) << " left ";
        if (done_ == total_)
            err_ << '\n';
        err_.flush();
    }

  private:
    QTextStream &err_;
    qsizetype total_;
    qsizetype done_ = 0;
    bool terminal_;
    QElapsedTimer clock_;
};

// Views first: each costs a worker several panels' time (its OpenGL
// context), so they start while the rest is still to share out.
QList<qsizetype> RenderQueue(const QList<Element> &objects)
{
    // Holds places in `objects`, not the objects: for panel, view, text, view the result is 1, 3,
    // 0, 2. Outcomes are stored by place, so this order changes when an object is drawn but not
    // where it stands on the page.
    QList<qsizetype> queue, rest;
    for (qsizetype i = 0; i < objects.size(); ++i)
        (objects[i].kind.compare(QLatin1String("view"), Qt::CaseInsensitive) == 0 ? queue : rest)
            << i;
    return queue + rest;
}

// Every object needs a few fresh megabytes of canvas and picture. By default
// the C library hands such blocks back to the system when they are freed, and
// the next object faults every page in again: a third of a gallery's time,
// and more in parallel, where the processes' faults contend in the kernel.
// Kept, they are reused; what a process holds stays the size of its largest
// object.
void KeepFreedPictureMemory()
{
#if defined(__GLIBC__)
    // Blocks below 32 MiB now come from the heap instead of a mapping of their own; a 1920 x 1080
    // picture at 4 bytes a pixel takes about 8 MiB. The second setting keeps the heap's free top
    // until it exceeds 128 MiB. Both are needed, since a heap trimmed early would fault its pages
    // in again just the same.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

// One write may take only part of the bytes or be interrupted by a signal, so it goes on from
// where it stopped. False means the channel is of no more use; some of the bytes may already have
// gone out.
bool WriteAll(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Renders in the worker processes and collects what they report. Each
// worker holds two objects of the queue and is handed the next one when it
// reports one done, so a slow object holds up no others and no worker waits
// for the round trip of its report. Worker processes, not threads: the
// plug-in's state (its channel to the host, the dialogs, the settings) is one
// per process.
void RenderInWorkers(std::vector<GalleryWorker> &workers, const QList<Element> &objects,
                     QList<Outcome> &outcomes, Progress &progress, QStringList &workerErrors)
{
    const QList<qsizetype> queue = RenderQueue(objects);
    qsizetype next = 0;
    // Gives a worker the next place or, when the queue is empty or the write fails, closes its
    // stdin. The worker reads that as the end of its input, finishes what it holds and exits.
    const auto handOut = [&](GalleryWorker &w) {
        if (w.toWorker < 0)
            return;
        // `next` moves on only after a successful write, so an object that a dead worker could not
        // take goes to the next worker that asks.
        if (next < queue.size() && WriteAll(w.toWorker, QByteArray::number(queue[next]) + '\n')) {
            ++next;
            return;
        }
        ::close(w.toWorker);
        // The -1 keeps later calls and EndGalleryWorkers from closing the number again, which
        // might by then belong to another file.
        w.toWorker = -1;
    };
    // A worker that is gone fails the write of its next object instead of
    // ending the gallery.
    struct sigaction ignore = {}, previous = {};
    // The old action is kept in `previous` and put back after the loop, so the rest of the process
    // treats SIGPIPE as before.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    for (GalleryWorker &w : workers) {
        handOut(w);
        handOut(w);
    }
    // Both are indexed by worker: `reports` keeps the unfinished end of a report line between
    // reads, `told` gathers all of a worker's stderr.
    std::vector<QByteArray> reports(workers.size()), told(workers.size());
    std::vector<pollfd> watched;
    // Runs parallel to `watched`, leading from a poll result back to its worker and channel.
    std::vector<std::pair<size_t, bool>> whose; // worker, its stderr
    for (;;) {
        watched.clear();
        whose.clear();
        // The list is rebuilt each round because channels close along the way. Stderr is watched
        // too: a worker that filled an unread pipe would block in its write and never report. When
        // both channels of every worker are closed, the loop ends.
        for (size_t k = 0; k < workers.size(); ++k)
            for (const bool errors : {false, true})
                if (const int fd = errors ? workers[k].errors : workers[k].fromWorker; fd >= 0) {
                    watched.push_back({fd, POLLIN, 0});
                    whose.emplace_back(k, errors);
                }
        if (watched.empty())
            break;
        if (::poll(watched.data(), nfds_t(watched.size()), -1) < 0) {
            if (errno == EINTR)
                continue;
            workerErrors << QStringLiteral("gst-builder: cannot wait for the workers: %1")
                                .arg(QString::fromLocal8Bit(std::strerror(errno)));
            break;
        }
        for (size_t i = 0; i < watched.size(); ++i) {
            // Hang-up and error are reported even though only POLLIN was asked for. They are not
            // told apart here: the read below returns what data is left, and then 0 or an error.
            if (watched[i].revents == 0)
                continue;
            const auto [k, errors] = whose[i];
            GalleryWorker &w = workers[k];
            char chunk[16384];
            const ssize_t n = ::read(watched[i].fd, chunk, sizeof chunk);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n <= 0) {
                ::close(watched[i].fd);
                (errors ? w.errors : w.fromWorker) = -1;
                // The end of stdout means no more reports, so no more objects are handed out
                // either. The end of stderr alone says nothing about that, and stderr may still
                // hold text after stdout has closed.
                if (!errors && w.toWorker >= 0) {
                    // It will draw nothing more.
                    ::close(w.toWorker);
                    w.toWorker = -1;
                }
                continue;
            }
            if (errors) {
                told[k].append(chunk, n);
                continue;
            }
            QByteArray &buffer = reports[k];
            buffer.append(chunk, n);
            // A read can end anywhere: it may bring several reports or half of one. Complete lines
            // are taken off the front, and the remainder waits in the buffer for the next chunk.
            for (qsizetype nl; (nl = buffer.indexOf('\n')) >= 0;) {
                const QByteArray line = buffer.left(nl);
                buffer.remove(0, nl + 1);
                qsizetype index = 0;
                Outcome o;
                // The second test ignores a repeated report, so the progress count cannot pass the
                // number of objects.
                if (ReadOutcomeLine(line, objects.size(), index, o) && !outcomes[index].done) {
                    outcomes[index] = o;
                    progress.done(objects[index]);
                }
                // Done for every line, even one that could not be read: a line means the worker
                // finished something, and the next object keeps it at two in hand.
                handOut(w);
            }
        }
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    // Also covers leaving the loop after a failed poll, with channels still open. It empties the
    // vector, so the call made when RenderAllObjects returns finds no worker to close.
    EndGalleryWorkers(workers);
    // Split only now that the text is complete, as a chunk may have cut a line or a character in
    // two. Workers opening the same scripts tend to say the same things, so each distinct line is
    // kept once.
    for (const QByteArray &text : told)
        for (const QString &line : QString::fromLocal8Bit(text).split(u'\n', Qt::SkipEmptyParts))
            if (!workerErrors.contains(line))
                workerErrors << line;
}

} // namespace

// Runs in the main process and in each worker: both open the scripts and build the same object and
// picture lists, then part at `worker`. `started` holds workers already running, possibly none. A
// failed object does not stop the gallery: the page is still written and the exit code is 1.
int RenderAllObjects(Host &host, const CommandLine &command, QTextStream &err,
                     std::vector<GalleryWorker> started)
{
    // Whatever way this ends, no worker is left behind.
    struct Ending {
        // A reference, so it also covers the workers added to `started` further down.
        std::vector<GalleryWorker> &workers;
        ~Ending() { EndGalleryWorkers(workers); }
    } ending{started};
    const bool worker = command.renderWorker;
    if (!worker && !command.baselineFolder.isEmpty()) {
        // Canonical paths resolve links and "..", so two spellings of one folder are recognised.
        // The path is empty for a folder that does not exist, hence the test before comparing.
        const QString old = QFileInfo(command.baselineFolder).canonicalFilePath();
        if (!old.isEmpty() && old == QFileInfo(command.outFolder).canonicalFilePath()) {
            // The new pictures would replace the old ones before they are compared.
            err << "gst-builder: --baseline names the gallery's own folder; give the earlier "
                   "gallery another.\n";
            return 2;
        }
    }
    KeepFreedPictureMemory();
    // A worker's messages about the scripts are the main process's to tell.
    QString swallowed;
    QTextStream quiet(&swallowed);
    bool ok = OpenCommandScripts(host, command.scripts, worker ? quiet : err);
    const QDir folder(command.outFolder);
    if (!QDir().mkpath(folder.absolutePath())) {
        err << "gst-builder: cannot make the folder \"" << command.outFolder << "\".\n";
        return 1;
    }
    Workspace &ws = host.workspace();
    const QList<Element> objects = ObjectsInScriptOrder(ws);
    QStringList pictures;
    QSet<QString> taken{QStringLiteral("index.html")};
    // A worker names all the pictures too, not just those it draws, because a name's number
    // depends on the objects before it.
    for (const Element &e : objects)
        pictures << PictureName(e, taken);
    const RenderOptions options = RenderOptionsOf(command);

    if (worker) {
        int status = 0;
        {
            ObjectRenderer renderer(host);
            QFile out, in;
            if (!out.open(stdout, QIODevice::WriteOnly) || !in.open(stdin, QIODevice::ReadOnly))
                return 1;
            // Ends when readLine returns nothing, which happens once the main process closes the
            // channel. A blank line still holds its newline, so it does not end the loop but fails
            // as a number.
            for (QByteArray line; !(line = in.readLine()).isEmpty();) {
                bool number = false;
                const qsizetype i = line.trimmed().toLongLong(&number);
                if (!number || i < 0 || i >= objects.size()) {
                    status = 1;
                    break;
                }
                out.write(OutcomeLine(
                    i, RenderInto(renderer, objects[i], options, folder.filePath(pictures[i]))));
                // Needed after each report: the main process hands out the next object only on
                // seeing one, so a report left in the buffer could have both sides waiting for
                // each other.
                out.flush();
            }
        }
        // Everything a worker made is written and its settings folder gone;
        // taking down the display connection and OpenGL as well would only
        // keep the gallery waiting.
        std::fflush(stdout);
        // _exit does not flush the C streams, so text still buffered would be lost without these
        // calls.
        std::fflush(stderr);
        ::_exit(status);
    }

    QList<Outcome> outcomes(objects.size());
    Progress progress(err, objects.size());
    // Never more jobs than objects: 8 cores and 3 objects give 3. Without objects it is 0, and the
    // loop that draws in this process has nothing to do.
    const int jobs = int(std::min<qsizetype>(
        command.jobs > 0 ? command.jobs : std::max(1, QThread::idealThreadCount()),
        objects.size()));
    QStringList workerErrors;
    if (jobs > 1) {
        // First, so that a "--" among the user's arguments cannot make it a
        // script name (and the worker a gallery that starts workers of its own).
        const QStringList arguments =
            QStringList{QStringLiteral("--render-worker")} + QCoreApplication::arguments().mid(1);
        // Only fills up what is already running: with --jobs 12, 20 objects and 8 workers started
        // early, 4 more are started here. A failure ends the filling up, but the workers already
        // there still draw.
        while (started.size() < size_t(jobs)) {
            GalleryWorker w;
            QString why;
            if (!SpawnGalleryWorker(QCoreApplication::applicationFilePath(), arguments, w, &why)) {
                workerErrors << QStringLiteral("gst-builder: %1").arg(why);
                break;
            }
            started.push_back(w);
        }
    }
    // If no worker could be started, this process draws everything itself. With a single job,
    // workers started early are handed nothing and end when `ending` closes their channels.
    if (jobs > 1 && !started.empty()) {
        RenderInWorkers(started, objects, outcomes, progress, workerErrors);
    } else {
        ObjectRenderer renderer(host);
        for (qsizetype i = 0; i < objects.size(); ++i) {
            outcomes[i] = RenderInto(renderer, objects[i], options, folder.filePath(pictures[i]));
            progress.done(objects[i]);
        }
    }
    for (const QString &line : workerErrors)
        err << line << '\n';

    QList<GalleryEntry> entries;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const Element &e = objects[i];
        Outcome &o = outcomes[i];
        // Objects a worker held when it ended are not handed to another; they get this problem
        // here and so appear on the page and in the exit code.
        if (!o.done)
            o.problem = QStringLiteral("%1 \"%2\" was not drawn: its render stopped.")
                            .arg(e.kind.toUpper(), e.name);
        for (const QString &c : o.causes)
            err << "warning: " << e.kind.toUpper() << ' ' << e.name << ": " << c << '\n';
        GalleryEntry entry;
        entry.problem = o.problem;
        entry.causes = o.causes;
        entry.hiddenAtStart = o.hiddenAtStart;
        if (!entry.problem.isEmpty()) {
            err << "gst-builder: " << entry.problem << '\n';
            ok = false;
        }
        if (o.pictureRefused)
            ok = false;
        if (entry.problem.isEmpty())
            entry.picture = pictures[i];
        // Appended for failed objects too, since GalleryPage reads entries and objects by the same
        // index.
        entries << entry;
    }
    BaselineReport baseline;
    if (!command.baselineFolder.isEmpty()) {
        // Only pictures written in this run are named, so a file left in the folder by an earlier
        // run does not stand in for an object that failed now.
        QStringList drawn;
        for (const GalleryEntry &entry : entries)
            if (!entry.picture.isEmpty())
                drawn << entry.picture;
        baseline =
            CompareWithBaseline(folder.path(), drawn, command.baselineFolder, command.tolerance);
        if (!baseline.error.isEmpty()) {
            err << "gst-builder: " << baseline.error << '\n';
            ok = false;
        }
        for (const BaselineChange &c : baseline.changed)
            err << "changed: " << c.picture << " (" << c.differing << " pixels)\n";
        for (const QString &p : baseline.added)
            err << "added: " << p << '\n';
        for (const QString &p : baseline.removed)
            err << "removed: " << p << '\n';
        // Any difference from the baseline makes the exit code 1, even when every object was
        // drawn, so a calling script can notice it.
        if (baseline.anyChange())
            ok = false;
    }
    // QSaveFile writes to a temporary file and replaces index.html only on commit, so a failed
    // write leaves an earlier page as it was.
    QSaveFile page(folder.filePath(QStringLiteral("index.html")));
    const QByteArray html = GalleryPage(ws, objects, entries, &baseline).toUtf8();
    if (!page.open(QIODevice::WriteOnly) || page.write(html) != html.size() || !page.commit()) {
        err << "gst-builder: cannot write \"" << page.fileName() << "\".\n";
        return 1;
    }
    err.flush();
    return ok ? 0 : 1;
}

} // namespace velkora::host
