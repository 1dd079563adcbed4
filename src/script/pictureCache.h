#pragma once
// Decoded picture files kept for a run that draws many objects (a gallery),
// so a BMAP that twenty panels use is decoded once and its pixels shared.
// Only while a PictureCacheScope lives: the editors read files anew each
// time, as a user who changes a picture expects. A file counts as the same
// while its size and modification time are.
#include "model/rawBitmap.h"

#include <cstddef>
#include <optional>
#include <string>

namespace velkora
{

class PictureCacheScope
{
  public:
    // At most `maxBytes` of pixels are kept; past that the oldest go.
    explicit PictureCacheScope(std::size_t maxBytes = std::size_t(64) << 20);
    ~PictureCacheScope();
    PictureCacheScope(const PictureCacheScope &) = delete;
    PictureCacheScope &operator=(const PictureCacheScope &) = delete;
};

// The picture decoded from the file at `path`, if kept and the file is as
// it was then.
std::optional<TRawBitmap> CachedPicture(const std::string &path);
// Keeps a picture decoded from `path` (nothing without a scope).
void KeepPicture(const std::string &path, const TRawBitmap &picture);

} // namespace velkora
