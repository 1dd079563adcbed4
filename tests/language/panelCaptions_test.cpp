// Picking a panel reads the language file at most once, however many element
// captions it makes, and the captions made in one pass are the ones each
// element has on its own.
#include "editor/panelElements.h"
#include "windows/editorWindow.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "platform/language.h"
#include "platform/profileReader.h"
#include "pluginOnHost.h"

#include <host.h>

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velkora
{
namespace
{

// Writes a script with a panel of 120 elements and a nearly empty one, starts the plugin on it and
// switches the editor's chooser between the two. The count of language file loads is taken before
// and after the switches. The captions made in one call are then compared with those made element
// by element and with the rows of the editor's element list. The list holds the panel picked last,
// so the big one has to come last in the loop.
TEST(PanelCaptions, APanelOfManyElementsReadsTheLanguageFileOnceAndCaptionsEach)
{
    QTemporaryDir dir;
    QImage knob(4, 4, QImage::Format_RGB32);
    knob.fill(Qt::gray);
    ASSERT_TRUE(knob.save(dir.filePath("knob.bmp"), "BMP"));
    std::string script = "BMAP knob = <knob.bmp>;\r\nPANEL big\r\n{\r\n";
    constexpr int kElements = 120;
    for (int i = 0; i < kElements; ++i) {
        // Pairs of sliders share a place, every fifth button has a name.
        const int place = i % 6 == 4 ? i - 3 : i;
        // In each run of six elements the fifth takes the place of the second, and both are
        // sliders: i = 4 gives place 1, so elements 1 and 4 both stand at 1, 7.
        const std::string at = std::to_string(place) + ", 7";
        if (i % 3 == 0)
            script += "\tbutton = " + at + ", NULL, NULL, NULL, NULL, NULL, NULL" +
                      (i % 5 == 0 ? ", knob" + std::to_string(i) : std::string()) + ";\r\n";
        else if (i % 3 == 1)
            script += "\thslider = " + at + ", 100, knob, 0, 100, level;\r\n";
        else
            script += "\tdigits = " + at + ", 3, NULL, 1, level;\r\n";
    }
    script += "}\r\nPANEL small { pos_x = 1; }\r\n";
    QFile f(dir.filePath("main.wdl"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(script.data(), qint64(script.size()));
    f.close();

    host::Host host;
    ASSERT_NO_FATAL_FAILURE(test::StartPluginOnHost(host, dir.filePath("main.wdl")));
    SetLanguageFilePath(LibraryDir() + "english.ini");
    ScriptedDialogs dialogs;
    auto w = std::make_unique<TfrmEditor>();
    w->Kind = ObjectKind::Panel;
    w->show();
    QComboBox *chooser = w->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    ASSERT_NE(chooser, nullptr);
    // Taken after show(), so a load made while the window opens is not counted.
    const std::size_t loadsBefore = ProfileFileLoads();
    for (const char *panel : {"big", "small", "big"}) {
        const int index = chooser->findText(QString::fromLatin1(panel));
        ASSERT_GE(index, 0);
        chooser->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so
        // the signal is sent by hand.
        emit chooser->activated(index);
    }
    EXPECT_LE(ProfileFileLoads(), loadsBefore + 1);

    const std::vector<TPanelSubElement> &elements = w->Controller().Document.State.Model.Elements;
    ASSERT_EQ(elements.size(), std::size_t(kElements));
    // Row 0 is not an element, so element i stands in row i + 1.
    ASSERT_EQ(w->ComboBoxEx1->count(), kElements + 1);
    const std::vector<std::string> captions = ElementCaptions(elements);
    int shared = 0, named = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(captions[i], ElementCaption(elements, i));
        EXPECT_EQ(FromQString(w->ComboBoxEx1->itemText(int(i) + 1)), captions[i]);
        shared += captions[i].find(" at ") == std::string::npos;
        named += captions[i].find('(') != std::string::npos;
    }
    // Without a shared place and a name among the captions, the comparison above would cover plain
    // captions alone.
    EXPECT_GT(shared, 0);
    EXPECT_GT(named, 0);
    EXPECT_EQ(dialogs.Count("error"), 0);
    EXPECT_EQ(dialogs.Count("message"), 0);
    w.reset();
    DoneGlobInfos();
}

} // namespace
} // namespace velkora
