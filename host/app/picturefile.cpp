#include "picturefile.h"

#include <QFile>
#include <QTemporaryFile>

#include <libdeflate.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace velkora::host
{

namespace
{

void PutU32(QByteArray &out, uint32_t v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(b, 4);
}

void PutChunk(QByteArray &out, const char type[4], const char *data, size_t size)
{
    PutU32(out, uint32_t(size));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data, qsizetype(size));
    PutU32(out, uint32_t(libdeflate_crc32(0, out.constData() + start, size + 4)));
}

struct CompressorFree {
    void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
};

} // namespace

QByteArray PictureBytes(const QImage &image)
{
    if (image.isNull())
        return {};
    // Only the chunks the pixels need: a PNG of these bytes decodes to the
    // same pixels however it was written.
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels =
        image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const size_t width = size_t(pixels.width()), height = size_t(pixels.height());
    const size_t rowBytes = width * (alpha ? 4 : 3);
    // Filter type 0 on every row: the level-1 deflate finds the flat runs of
    // a user interface by itself, and choosing filters costs more than it saves.
    // The buffers and the compressor stay from one picture to the next: a
    // gallery writes many of one size, and fresh megabytes each time cost
    // more in page faults than the compression itself.
    struct Scratch {
        std::vector<unsigned char> raw, packed;
        std::unique_ptr<libdeflate_compressor, CompressorFree> compressor{
            libdeflate_alloc_compressor(1)};
    };
    thread_local Scratch scratch;
    if (!scratch.compressor)
        return {};
    std::vector<unsigned char> &raw = scratch.raw;
    raw.resize(height * (rowBytes + 1));
    for (size_t y = 0; y < height; ++y) {
        unsigned char *row = raw.data() + y * (rowBytes + 1);
        row[0] = 0;
        std::memcpy(row + 1, pixels.constScanLine(int(y)), rowBytes);
    }
    std::vector<unsigned char> &packed = scratch.packed;
    packed.resize(libdeflate_zlib_compress_bound(scratch.compressor.get(), raw.size()));
    const size_t packedSize = libdeflate_zlib_compress(scratch.compressor.get(), raw.data(),
                                                       raw.size(), packed.data(), packed.size());
    if (packedSize == 0)
        return {};

    QByteArray out;
    out.reserve(qsizetype(packedSize + 64));
    out.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    PutU32(header, uint32_t(width));
    PutU32(header, uint32_t(height));
    header.append(char(8));             // bits per channel
    header.append(char(alpha ? 6 : 2)); // RGBA or RGB
    header.append(3, '\0');             // deflate, adaptive filtering, no interlace
    PutChunk(out, "IHDR", header.constData(), size_t(header.size()));
    PutChunk(out, "IDAT", reinterpret_cast<const char *>(packed.data()), packedSize);
    PutChunk(out, "IEND", nullptr, 0);
    // An odd huge picture does not keep its megabytes for the rest of the run.
    if (raw.capacity() > (size_t(64) << 20)) {
        raw = {};
        packed = {};
    }
    return out;
}

bool WritePicture(const QImage &image, const QString &path, QString *error)
{
    const QByteArray bytes = PictureBytes(image);
    if (bytes.isEmpty()) {
        if (error)
            *error = image.isNull() ? QStringLiteral("the picture is empty")
                                    : QStringLiteral("the picture could not be compressed");
        return false;
    }
    // Written beside its place and renamed over it: a reader never sees half
    // a picture. Not synced to disk, unlike a save of the user's work: a
    // gallery is made again in a moment, and a sync an object would cost more
    // than drawing it.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    file.setAutoRemove(false);
    return true;
}

} // namespace velkora::host
