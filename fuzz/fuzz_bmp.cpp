// libFuzzer target: a BMAP whose file is the input, loaded as the editors load
// it: LoadBmap through the host core, the BMP decoder and BitmapToRaw. A
// refusal is bad input told to the user; a picture must have the size the
// decoder gives.
#include "imaging/bmp.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "script/resourceLookup.h"

#include <host.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace
{

using namespace velkora;

char **Arguments()
{
    static char name[] = "fuzz_bmp";
    static char *argv[] = {name, nullptr};
    return argv;
}

// One application, settings folder, host and script for all runs; the script
// names the picture file that each run rewrites.
struct Environment {
    Environment()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!config.isValid() || !scripts.isValid())
            std::abort();
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        app = std::make_unique<QGuiApplication>(argc, Arguments());
        picture = scripts.filePath("input.bmp");
        const QString path = scripts.filePath("main.wdl");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write("bmap input = <input.bmp>;\r\n");
        file.close();
        host.makeCurrent();
        QString error;
        if (!host.workspace().openScript(path, &error))
            std::abort();
        InitGlobInfos("Velkora", host::Host::callback());
        SetLanguageFilePath("");
    }

    int argc = 1;
    QTemporaryDir config;
    QTemporaryDir scripts;
    QString picture;
    std::unique_ptr<QGuiApplication> app;
    host::Host host;
    ScriptedDialogs dialogs;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Environment env;
    env.dialogs.requests.clear();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(env.picture);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            std::abort();
    }

    // What the decoder accepts, LoadBmap gives at its size; what it refuses
    // is told in one message and gives no pixels.
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    const DecodedPicture picture = DecodeBmp(in);
    const TRawBitmap raw = LoadBmap(Channel(), "input");
    if (picture.Refused()) {
        if (!raw.empty() || env.dialogs.Count("message") != 1)
            std::abort();
    } else if (raw.Width() != picture.image.width() || raw.Height() != picture.image.height() ||
               env.dialogs.Count("message") != 0) {
        std::abort();
    }
    return 0;
}
