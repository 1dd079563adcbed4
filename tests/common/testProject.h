#pragma once
// A temporary project folder beside a host core, with a channel to that host,
// for the tests that read the project's scripts and files through the host.
#include "platform/hostChannel.h"
#include "platform/codePage.h"

#include <host.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace velkora::test
{

class ProjectTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = FromQString(dir.path());
        host.makeCurrent();
        channel.Callback = host::Host::callback();
    }
    QString Path(const std::string &relative) const
    {
        return dir.path() + "/" + ToQString(relative);
    }
    // Writes a file below the temporary folder; `open` also opens it in the
    // host, which makes it the active script.
    std::string Write(const std::string &relative, const std::string &content, bool open = false)
    {
        const QString path = Path(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content.data(), qint64(content.size()));
        f.close();
        if (open) {
            QString error;
            EXPECT_TRUE(host.workspace().openScript(path, &error)) << error.toStdString();
        }
        return FromQString(path);
    }

    QTemporaryDir dir;
    std::string root;
    host::Host host;
    TGSTCommon channel{"Velkora"};
};

} // namespace velkora::test
