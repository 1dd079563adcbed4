#pragma once
// Chooses the decoder of a picture file by its extension.
#include <QImage>

#include <string>

namespace velkora
{

// The extension with its dot, as written ("" when the last name has none).
// Both "\" and "/" separate folders.
std::string ExtractFileExt(const std::string &fileName);

// ".bmp", ".tga" and ".pcx" in any letter case; anything else gives a null
// image. The file itself is found
// through ResolvePath, so "\" and a different letter case still open it. A
// null image also stands for a picture of no pixels. An unreadable BMP throws
// std::runtime_error; a refused TGA shows its message and throws SilentAbort.
QImage LoadImageFile(const std::string &fileName);

// The PCX picture as far as it was decoded; a null image when the decoder left
// no container (a refusal of the decoder's own is shown in a message box).
QImage LoadPcxImage(const std::string &fileName);

// Qt's BMP reader over the file (found through ResolvePath).
QImage LoadBmpImage(const std::string &fileName);

} // namespace velkora
