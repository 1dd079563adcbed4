#pragma once
// A look at a BMP file's header before Qt's reader decodes it: for a file cut
// short the reader still returns a picture and leaves the missing rows as the
// allocator gave them, so the preview changed from run to run.
#include "imaging/imageDecoder.h"

#include <QIODevice>

#include <string>

namespace velkora
{

// "" when the pixel data that the header describes lies within the file (or
// when the header is one Qt's reader refuses by itself); else the
// Windows-1252 text of the refusal. Reads from the device's start and leaves
// it there again.
std::string CheckBmp(QIODevice &in);

// Qt's reader for uncompressed files; run-length files (8 and 4 bits) are
// decoded here into a picture that starts as colour index 0 everywhere, so
// pixels that corrupt data skips are the same on every run. Pictures of 8
// bits per pixel are keyed by colour index 0.
DecodedPicture DecodeBmp(QIODevice &in);
const ImageDecoder &BmpDecoder();

} // namespace velkora
