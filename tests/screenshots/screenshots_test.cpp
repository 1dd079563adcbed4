// Each editor in each shipped language at pixel ratio 1 and 2, light and dark,
// with an object of the demo project read into it, and the Options dialog;
// saved as PNG into the build folder so that anyone can look at how the
// windows come out.
#include "windows/editorWindow.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "platform/language.h"
#include "pluginOnHost.h"
#include "shell/optionsDialog.h"

#include <host.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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

// One editor kind to photograph; kindName goes into the file name and the failure messages.
struct Shot {
    ObjectKind kind;
    const char *kindName;
    const char *object; // from the demo project
};

// The object names must exist in the demo project under the matching kind, or the chooser lookup
// in Editor finds nothing.
const Shot kShots[] = {{ObjectKind::Text, "text", "help_text"},
                       {ObjectKind::Panel, "panel", "main_panel"},
                       {ObjectKind::View, "view", "camera"}};
// These serve as the stems of the .ini files and as parts of the PNG names. The editor test
// compares exactly two languages, with an array and a loop bound of 2, so a third entry needs
// changes there, while the options test follows this array by itself.
const char *const kLanguages[] = {"english", "deutsch"};

// The two constructor colours are for buttons and window background, and Qt derives the remaining
// roles from them. Setting a role without a group writes all groups, so the Disabled colours have
// to come last or they would be overwritten.
QPalette DarkPalette()
{
    QPalette pal(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35));
    pal.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    pal.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    pal.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    pal.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    pal.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    pal.setColor(QPalette::HighlightedText, QColor(Qt::white));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    return pal;
}

// Paints the widget into an image with ratio times its width and height: a 400 by 300 window at
// ratio 2 gives 800 by 600 pixels.
QImage Render(QWidget &w, int ratio)
{
    QImage image(w.size() * ratio, QImage::Format_ARGB32);
    // With the ratio set before rendering, the painter works in the widget's logical units and
    // fills the whole image. Without it the window would cover just the top left quarter at ratio
    // 2.
    image.setDevicePixelRatio(ratio);
    // A new QImage has undefined pixels, and the images are compared later, so they are cleared
    // first.
    image.fill(Qt::transparent);
    w.render(&image);
    return image;
}

class Screenshots : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir_ = QString::fromUtf8(VELKORA_SCREENSHOT_DIR);
        ASSERT_TRUE(QDir().mkpath(dir_));
    }
    // The palette and the language path are global to the process and would carry over into the
    // next test. DoneGlobInfos also runs here after Editor has already called it, and in the
    // options test without a plugin start, so it must tolerate both.
    void TearDown() override
    {
        QApplication::setPalette(light_);
        DoneGlobInfos();
        SetLanguageFilePath("");
        EXPECT_EQ(dialogs_.Count("error"), 0);
    }

    // The editor of `shot`'s kind with its demo object read through the
    // chooser, the preview on where it needs no OpenGL, and in the Panel
    // editor the first element selected, so that its outline shows.
    QImage Editor(const Shot &shot, const char *language, int ratio)
    {
        test::StartPluginOnHost(host_, QStringLiteral(VELKORA_SOURCE_DIR "/examples/demo/main.wdl"));
        // No separator is added, so LibraryDir() has to end with one. The language is chosen
        // before the window is constructed.
        SetLanguageFilePath(LibraryDir() + language + ".ini");
        auto w = std::make_unique<TfrmEditor>();
        w->Kind = shot.kind;
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        const int index = w->ComboBox1->findText(QString::fromLatin1(shot.object));
        // An ASSERT cannot be used in a function that returns a value, so a missing object is
        // reported and the steps below still run with index -1.
        EXPECT_GE(index, 0) << shot.object;
        w->ComboBox1->setCurrentIndex(index);
        // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the signal
        // is sent by hand; the ReadEntry check confirms that the object was read.
        emit w->ComboBox1->activated(index);
        EXPECT_EQ(w->Controller().ReadEntry, shot.object);
        if (shot.kind != ObjectKind::View)
            w->CheckBox1->setChecked(true);
        if (shot.kind == ObjectKind::Panel) {
            // Entry 0 is the panel itself, so 1 is its first element. The change handler is called
            // directly to show it.
            w->ComboBoxEx1->setCurrentIndex(1);
            w->ComboBoxEx1Change();
        }
        // The image owns its pixels and outlives the window, which is destroyed before the
        // plugin's globals are released.
        QImage image = Render(*w, ratio);
        w.reset();
        DoneGlobInfos();
        return image;
    }

    // For "text_english" at ratio 2 in dark mode the file is text_english_x2_dark.png under dir_;
    // light images have no suffix. A failed save is reported here, so callers may ignore the
    // result.
    bool Save(const QImage &image, const QString &name, int ratio, bool dark)
    {
        const QString file = QStringLiteral("%1/%2_x%3%4.png")
                                 .arg(dir_, name)
                                 .arg(ratio)
                                 .arg(dark ? QStringLiteral("_dark") : QString());
        const bool saved = image.save(file);
        EXPECT_TRUE(saved) << file.toStdString();
        return saved;
    }

    QString dir_;
    // Read while the fixture is constructed, before a test body changes the palette, so this is
    // what TearDown can restore.
    QPalette light_ = QApplication::palette();
    host::Host host_;
    ScriptedDialogs dialogs_;
};

TEST_F(Screenshots, EachEditorWithADemoObjectInEachLanguageAtOneAndTwoTimes)
{
    // Two palettes, three editors, two ratios and two languages give 24 images.
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? DarkPalette() : light_);
        for (const Shot &shot : kShots) {
            for (const int ratio : {1, 2}) {
                // The pair shares object, palette and ratio, so the language is the one setting
                // that differs between them.
                QImage byLanguage[2];
                for (int l = 0; l < 2; ++l) {
                    SCOPED_TRACE(std::string(shot.kindName) + " " + kLanguages[l] + " x" +
                                 std::to_string(ratio) + (dark ? " dark" : ""));
                    byLanguage[l] = Editor(shot, kLanguages[l], ratio);
                    Save(byLanguage[l],
                         QStringLiteral("%1_%2").arg(QString::fromLatin1(shot.kindName),
                                                     QString::fromLatin1(kLanguages[l])),
                         ratio, dark);
                }
                // The window's own words change with the language.
                EXPECT_NE(byLanguage[0], byLanguage[1]) << shot.kindName << " x" << ratio;
            }
        }
    }
}

TEST_F(Screenshots, TheOptionsDialogInEachLanguage)
{
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? DarkPalette() : light_);
        for (const char *language : kLanguages) {
            SetLanguageFilePath(LibraryDir() + language + ".ini");
            for (const int ratio : {1, 2}) {
                // A fresh dialog for each ratio, built after palette and language are set, so it
                // starts with both in place.
                auto *dialog = new TfrmOptionen;
                dialog->show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
                Save(Render(*dialog, ratio),
                     QStringLiteral("options_%1").arg(QString::fromLatin1(language)), ratio, dark);
                delete dialog;
            }
        }
    }
}

} // namespace
} // namespace velkora
