#pragma once
// While one lives, every picture file is decoded once: a second object that
// names the same file gets the same pixels. Composing a whole screen reads
// many objects that share their bitmaps and fonts.
#include "model/rawBitmap.h"

#include <map>
#include <optional>
#include <string>

namespace velkora
{

class PictureShare
{
  public:
    PictureShare();
    ~PictureShare();
    PictureShare(const PictureShare &) = delete;
    PictureShare &operator=(const PictureShare &) = delete;

    // The innermost one alive, or null.
    static PictureShare *Active();

    std::optional<TRawBitmap> Find(const std::string &path) const;
    // Only pictures that were decoded are kept: a file that failed is tried
    // (and told) again.
    void Keep(const std::string &path, const TRawBitmap &picture);
    std::size_t Count() const { return pictures_.size(); }

  private:
    PictureShare *previous_;
    std::map<std::string, TRawBitmap> pictures_;
};

} // namespace velkora
