// Writes one settings value many times, as a second process beside a test:
//   settings_writer plugin|host <file> <name> <count>
// Before each write it checks that the value "Seed", which no writer touches,
// is still there; it exits 1 at the first time it is not, 0 when all went well.
#include "hoststore.h"
#include "platform/settingsFile.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5)
        return 2;
    const std::string mode = argv[1], path = argv[2], name = argv[3];
    const int count = std::atoi(argv[4]);
    try {
        if (mode == "plugin") {
            velkora::SettingsFile file(path, velkora::SettingsFile::DefaultKey);
            for (int i = 1; i <= count; ++i) {
                if (file.ReadString("Seed") != "kept") {
                    std::fprintf(stderr, "%s: Seed vanished before write %d\n", name.c_str(), i);
                    return 1;
                }
                file.WriteInteger(name, i);
            }
        } else {
            velkora::host::HostStore store(QString::fromStdString(path));
            const QString key = QStringLiteral("session/") + QString::fromStdString(name);
            for (int i = 1; i <= count; ++i) {
                if (store.value(QStringLiteral("builder/seed")).toString() != "kept") {
                    std::fprintf(stderr, "%s: seed vanished before write %d\n", name.c_str(), i);
                    return 1;
                }
                QString error;
                if (!store.setValue(key, i, &error)) {
                    std::fprintf(stderr, "%s\n", qPrintable(error));
                    return 1;
                }
            }
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
