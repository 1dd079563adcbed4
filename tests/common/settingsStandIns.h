#pragma once
// A symlink to a character device, as "ln -s /dev/null" switches a file off.
// As root the link points at a null device made in the test's own folder, so
// a regression that renames over the link's target replaces that node and never
// the system's /dev/null.
#include <QDir>
#include <QFile>
#include <QString>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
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

// What can stand where a settings file belongs and must be left as it is:
// each makes its stand-in at the path it is given. `missingTarget` is a path
// where nothing is, for the dangling link.
struct SettingsStandIn {
    const char *what;
    std::function<void(const QString &)> make;
};

inline std::vector<SettingsStandIn> NonRegularStandIns(const QString &scratchFolder,
                                                       const QString &missingTarget)
{
    return {
        {"a link to a device",
         [=](const QString &p) { ASSERT_TRUE(LinkToADevice(p, scratchFolder)); }},
        {"a FIFO",
         [](const QString &p) { ASSERT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0); }},
        {"a folder", [](const QString &p) { ASSERT_TRUE(QDir().mkpath(p)); }},
        {"a link to nothing", [=](const QString &p) { ASSERT_TRUE(QFile::link(missingTarget, p)); }},
    };
}
