/*
 * Holds a gallery of rendered pictures against an older one and reports what changed, appeared or
 * went missing. CompareWithBaseline first clears its own earlier output, then takes the pictures
 * in order: equal bytes settle a pair at once, and other pairs are decoded and counted pixel by
 * pixel in DifferencePicture. A pair over the tolerance leaves a copy of the old picture and a
 * marked picture in the gallery. The first file that cannot be read or written ends the run with
 * the report's error set.
 */
#include "baseline.h"

#include "picturefile.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>

namespace velkora::host
{

namespace
{

// Opaque magenta. Faded lifts each channel to at least 191, so a faded pixel can't come out with
// this colour's green of 0 and pass for a mark.
constexpr QRgb kMarked = 0xffff00ffu;

// Works on each channel in whole numbers: 0 becomes 191, 100 becomes 216, and 255 stays 255. The
// result is opaque, whatever the alpha of the pixel was.
QRgb Faded(QRgb p)
{
    // Three quarters of the way to white: the shapes stay, the marks stand out.
    const auto fade = [](int c) { return c + (255 - c) * 3 / 4; };
    return qRgb(fade(qRed(p)), fade(qGreen(p)), fade(qBlue(p)));
}

// Keeps other files of the baseline folder, such as a page or a picture with another prefix, from
// being reported as removed objects. The match is case-sensitive.
bool IsObjectPicture(const QString &name)
{
    return name.endsWith(QLatin1String(".png")) &&
           (name.startsWith(QLatin1String("panel-")) || name.startsWith(QLatin1String("text-")) ||
            name.startsWith(QLatin1String("view-")));
}

} // namespace

QString OldPictureName(const QString &picture)
{
    return QLatin1String(kBaselineFolder) + QStringLiteral("/old-") + picture;
}

QString DifferencePictureName(const QString &picture)
{
    return QLatin1String(kBaselineFolder) + QStringLiteral("/diff-") + picture;
}

// The result is as wide as the wider picture and as high as the higher one. If a 10x10 picture
// grew to 12x10 and the shared part is equal, the count is 20.
QImage DifferencePicture(const QImage &oldPicture, const QImage &newPicture, qint64 *differing)
{
    const QImage a = oldPicture.convertToFormat(QImage::Format_ARGB32);
    const QImage b = newPicture.convertToFormat(QImage::Format_ARGB32);
    const int w = std::max(a.width(), b.width()), h = std::max(a.height(), b.height());
    QImage diff(w, h, QImage::Format_RGB32);
    qint64 count = 0;
    for (int y = 0; y < h; ++y) {
        const QRgb *ra =
            y < a.height() ? reinterpret_cast<const QRgb *>(a.constScanLine(y)) : nullptr;
        const QRgb *rb =
            y < b.height() ? reinterpret_cast<const QRgb *>(b.constScanLine(y)) : nullptr;
        QRgb *out = reinterpret_cast<QRgb *>(diff.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const bool inA = ra && x < a.width(), inB = rb && x < b.width();
            // All 32 bits are compared, so a difference in alpha alone counts too.
            if (inA && inB && ra[x] == rb[x]) {
                out[x] = Faded(rb[x]);
            } else {
                out[x] = kMarked;
                ++count;
            }
        }
    }
    if (differing)
        *differing = count;
    return diff;
}

BaselineReport CompareWithBaseline(const QString &gallery, const QStringList &pictures,
                                   const QString &baselineFolder, qint64 tolerance)
{
    BaselineReport report;
    const QDir oldDir(baselineFolder), newDir(gallery);
    if (!oldDir.exists()) {
        report.error =
            QStringLiteral("the baseline folder \"%1\" does not exist").arg(baselineFolder);
        return report;
    }
    // What an earlier comparison left in this folder is of no use now.
    QDir ours(newDir.filePath(QLatin1String(kBaselineFolder)));
    if (ours.exists()) {
        for (const QString &name : ours.entryList(
                 {QStringLiteral("old-*.png"), QStringLiteral("diff-*.png")}, QDir::Files))
            ours.remove(name);
        // rmdir takes away an empty folder only, so files that don't match the two patterns above
        // survive together with the folder.
        QDir(gallery).rmdir(QLatin1String(kBaselineFolder));
    }
    // Holds every picture looked at, also the added ones, for the search for removed pictures at
    // the end.
    QSet<QString> current;
    for (const QString &picture : pictures) {
        current.insert(picture);
        const QString oldPath = oldDir.filePath(picture);
        if (!QFile::exists(oldPath)) {
            report.added << picture;
            continue;
        }
        QFile oldFile(oldPath), newFile(newDir.filePath(picture));
        if (!oldFile.open(QIODevice::ReadOnly) || !newFile.open(QIODevice::ReadOnly)) {
            // The new file is opened only after the old one was, so an open old file means that
            // the new one failed.
            report.error = QStringLiteral("cannot read \"%1\"")
                               .arg(oldFile.isOpen() ? newFile.fileName() : oldFile.fileName());
            return report;
        }
        const QByteArray oldBytes = oldFile.readAll(), newBytes = newFile.readAll();
        if (oldBytes == newBytes)
            continue;
        const QImage oldImage = QImage::fromData(oldBytes), newImage = QImage::fromData(newBytes);
        qint64 differing = 0;
        const QImage diff = DifferencePicture(oldImage, newImage, &differing);
        // Files that differ in bytes but not in pixels, for instance through other compression,
        // count 0 and pass even with a tolerance of 0.
        if (differing <= tolerance)
            continue;
        if (!QDir().mkpath(newDir.filePath(QLatin1String(kBaselineFolder)))) {
            report.error = QStringLiteral("cannot make \"%1\"")
                               .arg(newDir.filePath(QLatin1String(kBaselineFolder)));
            return report;
        }
        QString why;
        const QString oldCopy = newDir.filePath(OldPictureName(picture));
        // QFile::copy refuses to write over an existing file.
        QFile::remove(oldCopy);
        if (!QFile::copy(oldPath, oldCopy) ||
            !WritePicture(diff, newDir.filePath(DifferencePictureName(picture)), &why)) {
            report.error =
                QStringLiteral("cannot write the baseline pictures of \"%1\" %2").arg(picture, why);
            return report;
        }
        // Recorded after both pictures are written, so an entry in the list has its two files.
        report.changed << BaselineChange{picture, differing};
    }
    QStringList old = oldDir.entryList(QDir::Files, QDir::Name);
    for (const QString &name : old)
        if (IsObjectPicture(name) && !current.contains(name))
            report.removed << name;
    return report;
}

} // namespace velkora::host
