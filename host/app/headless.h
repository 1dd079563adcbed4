#pragma once
#include "commandline.h"
#include "galleryworkers.h"
#include "workspace.h"

#include <QList>
#include <QTextStream>

namespace velkora::host
{

class Host;

// The PANEL, TEXT and VIEW definitions of the loaded scripts, in reading order
// (file by file as the includes reach them, then by line).
QList<Element> ObjectsInScriptOrder(Workspace &workspace);

// A file name as the listing shows it: relative to the project folder when it
// lies inside it.
QString ShownFileName(const Workspace &workspace, const QString &path);

// The commands that run without a window. Messages go to `err`; the result is
// the exit status: 0 done, 1 a script or object could not be found or read.
int ListObjects(Host &host, const CommandLine &command, QTextStream &out, QTextStream &err);

// --check: the problems of the scripts on `out`, one a line; 1 when any is an
// error (or a warning, with --werror) or a script could not be opened.
int CheckScriptFiles(Host &host, const CommandLine &command, QTextStream &out, QTextStream &err);

// --render: one object's preview as a PNG file.
int RenderOneObject(Host &host, const CommandLine &command, QTextStream &err);
// --render-all: a PNG of every object and an index.html that shows them.
// With more than one job, the objects are drawn by the workers `started`
// and as many more as it starts itself.
int RenderAllObjects(Host &host, const CommandLine &command, QTextStream &err,
                     std::vector<GalleryWorker> started = {});

// One figure of the gallery: the picture's file name beside the page (empty
// where the object could not be drawn), what went wrong then, and why the
// object draws little or nothing.
struct GalleryEntry {
    QString picture;
    QString problem;
    QStringList causes;
    bool hiddenAtStart = false;
};

// The gallery page: one figure a picture, with the object's kind and name,
// file and line, a "hidden at start" tag and the causes; `entries` in the
// order of `objects`.
// With a baseline report that holds changes, the page begins with them: the
// changed objects with their old, new and difference pictures, then the
// added and the removed ones.
struct BaselineReport;
QString GalleryPage(const Workspace &workspace, const QList<Element> &objects,
                    const QList<GalleryEntry> &entries, const BaselineReport *baseline = nullptr);

// Opens the scripts of the command line; tells each failure and the problems
// the index found. False when a script could not be opened.
bool OpenCommandScripts(Host &host, const QStringList &scripts, QTextStream &err);

} // namespace velkora::host
