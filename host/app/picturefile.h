#pragma once
#include <QImage>
#include <QString>

namespace velkora::host
{

// Writes a picture as PNG, fast: deflate at its lowest level (libdeflate)
// and no per-row filter search, so the encoder no longer takes the larger
// part of a render. Only the pixels are written (no time, no text, no
// resolution), so the same picture always gives the same bytes. The file is
// replaced in one step (rename), never seen half written. False with *error (when given) saying
// why.
bool WritePicture(const QImage &image, const QString &path, QString *error = nullptr);

// The bytes WritePicture writes; empty for a null image.
QByteArray PictureBytes(const QImage &image);

} // namespace velkora::host
