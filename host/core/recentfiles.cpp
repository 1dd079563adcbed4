#include "recentfiles.h"

namespace velkora::host
{

RecentFiles::RecentFiles(const QStringList &files)
{
    // Stored lists come from a settings file a person may have edited.
    for (auto it = files.crbegin(); it != files.crend(); ++it)
        add(*it);
}

void RecentFiles::add(const QString &path)
{
    if (path.isEmpty())
        return;
    files_.removeAll(path);
    files_.prepend(path);
    if (files_.size() > kMax)
        files_.resize(kMax);
}

void RecentFiles::remove(const QString &path)
{
    files_.removeAll(path);
}

} // namespace velkora::host
