#pragma once
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace velkora::host
{

// One object whose picture is not the baseline's: how many pixels differ
// (every pixel of the larger picture counts where the sizes differ).
struct BaselineChange {
    QString picture; // file name in the gallery
    qint64 differing = 0;
};

// A gallery held against the gallery of an earlier run (OLD_DIR). Objects
// are known by their picture's file name. The old picture and the
// difference picture of each changed object are written into the new
// gallery's folder `kBaselineFolder`, so the page shows them wherever the
// gallery is kept.
struct BaselineReport {
    QList<BaselineChange> changed; // in gallery order
    QStringList added;             // pictures the baseline lacks
    QStringList removed;           // the baseline's pictures this gallery lacks
    QString error;                 // the baseline or a file could not be read or written
    bool anyChange() const { return !changed.isEmpty() || !added.isEmpty() || !removed.isEmpty(); }
};

inline constexpr const char *kBaselineFolder = "baseline";
QString OldPictureName(const QString &picture);        // "baseline/old-panel-p.png"
QString DifferencePictureName(const QString &picture); // "baseline/diff-panel-p.png"

// The new picture faded, and every pixel that differs from the old one (or
// lies outside one of them) marked in magenta; *differing counts them.
QImage DifferencePicture(const QImage &oldPicture, const QImage &newPicture, qint64 *differing);

// Compares the gallery's `pictures` (in folder `gallery`) with those of
// `baselineFolder`. A picture counts as changed when more than `tolerance`
// pixels differ.
BaselineReport CompareWithBaseline(const QString &gallery, const QStringList &pictures,
                                   const QString &baselineFolder, qint64 tolerance);

} // namespace velkora::host
