/*
 * Checks from the headers alone that a library file is as long as its contents claim. It reads the
 * ELF header, settles word size and byte order, then loads the program header table and compares
 * the end of each load segment with the file size. Each step reads only what the checks before it
 * have shown to be there, so their order must stay.
 */
#include "elfcheck.h"

#include <QFile>

#include <cstdint>
#include <cstring>

namespace velkora::host
{
namespace
{

constexpr int kElfHeader64 = 64;
constexpr uint32_t kLoadSegment = 1;  // PT_LOAD
constexpr uint16_t kSharedObject = 3; // ET_DYN

// Reads little- or big-endian fields of the bytes that were read, never past them.
class Fields
{
  public:
    Fields(const QByteArray &bytes, bool bigEndian) : bytes_(bytes), big_(bigEndian) {}
    // Does not test the range itself: callers make sure that offset + size lies within the bytes.
    uint64_t get(qint64 offset, int size) const
    {
        uint64_t v = 0;
        for (int i = 0; i < size; ++i) {
            // Takes the most significant byte first in either order. The little-endian bytes 03 00
            // are read as 00, then 03, and give 3.
            const uint64_t b = uint8_t(bytes_[qsizetype(offset + (big_ ? i : size - 1 - i))]);
            v = (v << 8) | b;
        }
        return v;
    }

  private:
    // Only a reference, so the byte array must outlive its reader.
    const QByteArray &bytes_;
    bool big_;
};

} // namespace

QString CheckSharedLibraryFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read: %1").arg(file.errorString());
    const qint64 fileSize = file.size();
    const QByteArray header = file.read(kElfHeader64);
    // Sixteen bytes are needed before header[4] and header[5] can be read. The magic is written as
    // two literals because in one the E would be taken as another hex digit of \x7f.
    if (header.size() < 16 || std::memcmp(header.constData(),
                                          "\x7f"
                                          "ELF",
                                          4) != 0)
        return QStringLiteral("it is not an ELF library");
    const bool wide = header[4] == 2;
    if (header[4] != 1 && !wide)
        return QStringLiteral("it is not an ELF library (unknown class %1)").arg(int(header[4]));
    if (header[5] != 1 && header[5] != 2)
        return QStringLiteral("it is not an ELF library (unknown byte order)");
    const Fields h(header, header[5] == 2);
    // A 32-bit header is 52 bytes, so a 32-bit file may pass even when fewer than 64 bytes could
    // be read.
    const int headerSize = wide ? 64 : 52;
    if (header.size() < headerSize)
        return QStringLiteral("it is cut short: %1 bytes, not even a whole ELF header")
            .arg(fileSize);
    if (h.get(16, 2) != kSharedObject)
        return QStringLiteral("it is not a shared library");
    const uint64_t phoff = wide ? h.get(32, 8) : h.get(28, 4);
    const uint64_t phentsize = h.get(wide ? 54 : 42, 2);
    const uint64_t phnum = h.get(wide ? 56 : 44, 2);
    // Large enough for the fields read in the loop, which end at byte 40 of a 64-bit entry and
    // byte 20 of a 32-bit one. Longer entries are fine, as the loop steps by phentsize.
    const uint64_t minimumEntry = wide ? 56 : 32;
    if (phnum == 0 || phentsize < minimumEntry)
        return QStringLiteral("it is not a loadable ELF library (no program headers)");
    // At most 65535 entries of at most 65535 bytes: the product cannot overflow.
    const uint64_t tableSize = phnum * phentsize;
    // Compares by subtraction because phoff + tableSize could wrap round for a huge phoff. In a
    // file of 1000 bytes with phoff 900, a table of 112 bytes is refused, as only 100 remain.
    if (phoff > uint64_t(fileSize) || tableSize > uint64_t(fileSize) - phoff)
        return QStringLiteral("it is cut short: its program headers end at byte %1, the file "
                              "has %2 bytes")
            .arg(phoff + tableSize)
            .arg(fileSize);
    if (!file.seek(qint64(phoff)))
        return QStringLiteral("it cannot be read: %1").arg(file.errorString());
    const QByteArray table = file.read(qint64(tableSize));
    if (uint64_t(table.size()) != tableSize)
        return QStringLiteral("it cannot be read: %1").arg(file.errorString());
    const Fields t(table, header[5] == 2);
    for (uint64_t i = 0; i < phnum; ++i) {
        const qint64 at = qint64(i * phentsize);
        if (t.get(at, 4) != kLoadSegment)
            continue;
        const uint64_t offset = wide ? t.get(at + 8, 8) : t.get(at + 4, 4);
        // This is the segment's size in the file. Its size in memory may be larger for zero-filled
        // data and says nothing about a file cut short.
        const uint64_t size = wide ? t.get(at + 32, 8) : t.get(at + 16, 4);
        if (offset > uint64_t(fileSize) || size > uint64_t(fileSize) - offset)
            return QStringLiteral("it is cut short: a load segment ends at byte %1, the file "
                                  "has %2 bytes")
                .arg(offset + size)
                .arg(fileSize);
    }
    return {};
}

} // namespace velkora::host
