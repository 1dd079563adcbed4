/*
 * Keeps decoded pictures in one process-wide list, guarded by a mutex and used only while at least
 * one PictureCacheScope is alive. CachedPicture compares a file's present size and time with those
 * KeepPicture noted, and drops the entry if they differ. A hit moves to the front, so eviction
 * from the back removes the least recently used picture.
 */
#include "script/pictureCache.h"

#include "platform/codePage.h"

#include <QDateTime>
#include <QFileInfo>

#include <list>
#include <mutex>

namespace velkora
{

namespace
{

struct Kept {
    std::string path;
    qint64 size = 0;
    qint64 modified = 0;
    TRawBitmap picture;
    std::size_t bytes() const
    {
        // Counts four bytes per pixel: a 1024 x 1024 picture takes 4 MiB, so 16 of them fill a
        // limit of 64 MiB.
        return std::size_t(picture.Width()) * std::size_t(picture.Height()) * 4;
    }
};

struct Cache {
    std::mutex lock;
    int scopes = 0;
    std::size_t maxBytes = 0;
    std::size_t bytes = 0;
    std::list<Kept> kept; // newest first
};

Cache &TheCache()
{
    static Cache cache;
    return cache;
}

bool Stamp(const std::string &path, qint64 &size, qint64 &modified)
{
    const QFileInfo info(ToQString(path));
    if (!info.isFile())
        return false;
    size = info.size();
    modified = info.lastModified().toMSecsSinceEpoch();
    return true;
}

} // namespace

PictureCacheScope::PictureCacheScope(std::size_t maxBytes)
{
    Cache &c = TheCache();
    const std::lock_guard guard(c.lock);
    ++c.scopes;
    // The limit is shared, so the scope opened last sets it for the outer ones too.
    c.maxBytes = maxBytes;
}

PictureCacheScope::~PictureCacheScope()
{
    Cache &c = TheCache();
    const std::lock_guard guard(c.lock);
    if (--c.scopes == 0) {
        c.kept.clear();
        c.bytes = 0;
    }
}

std::optional<TRawBitmap> CachedPicture(const std::string &path)
{
    Cache &c = TheCache();
    const std::lock_guard guard(c.lock);
    if (c.scopes == 0)
        return std::nullopt;
    qint64 size = 0, modified = 0;
    if (!Stamp(path, size, modified))
        return std::nullopt;
    for (auto it = c.kept.begin(); it != c.kept.end(); ++it) {
        if (it->path != path)
            continue;
        if (it->size != size || it->modified != modified) {
            // Subtracted before the erase, which ends the life of the entry that `it` points to.
            c.bytes -= it->bytes();
            c.kept.erase(it);
            return std::nullopt;
        }
        c.kept.splice(c.kept.begin(), c.kept, it);
        return c.kept.front().picture;
    }
    return std::nullopt;
}

void KeepPicture(const std::string &path, const TRawBitmap &picture)
{
    Cache &c = TheCache();
    const std::lock_guard guard(c.lock);
    Kept k{path, 0, 0, picture};
    // Turning away a picture larger than the whole limit means the loop below stops before it
    // reaches the new entry.
    if (c.scopes == 0 || picture.empty() || k.bytes() > c.maxBytes ||
        !Stamp(path, k.size, k.modified))
        return;
    c.bytes += k.bytes();
    c.kept.push_front(std::move(k));
    while (c.bytes > c.maxBytes) {
        c.bytes -= c.kept.back().bytes();
        c.kept.pop_back();
    }
}

} // namespace velkora
