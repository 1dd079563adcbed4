#pragma once
#include <QStringView>

#include <cstdint>
#include <vector>

namespace velkora::host
{

// Finds the definitions of one kind and name, letter case ignored, without
// comparing against every definition of the index: names are hashed after
// case folding. Entries come back in the order they were added (script
// order); a caller confirms each, since different names may share a hash.
class NameIndex
{
  public:
    void clear();
    // Readies the table for about `expected` entries; drops earlier ones.
    void reset(std::size_t expected);
    bool empty() const { return entries_.empty(); }
    void add(int kind, QStringView name, int file, int element);

    // Calls found(file, element) for each entry of that kind whose name may
    // equal `name`, letter case ignored, in the order added.
    template <typename Found> void forEach(int kind, QStringView name, Found found) const
    {
        if (heads_.empty())
            return;
        const uint64_t key = Key(kind, name);
        for (int32_t i = heads_[key & mask_]; i >= 0; i = entries_[size_t(i)].next)
            if (entries_[size_t(i)].key == key)
                found(entries_[size_t(i)].file, entries_[size_t(i)].element);
    }

    // Equal for names that QString::compare finds equal without regard to case.
    static uint64_t Key(int kind, QStringView name);

  private:
    struct Entry {
        uint64_t key;
        int32_t file;
        int32_t element;
        int32_t next;
    };
    std::vector<Entry> entries_;
    std::vector<int32_t> heads_; // first entry of each bucket, -1 for none
    std::vector<int32_t> tails_; // last entry of each bucket, so order is kept
    uint64_t mask_ = 0;
};

} // namespace velkora::host
