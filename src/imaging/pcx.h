#pragma once
// A bounded read cursor, the buffered forward reader over a file, and the PCX
// decoder that fills a TUniDIB.
#include "imaging/decodedBitmap.h"
#include "imaging/imageDecoder.h"

#include <QIODevice>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace velkora
{

// Reads little-endian values from a byte block and never past its end: a read
// beyond it gives zeros and clears Ok().
class ByteCursor
{
  public:
    ByteCursor(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    size_t Size() const { return size_; }
    size_t Offset() const { return pos_; }
    size_t Remaining() const { return size_ - pos_; }
    bool Ok() const { return ok_; }
    void SeekTo(size_t offset);
    void Skip(size_t n);
    uint8_t U8();
    uint16_t U16();
    // Copies n bytes to dst, or zeros and false when fewer remain.
    bool Read(uint8_t *dst, size_t n);

  private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

class TBufferedFile
{
  public:
    static constexpr int32_t kCapacity = 65536;

    // Opens the file (a Windows-1252 name, found through ResolvePath) for reading;
    // throws std::runtime_error when it cannot.
    explicit TBufferedFile(const std::string &fileName);
    // Reads from a device already open for reading (a memory buffer in tests).
    explicit TBufferedFile(std::unique_ptr<QIODevice> stream);
    // Reads from a device the caller owns and keeps open while this lives.
    explicit TBufferedFile(QIODevice &stream);
    ~TBufferedFile();
    TBufferedFile(const TBufferedFile &) = delete;
    TBufferedFile &operator=(const TBufferedFile &) = delete;

    void Fill(int32_t n);
    // An offset of 0 or less counts from the end of the file, a positive one from
    // its start.
    void Seek(int64_t offset);
    // At the end of the file: 0, and PastEnd() becomes true.
    uint8_t ReadByte()
    {
        if (readPos_ > lastValid_) {
            Fill(capacity_);
            if (readPos_ > lastValid_) {
                pastEnd_ = true;
                return 0;
            }
        }
        return buffer_[size_t(readPos_++)];
    }
    bool PastEnd() const { return pastEnd_; }
    // File offset of the next unread byte.
    int64_t Position() const;
    int64_t Size() const;

    // The unread bytes in the buffer.
    ByteCursor Unread() const;
    // Moves the read position within the buffered bytes (clamped to them).
    void SetReadPosition(int32_t index);
    int32_t ReadPosition() const { return readPos_; }
    // The unread buffered bytes, for reading them in blocks; Consume(n) moves
    // past n of them.
    const uint8_t *UnreadData() const { return buffer_.get() + readPos_; }
    int32_t UnreadCount() const { return lastValid_ - readPos_ + 1 > 0 ? lastValid_ - readPos_ + 1 : 0; }
    void Consume(int32_t n) { SetReadPosition(readPos_ + n); }
    int32_t LastValid() const { return lastValid_; }
    bool StreamAtEnd() const;

  private:
    void Allocate();

    int32_t readPos_ = 0;
    int32_t capacity_ = kCapacity;
    int32_t lastValid_ = -1;
    bool pastEnd_ = false;
    std::unique_ptr<QIODevice> owned_;
    QIODevice *stream_ = nullptr;
    std::unique_ptr<uint8_t[]> buffer_;
};

// Result codes of ReadPcx.
enum PcxResult : int {
    kPcxDecoded = 0,
    kPcxFailed = 1,     // no container: refused or out of memory
    kPcxCannotOpen = 2, // the reader could not be made (open or buffer failed); no container
    kPcxReadError = 3,  // the file ended early; the container keeps what was decoded
    kPcxNotPcx = 5,     // first byte not 10; no container
};

// Frees what `container` holds and, unless the result is 1, 2 or 5, leaves a new
// container in it. Shows no message; for code 1, `why` (when given) receives the
// reason in Windows-1252.
int ReadPcx(const std::string &fileName, std::unique_ptr<TUniDIB> &container,
            std::string *why = nullptr);
int ReadPcx(TBufferedFile &file, std::unique_ptr<TUniDIB> &container, std::string *why = nullptr);

// The picture as far as it was decoded (a file that ends early keeps what was
// read); pictures of one 8-bit plane are keyed by colour index 0.
DecodedPicture DecodePcx(QIODevice &in);
const ImageDecoder &PcxDecoder();

} // namespace velkora
