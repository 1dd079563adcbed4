#include "imaging/pcx.h"

#include "platform/codePage.h"
#include "platform/filePath.h"
#include "platform/vocabulary.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace velkora
{

void ByteCursor::SeekTo(size_t offset)
{
    if (offset > size_) {
        ok_ = false;
        pos_ = size_;
    } else {
        pos_ = offset;
    }
}

void ByteCursor::Skip(size_t n)
{
    if (n > Remaining()) {
        ok_ = false;
        pos_ = size_;
    } else {
        pos_ += n;
    }
}

uint8_t ByteCursor::U8()
{
    if (pos_ >= size_) {
        ok_ = false;
        return 0;
    }
    return data_[pos_++];
}

uint16_t ByteCursor::U16()
{
    const uint16_t lo = U8();
    return uint16_t(lo | (uint16_t(U8()) << 8));
}

bool ByteCursor::Read(uint8_t *dst, size_t n)
{
    if (n > Remaining()) {
        std::memset(dst, 0, n);
        ok_ = false;
        pos_ = size_;
        return false;
    }
    std::memcpy(dst, data_ + pos_, n);
    pos_ += n;
    return true;
}

TBufferedFile::TBufferedFile(const std::string &fileName)
{
    auto file = std::make_unique<QFile>(ResolvePath(fileName));
    if (!file->open(QIODevice::ReadOnly))
        throw std::runtime_error(
            LangFormat(texts::FilesCannotOpen, {fileName, FromQString(file->errorString())}));
    owned_ = std::move(file);
    stream_ = owned_.get();
    Allocate();
}

TBufferedFile::TBufferedFile(std::unique_ptr<QIODevice> stream)
    : owned_(std::move(stream)), stream_(owned_.get())
{
    if (!stream_ || !stream_->isReadable())
        throw std::runtime_error("stream not open for reading");
    Allocate();
}

TBufferedFile::TBufferedFile(QIODevice &stream) : stream_(&stream)
{
    if (!stream_->isReadable())
        throw std::runtime_error("stream not open for reading");
    Allocate();
}

TBufferedFile::~TBufferedFile() = default;

void TBufferedFile::Allocate()
{
    buffer_.reset(new uint8_t[size_t(capacity_)]);
}

bool TBufferedFile::StreamAtEnd() const
{
    return stream_->atEnd();
}

void TBufferedFile::Fill(int32_t n)
{
    int32_t unread = lastValid_ - readPos_ + 1;
    if (n <= 0 || unread >= n || n > capacity_ || stream_->atEnd())
        return;
    if (unread <= 0) {
        unread = 0;
    } else if (readPos_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + readPos_, size_t(unread));
    }
    const qint64 got =
        stream_->read(reinterpret_cast<char *>(buffer_.get()) + unread, capacity_ - unread);
    lastValid_ = unread + int32_t(got > 0 ? got : 0) - 1;
    readPos_ = 0;
}

void TBufferedFile::Seek(int64_t offset)
{
    lastValid_ = -1;
    readPos_ = 0;
    pastEnd_ = false;
    const int64_t size = stream_->size();
    int64_t target = offset <= 0 ? size + offset : offset;
    if (target < 0)
        target = 0;
    if (target > size)
        target = size;
    stream_->seek(target);
    Fill(1);
}

int64_t TBufferedFile::Position() const
{
    const int32_t unread = lastValid_ - readPos_ + 1;
    return stream_->pos() - (unread > 0 ? unread : 0);
}

int64_t TBufferedFile::Size() const
{
    return stream_->size();
}

ByteCursor TBufferedFile::Unread() const
{
    const int32_t unread = lastValid_ - readPos_ + 1;
    if (unread <= 0)
        return ByteCursor(buffer_.get(), 0);
    return ByteCursor(buffer_.get() + readPos_, size_t(unread));
}

void TBufferedFile::SetReadPosition(int32_t index)
{
    if (index < 0)
        index = 0;
    if (index > lastValid_ + 1)
        index = lastValid_ + 1;
    readPos_ = index;
}

namespace
{

constexpr std::array<TPaletteEntry, 16> kEgaPalette{{
    {0x00, 0x00, 0x00, 0},
    {0x00, 0x00, 0xAA, 0},
    {0x00, 0xAA, 0x00, 0},
    {0x00, 0xAA, 0xAA, 0},
    {0xAA, 0x00, 0x00, 0},
    {0xAA, 0x00, 0xAA, 0},
    {0xAA, 0x55, 0x00, 0},
    {0xAA, 0xAA, 0xAA, 0},
    {0x55, 0x55, 0x55, 0},
    {0x55, 0x55, 0xFF, 0},
    {0x55, 0xFF, 0x55, 0},
    {0x55, 0xFF, 0xFF, 0},
    {0xFF, 0x55, 0x55, 0},
    {0xFF, 0x55, 0xFF, 0},
    {0xFF, 0xFF, 0x55, 0},
    {0xFF, 0xFF, 0xFF, 0},
}};
constexpr std::array<TPaletteEntry, 2> kMonoPalette{{{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}}};

constexpr int kHeaderSize = 128;
constexpr int kTrailingPaletteSize = 768;

// How decoded bytes of a plane line land in the container's row.
enum class Placement {
    Copy,    // one plane of 1, 4, 8, 16, 24 or 32 bits, or three 8-bit planes
    TwoBit,  // one plane of 2 bits, spread into the 4-bit container's nibbles
    Planar1, // two to four 1-bit planes OR-ed into 4-bit indices
};

// A single plane whose bit count is a container's own is copied unchanged.
// Layouts outside these (four 8-bit planes, planes of 2 bits, more than four
// 1-bit planes, a single plane of 3, 5, 6 or 7 bits or above 32) are refused
// rather than shown as a wrong picture.
bool ChoosePlacement(int planes, int bits, Placement &placement)
{
    if (planes == 1 &&
        (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
        placement = Placement::Copy;
        return true;
    }
    if (planes == 3 && bits == 8) {
        placement = Placement::Copy;
        return true;
    }
    if (planes == 1 && bits == 2) {
        placement = Placement::TwoBit;
        return true;
    }
    if (planes >= 2 && planes <= 4 && bits == 1) {
        placement = Placement::Planar1;
        return true;
    }
    return false;
}

// Byte k of a 2-bit line: four pixels, the leftmost in the top bits, each into
// its 4-bit nibble.
void PutTwoBitByte(uint8_t *row, int k, uint8_t v, int width)
{
    for (int j = 0; j < 4; ++j) {
        const int64_t x = int64_t(k) * 4 + j;
        if (x >= width)
            return;
        const uint8_t index = (v >> (6 - 2 * j)) & 3;
        uint8_t &b = row[x >> 1];
        b = (x & 1) ? uint8_t((b & 0xF0) | index) : uint8_t((b & 0x0F) | (index << 4));
    }
}

// Byte k of 1-bit plane p: eight pixels, the leftmost in the top bit, each
// setting bit p of its 4-bit index.
void OrPlaneByte(uint8_t *row, int k, uint8_t v, int p, int width)
{
    for (int j = 0; j < 8; ++j) {
        const int64_t x = int64_t(k) * 8 + j;
        if (x >= width)
            return;
        if ((v >> (7 - j)) & 1)
            row[x >> 1] |= uint8_t((x & 1) ? (1 << p) : (1 << (p + 4)));
    }
}

int Fail(std::string *why, const std::string &text)
{
    if (why)
        *why = text;
    return kPcxFailed;
}

} // namespace

int ReadPcx(const std::string &fileName, std::unique_ptr<TUniDIB> &container, std::string *why)
{
    container.reset();
    std::unique_ptr<TBufferedFile> file;
    try {
        file = std::make_unique<TBufferedFile>(fileName);
    } catch (const std::exception &) {
        // Opening and the buffer allocation fail alike: the reader is not there.
        return kPcxCannotOpen;
    }
    return ReadPcx(*file, container, why);
}

int ReadPcx(TBufferedFile &file, std::unique_ptr<TUniDIB> &container, std::string *why)
{
    container.reset();
    file.Fill(kHeaderSize);
    ByteCursor header = file.Unread();
    if (header.Remaining() == 0 || header.U8() != 10)
        return kPcxNotPcx;
    if (header.Size() < size_t(kHeaderSize))
        return Fail(why, LangString(texts::ImagesPcxHeader));

    header.SeekTo(1);
    const int version = header.U8();
    header.SeekTo(3);
    const int bits = header.U8();
    const int xmin = header.U16();
    const int ymin = header.U16();
    const int xmax = header.U16();
    const int ymax = header.U16();
    std::array<TPaletteEntry, 16> headerPalette{};
    header.SeekTo(16);
    for (auto &e : headerPalette) {
        e.red = header.U8();
        e.green = header.U8();
        e.blue = header.U8();
    }
    header.SeekTo(65);
    const int planes = header.U8();
    const int bytesPerLine = header.U16();

    const int width = xmax - xmin + 1;
    const int height = ymax - ymin + 1;
    const int depth = planes * bits;

    Placement placement;
    if (!ChoosePlacement(planes, bits, placement))
        return Fail(why, LangFormat(texts::ImagesPcxPlanes,
                                    {std::to_string(planes), std::to_string(bits)}));
    if (!TUniDIB::FitsLimit(width, height, depth))
        return Fail(why, LangFormat(texts::ImagesPcxTooLarge,
                                    {std::to_string(width < 1 ? 1 : width),
                                     std::to_string(height < 0 ? -height : height)}));
    // Each byte after the header decodes to at most 63 bytes per two (a run
    // of 63), so a file shorter than that bound cannot hold what the header
    // promises: refuse it before allocating the picture. A line promises its
    // bytes per line, and never less than its pixels need, so the picture's
    // size stays bounded by the file's. A ymax below ymin still makes a
    // container of that many rows (top-down), so those rows count too.
    const int64_t pixelBytes = (int64_t(std::max(width, 1)) * bits + 7) / 8;
    const int64_t promised =
        std::llabs(int64_t(height)) * planes * std::max<int64_t>(bytesPerLine, pixelBytes);
    const int64_t data = file.Size() - kHeaderSize;
    if (data * 63 < promised * 2)
        return Fail(why, LangString(texts::ImagesPcxTruncated));
    try {
        container = std::make_unique<TUniDIB>(width, height, depth, 0);
    } catch (const std::exception &) {
        container.reset();
        return Fail(why, LangString(texts::ImagesPcxNoMemory));
    }
    TUniDIB &dib = *container;

    if ((version == 2 || version == 4 || version == 5) && depth < 8)
        dib.SetColorTable(std::span(headerPalette).first(size_t(1) << depth));
    // Pictures of 2 or 3 bits get the 16 colours too; entries beyond the 16 stay black.
    if ((version == 0 || version == 3) && depth <= 8) {
        if (depth == 1)
            dib.SetColorTable(kMonoPalette);
        else
            dib.SetColorTable(kEgaPalette);
    }

    file.SetReadPosition(kHeaderSize);
    unsigned runCount = 0;
    uint8_t runValue = 0;
    // Starts the next run; false at the end of the file. A count of 0 (byte
    // 192) consumes its value and yields nothing.
    auto startRun = [&] {
        while (runCount == 0) {
            const uint8_t b = file.ReadByte();
            if (file.PastEnd())
                return false;
            if (b >= 192) {
                runCount = b & 63u;
                runValue = file.ReadByte();
                if (file.PastEnd())
                    return false;
            } else {
                runCount = 1;
                runValue = b;
            }
        }
        return true;
    };

    const int stride = dib.Stride();
    const int pixelWidth = dib.Width();
    for (int line = 1; line <= height; ++line) {
        const int y = height - line;
        dib.MoveTo(0, y);
        uint8_t *row = dib.Row(y);
        if (planes != 1 && depth != 24)
            std::memset(row, 0, size_t(stride));
        for (int p = 0; p < planes; ++p) {
            const int fromLast = planes - 1 - p;
            // Runs are not cut at plane or line ends: what a run has left over
            // carries into the next plane line.
            for (int k = 0; k < bytesPerLine;) {
                if (runCount == 0 && !startRun())
                    return kPcxReadError;
                const int n = int(std::min(runCount, unsigned(bytesPerLine - k)));
                const uint8_t v = runValue;
                runCount -= unsigned(n);
                switch (placement) {
                case Placement::Copy: {
                    int64_t at = int64_t(k) * planes + fromLast;
                    for (int i = 0; i < n && at < stride; ++i, at += planes)
                        row[at] = v;
                    break;
                }
                case Placement::TwoBit:
                    for (int i = k; i < k + n; ++i)
                        PutTwoBitByte(row, i, v, pixelWidth);
                    break;
                case Placement::Planar1:
                    for (int i = k; i < k + n; ++i)
                        OrPlaneByte(row, i, v, p, pixelWidth);
                    break;
                }
                k += n;
            }
        }
    }

    if (version == 5 && depth == 8 && file.Size() - file.Position() > kTrailingPaletteSize) {
        // The marker byte sits 769 bytes before the end; when the buffer already
        // holds the end of the file, it is found there without a new read.
        if (file.StreamAtEnd() && file.LastValid() + 1 >= kTrailingPaletteSize + 1)
            file.SetReadPosition(file.LastValid() - kTrailingPaletteSize);
        else
            file.Seek(-(kTrailingPaletteSize + 1));
        if (file.ReadByte() == 12 && !file.PastEnd()) {
            std::array<TPaletteEntry, 256> palette{};
            for (auto &e : palette) {
                e.red = file.ReadByte();
                e.green = file.ReadByte();
                e.blue = file.ReadByte();
            }
            if (!file.PastEnd())
                dib.SetColorTable(palette);
        }
    }
    return kPcxDecoded;
}

DecodedPicture DecodePcx(QIODevice &in)
{
    std::unique_ptr<TUniDIB> container;
    std::string why;
    int code = kPcxFailed;
    try {
        TBufferedFile file(in);
        code = ReadPcx(file, container, &why);
    } catch (const std::bad_alloc &) {
        return DecodedPicture::Refusal(LangString(texts::ImagesPcxNoMemory));
    }
    if (code == kPcxNotPcx)
        return DecodedPicture::Refusal(LangFormat(texts::ImagesNotOfFormat, {"PCX"}));
    if (!container)
        return DecodedPicture::Refusal(why.empty() ? LangString(texts::ImagesPcxHeader) : why);
    const QImage colours = container->DrawTo();
    if (container->BitCount() != 8) {
        DecodedPicture out;
        out.image = colours;
        return out;
    }
    const TUniDIB &dib = *container;
    const int rows = dib.Rows();
    return KeyedByIndexZero(colours, [&](int x, int y) { return dib.Row(rows - 1 - y)[x]; });
}

const ImageDecoder &PcxDecoder()
{
    struct Pcx final : ImageDecoder {
        const char *Format() const override { return "PCX"; }
        DecodedPicture Decode(QIODevice &in) const override { return DecodePcx(in); }
    };
    static const Pcx decoder;
    return decoder;
}

} // namespace velkora
