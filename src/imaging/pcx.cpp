#include "imaging/pcx.h"

#include "platform/codePage.h"
#include "platform/filePath.h"
#include "platform/vocabulary.h"

#include <QFile>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

struct PcxHeader {
    int version = 0;
    int bits = 0;
    int planes = 0;
    int bytesPerLine = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    Placement placement = Placement::Copy;
    std::array<TPaletteEntry, 16> palette{};
};

// Reads and checks the header; kPcxDecoded when a picture of its sizes may be
// allocated. The read position is left after the header.
int ReadHeader(TBufferedFile &file, PcxHeader &h, std::string *why)
{
    file.Fill(kHeaderSize);
    ByteCursor header = file.Unread();
    if (header.Remaining() == 0 || header.U8() != 10)
        return kPcxNotPcx;
    if (header.Size() < size_t(kHeaderSize))
        return Fail(why, LangString(texts::ImagesPcxHeader));

    header.SeekTo(1);
    h.version = header.U8();
    header.SeekTo(3);
    h.bits = header.U8();
    const int xmin = header.U16();
    const int ymin = header.U16();
    const int xmax = header.U16();
    const int ymax = header.U16();
    header.SeekTo(16);
    for (auto &e : h.palette) {
        e.red = header.U8();
        e.green = header.U8();
        e.blue = header.U8();
    }
    header.SeekTo(65);
    h.planes = header.U8();
    h.bytesPerLine = header.U16();

    h.width = xmax - xmin + 1;
    h.height = ymax - ymin + 1;
    h.depth = h.planes * h.bits;

    if (!ChoosePlacement(h.planes, h.bits, h.placement))
        return Fail(why, LangFormat(texts::ImagesPcxPlanes,
                                    {std::to_string(h.planes), std::to_string(h.bits)}));
    if (!TUniDIB::FitsLimit(h.width, h.height, h.depth))
        return Fail(why, LangFormat(texts::ImagesPcxTooLarge,
                                    {std::to_string(h.width < 1 ? 1 : h.width),
                                     std::to_string(h.height < 0 ? -h.height : h.height)}));
    // Each byte after the header decodes to at most 63 bytes per two (a run
    // of 63), so a file shorter than that bound cannot hold what the header
    // promises: refuse it before allocating the picture. A line promises its
    // bytes per line, and never less than its pixels need, so the picture's
    // size stays bounded by the file's. A ymax below ymin still makes a
    // container of that many rows (top-down), so those rows count too.
    const int64_t pixelBytes = (int64_t(std::max(h.width, 1)) * h.bits + 7) / 8;
    const int64_t promised = std::llabs(int64_t(h.height)) * h.planes *
                             std::max<int64_t>(h.bytesPerLine, pixelBytes);
    const int64_t data = file.Size() - kHeaderSize;
    if (data * 63 < promised * 2)
        return Fail(why, LangString(texts::ImagesPcxTruncated));
    file.SetReadPosition(kHeaderSize);
    return kPcxDecoded;
}

// What a run has left over carries into the next plane line: runs are not
// cut at plane or line ends.
struct PcxRun {
    unsigned count = 0;
    uint8_t value = 0;
};

// Bit j set where p[j] is a run byte (192 and above), for 64 bytes.
uint64_t RunByteBits(const uint8_t *p)
{
#if defined(__SSE2__)
    const __m128i top = _mm_set1_epi8(char(0xC0));
    uint64_t bits = 0;
    for (int j = 0; j < 4; ++j) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * j));
        const __m128i run = _mm_cmpeq_epi8(_mm_and_si128(x, top), top);
        bits |= uint64_t(uint32_t(_mm_movemask_epi8(run)) & 0xFFFFu) << (16 * j);
    }
    return bits;
#else
    uint64_t bits = 0;
    for (int j = 0; j < 64; ++j)
        bits |= uint64_t(p[j] >= 192) << j;
    return bits;
#endif
}

// Of 64 bytes starting at a code, those that are a run's value rather than a
// code: the byte after each run byte that is itself a code. Within a stretch
// of run bytes they pair up from its start, so the odd or even ones of it are
// values depending on where the stretch starts (the carry trick of finding
// escaped characters after backslashes).
uint64_t RunValueBits(uint64_t runBits)
{
    constexpr uint64_t even = 0x5555555555555555ull;
    const uint64_t follows = runBits << 1;
    const uint64_t oddStarts = runBits & ~even & ~follows;
    const uint64_t evenStretches = oddStarts + runBits;
    const uint64_t invert = evenStretches << 1;
    return (even ^ invert) & follows;
}

// Room a line buffer needs past its n bytes: literals and short runs are
// stored sixteen bytes at a time.
constexpr int kLineSlack = 16;

// Decodes the next n bytes of run-length data into dst (of n + kLineSlack
// bytes), reading the file's buffer in blocks; false when the file ends
// first, with the bytes it did not hold 0. The slack is left 0. A count of 0
// (byte 192) consumes its value and yields nothing.
bool DecodeRunBytes(TBufferedFile &file, PcxRun &run, uint8_t *dst, int n)
{
    int k = 0;
    const auto finish = [&](bool whole) {
        std::memset(dst + k, 0, size_t(n - k + kLineSlack));
        return whole;
    };
    for (;;) {
        if (run.count) {
            const int m = int(std::min(run.count, unsigned(n - k)));
            std::memset(dst + k, run.value, size_t(m));
            k += m;
            run.count -= unsigned(m);
        }
        if (k == n)
            return finish(true);
        // A run byte needs its value beside it in the buffer.
        if (file.UnreadCount() < 2) {
            file.Fill(2);
            if (file.UnreadCount() == 0)
                return finish(false);
        }
        const uint8_t *p = file.UnreadData();
        const int avail = file.UnreadCount();
        if (avail == 1) {
            // The last byte of the file: a run byte has no value after it.
            file.Consume(1);
            if (p[0] >= 192)
                return finish(false);
            dst[k++] = p[0];
            continue;
        }
        int i = 0;
        // Photo-like data mixes literals and runs at random: instead of
        // deciding byte by byte where the next code starts, which makes each
        // read wait for the one before, 64 bytes at a time are sorted into
        // codes and values at once; the literals between two runs are then
        // copied as one block. A run past the line's end goes through run.
        while (k < n && avail - i > 64 + kLineSlack) {
            const uint64_t runBits = RunByteBits(p + i);
            uint64_t runCodes = runBits & ~RunValueBits(runBits);
            int at = 0; // the next code within the block
            while (at < 64 && k < n) {
                const int next = runCodes ? __builtin_ctzll(runCodes) : 64;
                const int literals = std::min(next - at, n - k);
                for (int j = 0; j < literals; j += kLineSlack)
                    std::memcpy(dst + k + j, p + i + at + j, kLineSlack);
                k += literals;
                at += literals;
                // A code right at the line's end belongs to the next line.
                if (k == n || next == 64)
                    break;
                runCodes &= runCodes - 1;
                // The run's value may lie just past the block.
                const unsigned count = p[i + at] & 63u;
                const uint8_t value = p[i + at + 1];
                at += 2;
                if (count > unsigned(n - k)) {
                    run.count = count;
                    run.value = value;
                    break;
                }
                if (count <= unsigned(kLineSlack)) {
                    const uint64_t eight = uint64_t(value) * 0x0101010101010101ull;
                    std::memcpy(dst + k, &eight, sizeof eight);
                    std::memcpy(dst + k + 8, &eight, sizeof eight);
                } else {
                    std::memset(dst + k, value, count);
                }
                k += int(count);
            }
            i += at;
            if (run.count)
                break;
        }
        // The buffer's last bytes, a code at a time; a long run, or one past
        // the line's end, goes through run.
        while (k < n && !run.count && i + 1 < avail) {
            const uint8_t b = p[i];
            const bool isRun = b >= 192;
            const unsigned count = isRun ? (b & 63u) : 1u;
            const uint8_t value = isRun ? p[i + 1] : b;
            i += 1 + int(isRun);
            if (count > 8u || count > unsigned(n - k)) {
                run.count = count;
                run.value = value;
                break;
            }
            const uint64_t eight = uint64_t(value) * 0x0101010101010101ull;
            std::memcpy(dst + k, &eight, sizeof eight);
            k += int(count);
        }
        file.Consume(i);
    }
}

// The trailing 256-colour palette of a version 5 picture of 8 bits, when the
// file holds more than its 769 bytes after the picture's data. Leaves the read
// position unspecified.
bool ReadTrailingPalette(TBufferedFile &file, std::array<TPaletteEntry, 256> &palette)
{
    if (file.Size() - file.Position() <= kTrailingPaletteSize)
        return false;
    // The marker byte sits 769 bytes before the end; when the buffer already
    // holds the end of the file, it is found there without a new read.
    if (file.StreamAtEnd() && file.LastValid() + 1 >= kTrailingPaletteSize + 1)
        file.SetReadPosition(file.LastValid() - kTrailingPaletteSize);
    else
        file.Seek(-(kTrailingPaletteSize + 1));
    if (file.ReadByte() != 12 || file.PastEnd())
        return false;
    for (auto &e : palette) {
        e.red = file.ReadByte();
        e.green = file.ReadByte();
        e.blue = file.ReadByte();
    }
    return !file.PastEnd();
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
    PcxHeader h;
    if (const int code = ReadHeader(file, h, why); code != kPcxDecoded)
        return code;
    try {
        container = std::make_unique<TUniDIB>(h.width, h.height, h.depth, 0);
    } catch (const std::exception &) {
        container.reset();
        return Fail(why, LangString(texts::ImagesPcxNoMemory));
    }
    TUniDIB &dib = *container;
    const int planes = h.planes;
    const int depth = h.depth;

    if ((h.version == 2 || h.version == 4 || h.version == 5) && depth < 8)
        dib.SetColorTable(std::span(h.palette).first(size_t(1) << depth));
    // Pictures of 2 or 3 bits get the 16 colours too; entries beyond the 16 stay black.
    if ((h.version == 0 || h.version == 3) && depth <= 8) {
        if (depth == 1)
            dib.SetColorTable(kMonoPalette);
        else
            dib.SetColorTable(kEgaPalette);
    }

    PcxRun run;
    std::vector<uint8_t> line(size_t(h.bytesPerLine) + kLineSlack);
    const int stride = dib.Stride();
    const int pixelWidth = dib.Width();
    for (int l = 1; l <= h.height; ++l) {
        const int y = h.height - l;
        dib.MoveTo(0, y);
        uint8_t *row = dib.Row(y);
        if (planes != 1 && depth != 24)
            std::memset(row, 0, size_t(stride));
        for (int p = 0; p < planes; ++p) {
            const bool whole = DecodeRunBytes(file, run, line.data(), h.bytesPerLine);
            const int n = h.bytesPerLine;
            switch (h.placement) {
            case Placement::Copy:
                if (planes == 1) {
                    std::memcpy(row, line.data(), size_t(std::min(n, stride)));
                } else {
                    const int fromLast = planes - 1 - p;
                    for (int64_t k = 0, at = fromLast; k < n && at < stride; ++k, at += planes)
                        row[at] = line[size_t(k)];
                }
                break;
            case Placement::TwoBit:
                for (int k = 0; k < n; ++k)
                    PutTwoBitByte(row, k, line[size_t(k)], pixelWidth);
                break;
            case Placement::Planar1:
                for (int k = 0; k < n; ++k)
                    OrPlaneByte(row, k, line[size_t(k)], p, pixelWidth);
                break;
            }
            // What was decoded of the line stays in the picture.
            if (!whole)
                return kPcxReadError;
        }
    }

    if (h.version == 5 && depth == 8) {
        std::array<TPaletteEntry, 256> palette{};
        if (ReadTrailingPalette(file, palette))
            dib.SetColorTable(palette);
    }
    return kPcxDecoded;
}

namespace
{

// Pictures of one 8-bit plane and of three 8-bit planes, decoded straight into
// the picture handed on: a plane line at a time into a small line buffer, then
// into the image's row. Gives the same pixels as the container's DrawTo (with
// index 0 keyed for 8 bits). The 8-bit colours are known only after the data;
// the trailing palette is read first, and in the rare file where it proves
// not to stand (data reaching into it, or the file ending early) the picture
// is decoded again with the colours that do.
int DecodePcxDirect(TBufferedFile &file, int64_t start, const PcxHeader &h, DecodedPicture &out)
{
    const bool indexed = h.planes == 1;
    const int width = h.width;
    const int height = h.height;
    QImage image(width, height, indexed ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return kPcxFailed;

    // Colours as the container gets them: the 16 of old versions, then the
    // trailing palette once the data has been read whole.
    std::array<TPaletteEntry, 256> base{};
    if (h.version == 0 || h.version == 3)
        std::copy(kEgaPalette.begin(), kEgaPalette.end(), base.begin());
    const auto keyed = [](const std::array<TPaletteEntry, 256> &colours) {
        std::array<QRgb, 256> lut;
        for (int i = 0; i < 256; ++i)
            lut[size_t(i)] = qRgba(colours[size_t(i)].red, colours[size_t(i)].green,
                                   colours[size_t(i)].blue, i == 0 ? 0 : 255);
        return lut;
    };
    std::array<TPaletteEntry, 256> trailing = base;
    bool guessTrailing = false;
    if (indexed && h.version == 5) {
        // Where the data ends is not known yet: take the palette if the file
        // ends in one.
        file.Seek(-(kTrailingPaletteSize + 1));
        if (file.ReadByte() == 12 && !file.PastEnd()) {
            for (auto &e : trailing) {
                e.red = file.ReadByte();
                e.green = file.ReadByte();
                e.blue = file.ReadByte();
            }
            guessTrailing = !file.PastEnd();
        }
        if (!guessTrailing)
            trailing = base;
    }

    const int n = h.bytesPerLine;
    // Bytes past a line's own count stay 0, as in the container.
    const size_t lineSize = size_t(std::max(n, width)) + kLineSlack;
    std::vector<uint8_t> lines(lineSize * size_t(h.planes), 0);
    for (bool again = false;; again = true) {
        const std::array<QRgb, 256> lut = keyed(guessTrailing ? trailing : base);
        file.Seek(start + kHeaderSize);
        PcxRun run;
        int code = kPcxDecoded;
        int l = 0;
        for (; l < height && code == kPcxDecoded; ++l) {
            for (int p = 0; p < h.planes; ++p) {
                uint8_t *line = lines.data() + size_t(p) * lineSize;
                if (code != kPcxDecoded)
                    std::memset(line, 0, size_t(n));
                else if (!DecodeRunBytes(file, run, line, n))
                    code = kPcxReadError;
            }
            auto *dst = reinterpret_cast<QRgb *>(image.scanLine(l));
            if (indexed) {
                for (int x = 0; x < width; ++x)
                    dst[x] = lut[lines[size_t(x)]];
            } else {
                const uint8_t *r = lines.data();
                const uint8_t *g = r + lineSize;
                const uint8_t *b = g + lineSize;
                for (int x = 0; x < width; ++x)
                    dst[x] = 0xFF000000u | (uint32_t(r[x]) << 16) | (uint32_t(g[x]) << 8) | b[x];
            }
        }
        // What the file did not hold stays as the container leaves it: index 0.
        for (int y = l; y < height; ++y) {
            auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
            std::fill(dst, dst + width, indexed ? lut[0] : 0xFF000000u);
        }
        bool hasTrailing = false;
        std::array<TPaletteEntry, 256> found{};
        if (code == kPcxDecoded && indexed && h.version == 5)
            hasTrailing = ReadTrailingPalette(file, found);
        if (again || hasTrailing == guessTrailing) {
            out.image = std::move(image);
            out.keying = indexed ? Keying::Alpha : Keying::NearBlack;
            return code;
        }
        guessTrailing = hasTrailing;
        trailing = found;
    }
}

} // namespace

DecodedPicture DecodePcx(QIODevice &in)
{
    std::unique_ptr<TUniDIB> container;
    std::string why;
    int code = kPcxFailed;
    try {
        TBufferedFile file(in);
        const int64_t start = file.Position();
        PcxHeader h;
        code = ReadHeader(file, h, &why);
        if (code == kPcxDecoded && h.bits == 8 && (h.planes == 1 || h.planes == 3) &&
            h.width >= 1 && h.height >= 1 && !in.isSequential()) {
            DecodedPicture out;
            if (DecodePcxDirect(file, start, h, out) == kPcxFailed)
                return DecodedPicture::Refusal(LangString(texts::ImagesPcxNoMemory));
            return out;
        }
        if (code == kPcxDecoded) {
            // The header is still in the buffer, from its first byte on.
            file.SetReadPosition(0);
            code = ReadPcx(file, container, &why);
        }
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
