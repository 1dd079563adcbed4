#pragma once
#include "codesense.h"
#include "host.h"

#include <gst/plugin.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velkora::host::test
{

struct Reply {
    uint16_t type = GST_VT_EMPTY;
    QString text;
    bool truth = false;
};

// Calls the host through the C callback, exactly as a plug-in does.
inline Reply Call(const QString &category, const QString &command, GstVariant *extra = nullptr,
                  bool nullCommand = false)
{
    GstWideChar *cat = ToWide(category);
    GstWideChar *cmd = nullCommand ? nullptr : ToWide(command);
    GstVariant reply;
    gst_variant_init(&reply);
    Host::callback()(&reply, cat, cmd, extra);
    Reply r;
    r.type = reply.type;
    if (reply.type == GST_VT_BSTR)
        r.text = FromWide(reply.value.str);
    if (reply.type == GST_VT_BOOL)
        r.truth = reply.value.boolean == GST_TRUE;
    gst_variant_clear(&reply);
    gst_wstr_free(cat);
    gst_wstr_free(cmd);
    return r;
}

// Writes a file (bytes as given) below the folder and returns its path.
inline QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(dir.path()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace velkora::host::test
