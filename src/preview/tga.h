#pragma once
// Uncompressed true-colour TGA files of 24 or 32 bits per pixel, in either row
// order; every other kind is refused with a message.
#include <QIODevice>
#include <QImage>

#include <string>

namespace velkora
{

// Title of the message boxes of the image decoders.
inline constexpr const char *kImageMessageTitle = "Velkora";

// Decodes `in` into `bitmap` (Format_BGR888; a null image for a width or height
// of 0). Returns "" on success, else the Windows-1252 text of the refusal, and
// then `bitmap` is null. Shows nothing.
std::string DecodeTga(QIODevice &in, QImage &bitmap);

// Fills `bitmap` from the file, or shows the refusal in one message box and
// throws SilentAbort. A file that cannot be opened throws std::runtime_error.
void ReadTga(QImage &bitmap, const std::string &fileName);
QImage LoadTgaImage(const std::string &fileName);

} // namespace velkora
