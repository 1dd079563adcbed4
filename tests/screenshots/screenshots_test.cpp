// Each editor in each shipped language at pixel ratio 1 and 2, saved as PNG
// into the build folder so that anyone can look at how the windows come out.
#include "editor/textEdit.h"
#include "platform/dialogs.h"
#include "platform/globInfos.h"
#include "platform/language.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velkora
{
namespace
{

struct Shot {
    ObjectKind kind;
    const char *kindName;
};

const Shot kShots[] = {
    {ObjectKind::Text, "text"}, {ObjectKind::Panel, "panel"}, {ObjectKind::View, "view"}};
const char *const kLanguages[] = {"english", "deutsch"};

QPalette DarkPalette()
{
    QPalette pal(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35));
    pal.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    pal.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    pal.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    pal.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    pal.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    pal.setColor(QPalette::HighlightedText, QColor(Qt::white));
    return pal;
}

QImage Picture(ObjectKind kind, const char *language, int ratio)
{
    SetLanguageFilePath(LibraryDir() + language + ".ini");
    auto w = std::make_unique<TfrmEditor>();
    w->Kind = kind;
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QImage image(w->size() * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    w->render(&image);
    return image;
}

TEST(Screenshots, EachEditorInEachLanguageAtOneAndTwoTimes)
{
    ScriptedDialogs dialogs;
    const QString dir = QString::fromUtf8(VELKORA_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(dir));
    const QPalette light = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? DarkPalette() : light);
        for (const Shot &shot : kShots) {
            for (const int ratio : {1, 2}) {
                QImage byLanguage[2];
                for (int l = 0; l < 2; ++l) {
                    SCOPED_TRACE(std::string(shot.kindName) + " " + kLanguages[l] + " x" +
                                 std::to_string(ratio));
                    byLanguage[l] = Picture(shot.kind, kLanguages[l], ratio);
                    const QString file = QStringLiteral("%1/%2_%3_x%4%5.png")
                                             .arg(dir, QString::fromLatin1(shot.kindName),
                                                  QString::fromLatin1(kLanguages[l]))
                                             .arg(ratio)
                                             .arg(dark ? QStringLiteral("_dark") : QString());
                    EXPECT_TRUE(byLanguage[l].save(file)) << file.toStdString();
                }
                // The window's own words change with the language.
                EXPECT_NE(byLanguage[0], byLanguage[1]) << shot.kindName << " x" << ratio;
            }
        }
    }
    QApplication::setPalette(light);
    SetLanguageFilePath("");
    EXPECT_EQ(dialogs.Count("error"), 0);
}

} // namespace
} // namespace velkora
