#pragma once
// A look at a BMP file's header before Qt's reader decodes it: for a file cut
// short the reader still returns a picture and leaves the missing rows as the
// allocator gave them, so the preview changed from run to run.
#include <QIODevice>

#include <string>

namespace velkora
{

// "" when the pixel data that the header describes lies within the file (or
// when the header is one Qt's reader refuses by itself); else the
// Windows-1252 text of the refusal. Reads from the device's start and leaves
// it there again.
std::string CheckBmp(QIODevice &in);

} // namespace velkora
