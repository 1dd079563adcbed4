#include "nameindex.h"

#include <QChar>

namespace velkora::host
{

void NameIndex::clear()
{
    entries_.clear();
    heads_.clear();
    tails_.clear();
    mask_ = 0;
}

void NameIndex::reset(std::size_t expected)
{
    clear();
    std::size_t buckets = 16;
    while (buckets < expected * 2)
        buckets *= 2;
    heads_.assign(buckets, -1);
    tails_.assign(buckets, -1);
    mask_ = buckets - 1;
    entries_.reserve(expected);
}

void NameIndex::add(int kind, QStringView name, int file, int element)
{
    // More entries than expected make longer chains, never wrong answers.
    if (heads_.empty())
        reset(16);
    const uint64_t key = Key(kind, name);
    entries_.push_back({key, file, element, -1});
    const int32_t at = int32_t(entries_.size() - 1);
    int32_t &tail = tails_[key & mask_];
    (tail < 0 ? heads_[key & mask_] : entries_[size_t(tail)].next) = at;
    tail = at;
}

uint64_t NameIndex::Key(int kind, QStringView name)
{
    // FNV-1a over the kind and the case-folded code points, finished with a
    // mix so the low bits that pick a bucket depend on every character.
    uint64_t h = 0xcbf29ce484222325ull ^ uint64_t(kind);
    h *= 0x100000001b3ull;
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = name[i].unicode();
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z')
                c += 'a' - 'A';
        } else {
            if (QChar::isHighSurrogate(c) && i + 1 < n && name[i + 1].isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), name[++i].unicode());
            c = QChar::toCaseFolded(c);
        }
        h = (h ^ c) * 0x100000001b3ull;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

} // namespace velkora::host
