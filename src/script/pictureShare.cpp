/*
 * Links the living PictureShare objects through one pointer: each saves the former active one and
 * restores it when destroyed, so they must end in reverse order of creation.
 */
#include "script/pictureShare.h"

namespace velkora
{

namespace
{
PictureShare *active = nullptr;
}

PictureShare::PictureShare() : previous_(active)
{
    active = this;
}

PictureShare::~PictureShare()
{
    active = previous_;
}

PictureShare *PictureShare::Active()
{
    return active;
}

std::optional<TRawBitmap> PictureShare::Find(const std::string &path) const
{
    const auto found = pictures_.find(path);
    if (found == pictures_.end())
        return std::nullopt;
    return found->second;
}

void PictureShare::Keep(const std::string &path, const TRawBitmap &picture)
{
    if (!picture.empty())
        pictures_[path] = picture;
}

} // namespace velkora
