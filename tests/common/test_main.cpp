#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests never touch the user's settings: every run gets a config folder of its own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    // The process's numeric locale is "C" unless the test is registered to run
    // under another one as well (velkora_add_test's COMMA_LOCALE).
    const QByteArray numeric = qgetenv("VELKORA_TEST_LC_NUMERIC");
    if (!std::setlocale(LC_NUMERIC, numeric.isEmpty() ? "C" : numeric.constData())) {
        std::fprintf(stderr, "The numeric locale \"%s\" is not available.\n", numeric.constData());
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
