#pragma once
// A symlink to a character device, as "ln -s /dev/null" switches a file off.
// As root the link points at a null device made in the test's own folder, so
// a regression that renames over the link's target replaces that node and never
// the system's /dev/null.
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

inline bool LinkToADevice(const QString &link, const QString &scratchFolder)
{
    QString device = QStringLiteral("/dev/null");
    if (::geteuid() == 0) {
        device = scratchFolder + QStringLiteral("/null-device");
        if (!QFile::exists(device) &&
            ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            return false;
    }
    return QFile::link(device, link);
}
