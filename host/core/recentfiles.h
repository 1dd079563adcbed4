#pragma once
#include <QStringList>

namespace velkora::host
{

// The files opened last, newest first, each once, at most kMax.
class RecentFiles
{
  public:
    static constexpr qsizetype kMax = 10;

    explicit RecentFiles(const QStringList &files = {});

    void add(const QString &path);
    void remove(const QString &path);
    void clear() { files_.clear(); }
    const QStringList &files() const { return files_; }

  private:
    QStringList files_;
};

} // namespace velkora::host
