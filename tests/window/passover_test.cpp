/*
 * Fills the number rows of a text, a view and a panel definition with one value, walks the editor
 * over them without typing, writes the object back and expects the script text to be unchanged.
 * The test body runs once per parameter and loops over the three kinds, building a script,
 * starting the plug-in on the host and opening a window each time. The host object and the script
 * path are shared by the rounds, so each round takes down its window, script and plug-in globals
 * before the next begins.
 */
#include "controls/kivValueList.h"
#include "windows/editorWindow.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "editorWindowDriver.h"
#include "pluginOnHost.h"

#include <editorcontrol.h>
#include <host.h>

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velkora
{
namespace
{

// Every number row of each kind holds the same text; moving over all rows
// and writing the object back must leave the script as it was.
class PassOverTest : public ::testing::TestWithParam<const char *>
{
  protected:
    // An ASSERT that ends the body early skips the clean-up at the end of its loop, so the globals
    // are released here too.
    void TearDown() override { DoneGlobInfos(); }

    // The number rows of a new editor of `kind`, from its own list, as lines of
    // a definition.
    static std::string NumberLines(ObjectKind kind, const std::string &value)
    {
        TfrmEditor probe;
        probe.Kind = kind;
        probe.show();
        std::string lines;
        const TKivValueList &list = *probe.KivValueList1;
        // Entry 0 is the object's name, which the script's head line already carries.
        for (int i = 1; i < list.Count(); ++i)
            if (list.Entry(i).TypeFlags & (vfInteger | vfReal))
                lines += "\t" + list.Entry(i).ValueName + " = " + value + ";\r\n";
        return lines;
    }

    std::string Script()
    {
        // Reads the text from the host's editor control, which is where the write goes, not from
        // the file on disk.
        return FromQString(host.workspace().control(dir.filePath("main.wdl"))->text());
    }

    void PassOverEveryRowAndWrite(TfrmEditor &w)
    {
        TKivValueList &list = *w.KivValueList1;
        list.Editor->setFocus();
        // By keys: Down from the first row to the last, and Up back.
        list.SelectRow(0, false);
        // One press more than the steps between the rows: with 10 rows, 9 presses lead from the
        // first to the last and the tenth meets the end of the list.
        for (int row = 0; row < list.VisibleRowCount(); ++row)
            QTest::keyClick(list.Editor, Qt::Key_Down);
        for (int row = 0; row < list.VisibleRowCount(); ++row)
            QTest::keyClick(list.Editor, Qt::Key_Up);
        // By mouse: a click on every row's name.
        for (int row = 0; row < list.VisibleRowCount(); ++row)
            QTest::mouseClick(&list, Qt::LeftButton, {},
                              QPoint(20, row * TKivValueList::RowHeight + 7 - list.ScrollPos));
    }

    QTemporaryDir dir;
    host::Host host;
    ScriptedDialogs dialogs;
};

TEST_P(PassOverTest, NumberRowsKeepTheirTextThroughAPassAndAWrite)
{
    const std::string value = GetParam();
    struct Case {
        ObjectKind kind;
        std::string word;
        std::string elements;
    };
    const std::string v = value;
    const Case cases[] = {
        {ObjectKind::Text, "TEXT", ""},
        {ObjectKind::View, "VIEW", ""},
        {ObjectKind::Panel, "PANEL",
         "\tbutton = " + v + ", " + v + ", NULL, NULL, NULL, NULL, NULL, NULL;\r\n"
         "\thslider = " + v + ", " + v + ", " + v + ", NULL, " + v + ", " + v + ", NULL;\r\n"
         "\tvbar = " + v + ", " + v + ", " + v + ", NULL, " + v + ", NULL;\r\n"
         "\twindow = " + v + ", " + v + ", " + v + ", " + v + ", NULL, NULL, NULL;\r\n"
         "\tdigits = " + v + ", " + v + ", " + v + ", NULL, " + v + ", NULL;\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word + " " + value);
        // The comment lines around the object make a write that reaches past the definition show
        // up in the comparison.
        const std::string script = "// before\r\n" + c.word + " t {\r\n" + NumberLines(c.kind, value) +
                                   c.elements + "}\r\n// after\r\n";
        {
            // The inner block closes the file, so its text is on disk before the host loads it.
            QFile f(dir.filePath("main.wdl"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(script.c_str());
        }
        ASSERT_NO_FATAL_FAILURE(test::StartPluginOnHost(host, dir.filePath("main.wdl")));
        auto w = std::make_unique<TfrmEditor>();
        w->Kind = c.kind;
        w->show();
        w->ComboBox1->setCurrentIndex(w->ComboBox1->findText("t"));
        w->ComboBox1Change();
        ASSERT_EQ(w->Controller().ReadEntry, "t");

        PassOverEveryRowAndWrite(*w);
        // The pass above ran on the selection that choosing the object left; the panel's further
        // items are picked one by one.
        for (int item = 1; item < w->ComboBoxEx1->count(); ++item) {
            test::PickElement(*w, item);
            PassOverEveryRowAndWrite(*w);
        }
        // Button2 marks the definition in the script and Button1 replaces what is marked, so the
        // order matters.
        w->Button2->click();
        w->Button1->click();

        EXPECT_EQ(Script(), script);
        EXPECT_EQ(dialogs.Count("error"), 0);
        // The window goes before the script and the globals it works on.
        w.reset();
        host.workspace().closeScript(dir.filePath("main.wdl"));
        DoneGlobInfos();
    }
}

INSTANTIATE_TEST_SUITE_P(Values, PassOverTest,
                         ::testing::Values("menu_xpos", "2.5", "0x10", "007"));

} // namespace
} // namespace velkora
