/*
 * Drives the editor window as a user would: each test opens it on a real host with a script
 * written for the purpose, works the controls, and then looks at the host's text, the dialogs
 * asked or the drawn preview. Start writes and opens the script and shows the window, Pick chooses
 * an object, and WriteBack puts the edits into the script. Dialogs get their answers beforehand. A
 * test with several cases ends each by deleting the window, closing the script and calling
 * DoneGlobInfos, before Start runs again.
 */
#include "controls/kivValueList.h"
#include "controls/stringSelectDialog.h"
#include "windows/editorWindow.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "editorWindowDriver.h"
#include "pluginOnHost.h"

#include <editorcontrol.h>
#include <host.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QToolButton>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace velkora
{
namespace
{

// An editor on a real host with a small project, in each shipped language.
class EditorDayTest : public ::testing::TestWithParam<const char *>
{
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override
    {
        // The window goes before the global infos are dropped. After a test with its own clean-up
        // it is already gone, and resetting an empty pointer does nothing. An error box still on
        // record fails the test.
        w.reset();
        DoneGlobInfos();
        EXPECT_EQ(dialogs.Count("error"), 0);
    }
    void Start(const std::string &script, ObjectKind kind)
    {
        // Opened without the text flag, so the scripts' line ends reach the file unchanged;
        // closing flushes it before the host reads it. Truncating matters when Start runs again on
        // the same path.
        QFile f(dir.filePath("main.wdl"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(script.c_str());
        f.close();
        // A fatal assertion only leaves the function it stands in; the wrapper makes Start return
        // too, and the tests wrap Start for the same reason.
        ASSERT_NO_FATAL_FAILURE(test::StartPluginOnHost(host, dir.filePath("main.wdl")));
        SetLanguageFilePath(LibraryDir() + GetParam() + ".ini");
        w = std::make_unique<TfrmEditor>();
        w->Kind = kind;
        w->show();
    }
    void Pick(const char *name)
    {
        // findText wants the whole entry, so an object marked with " *" is not found by its plain
        // name. Qt does not emit activated for an index set by code, so the handler is called
        // directly.
        w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(name));
        w->ComboBox1Change();
    }
    std::string Script()
    {
        // The text comes from the host's open editor control, not from disk, so written edits are
        // seen without a save.
        return FromQString(host.workspace().control(dir.filePath("main.wdl"))->text());
    }
    void WriteBack()
    {
        w->Button2->click();
        w->Button1->click();
    }

    // Members are destroyed in reverse order: the window first, then the host, and last the
    // directory with the script they use.
    QTemporaryDir dir;
    host::Host host;
    ScriptedDialogs dialogs;
    std::unique_ptr<TfrmEditor> w;
};

// Elements read without a name are written back without a name comment after
// a drag; a name of the user's own keeps its comment.
TEST_P(EditorDayTest, UnnamedElementsGetNoNameCommentWhenWrittenBack)
{
    ASSERT_NO_FATAL_FAILURE(Start("panel p {\r\n"
                                  "  button = 1, 2, NULL, NULL, NULL, NULL, NULL, NULL;\r\n"
                                  "  digits = 3, 4, 1, NULL, 1, NULL;\r\n"
                                  "  hslider = 5, 6, 20, NULL, 0, 100, NULL/*,knob,*/;\r\n"
                                  "}\r\n",
                                  ObjectKind::Panel));
    Pick("p");
    // Each element is dropped at its own x, 41, 42 and 43, so the written lines cannot be mistaken
    // for each other. A move with the button held and then a release make one drag.
    for (int item = 1; item <= 3; ++item) {
        test::PickElement(*w, item);
        w->PaintBox1MouseMove(Qt::LeftButton, {}, 40 + item, 50);
        w->PaintBox1MouseUp(Qt::LeftButton);
    }
    WriteBack();
    const std::string script = Script();
    EXPECT_NE(script.find("button = 41, 50, NULL, NULL, NULL, NULL, NULL, NULL;\r\n"),
              std::string::npos)
        << script;
    EXPECT_NE(script.find("digits = 42, 50, 1, NULL, 1, NULL;\r\n"), std::string::npos) << script;
    EXPECT_NE(script.find("hslider = 43, 50, 20, NULL, 0, 100, NULL/*,knob,*/;\r\n"),
              std::string::npos)
        << script;
    EXPECT_EQ(script.find("BUTTON,"), std::string::npos) << script;
    EXPECT_EQ(script.find("DIGITS,"), std::string::npos) << script;
}

// The question about unwritten edits, in the language of the file in use.
std::string UnwrittenQuestionWords()
{
    // A free function cannot call GetParam, so the language is taken from the path that Start set.
    return LanguageFilePath().find("deutsch") != std::string::npos
               ? "nicht ins Skript geschrieben"
               : "not written into its script";
}

constexpr int WriteAnswer = 0;
constexpr int DiscardAnswer = 1;
constexpr int CancelAnswer = 2;

const char *const TwoTexts = "text t {\r\n  pos_x = 1;\r\n}\r\ntext u {\r\n  pos_x = 2;\r\n}\r\n";

// An edit shows as a "*" in the title and beside the chooser's name, and
// closing asks: cancel keeps the window and the edit, discard closes without
// writing, write puts the edit into the script before closing.
TEST_P(EditorDayTest, ClosingWithUnwrittenEditsAsksWriteDiscardOrCancel)
{
    struct Case {
        int answer;
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {CancelAnswer, false, false}, {DiscardAnswer, true, false}, {WriteAnswer, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_NO_FATAL_FAILURE(Start(TwoTexts, ObjectKind::Text));
        Pick("t");
        const QString title = w->windowTitle();
        EXPECT_FALSE(title.endsWith("*"));
        test::Type(*w->KivValueList1, "pos_x", "7");
        EXPECT_EQ(w->windowTitle(), title + " *");
        EXPECT_EQ(w->ComboBox1->currentText(), "t *");
        // Looked up by its data, the bare name, because an entry's text may carry the mark.
        EXPECT_EQ(w->ComboBox1->itemText(w->ComboBox1->findData("u")), "u");

        // Requests pile up over the cases, so the first one made by close() is found at the count
        // taken just before.
        const std::size_t asked = dialogs.requests.size();
        dialogs.choiceAnswers = {c.answer};
        EXPECT_EQ(w->close(), c.closes);
        ASSERT_GE(dialogs.requests.size(), asked + 1);
        EXPECT_EQ(dialogs.requests[asked].kind, "choice");
        EXPECT_NE(dialogs.requests[asked].text.find(UnwrittenQuestionWords()), std::string::npos)
            << dialogs.requests[asked].text;
        EXPECT_NE(dialogs.requests[asked].text.find("\"t\""), std::string::npos);
        EXPECT_EQ(Script().find("pos_x = 7;") != std::string::npos, c.written) << Script();
        EXPECT_EQ(Script().find("pos_x = 1;") != std::string::npos, !c.written) << Script();
        if (!c.closes) {
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->KivValueList1->GetValue("pos_x"), "7");
            EXPECT_TRUE(w->HasUnwrittenEdits());
        }
        // After cancel the edit is still unwritten, but deleting the window sends no close event,
        // so nothing asks again. Closing the script drops the host's copy before the next Start
        // writes and opens the same path.
        w.reset();
        host.workspace().closeScript(dir.filePath("main.wdl"));
        DoneGlobInfos();
    }
}

// Picking another object asks the same; cancel keeps the chooser on the
// edited object.
TEST_P(EditorDayTest, PickingAnotherObjectWithUnwrittenEditsAsksFirst)
{
    struct Case {
        int answer;
        const char *shown;
        bool written;
    };
    const Case cases[] = {
        {CancelAnswer, "t", false}, {DiscardAnswer, "u", false}, {WriteAnswer, "u", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_NO_FATAL_FAILURE(Start(TwoTexts, ObjectKind::Text));
        Pick("t");
        test::Type(*w->KivValueList1, "pos_x", "7");
        dialogs.choiceAnswers = {c.answer};
        Pick("u");
        // Exactly one question: putting the chooser back to "t" after cancel must not set off a
        // second one. The count holds for this case alone because the requests are cleared at its
        // end.
        EXPECT_EQ(dialogs.Count("choice"), 1);
        EXPECT_EQ(w->KivValueList1->GetValue("name"), c.shown);
        EXPECT_EQ(w->ComboBox1->currentData().toString().toStdString(), c.shown);
        EXPECT_EQ(Script().find("pos_x = 7;") != std::string::npos, c.written) << Script();
        // The object now shown is as its script has it, unless the edits stayed.
        EXPECT_EQ(w->HasUnwrittenEdits(), c.answer == CancelAnswer);
        EXPECT_EQ(w->windowTitle().endsWith(" *"), c.answer == CancelAnswer);
        dialogs.requests.clear();
        w.reset();
        host.workspace().closeScript(dir.filePath("main.wdl"));
        DoneGlobInfos();
    }
}

// Nothing asks where nothing would be lost: an object as read, an edit undone,
// an edit written with the replace button.
TEST_P(EditorDayTest, NothingIsAskedWhenNothingIsUnwritten)
{
    ASSERT_NO_FATAL_FAILURE(Start(TwoTexts, ObjectKind::Text));
    EXPECT_FALSE(w->HasUnwrittenEdits());
    Pick("t");
    EXPECT_FALSE(w->HasUnwrittenEdits());
    test::Type(*w->KivValueList1, "pos_x", "7");
    // Undo brings back the value as read, so what counts is a difference from the script, not that
    // something was typed.
    w->UndoClick();
    EXPECT_FALSE(w->HasUnwrittenEdits());
    EXPECT_FALSE(w->windowTitle().endsWith("*"));
    // TypeOnly leaves the text in the open cell; WriteBack must still take it up, as pos_x = 8
    // shows.
    test::TypeOnly(*w->KivValueList1, "pos_x", "8");
    EXPECT_TRUE(w->HasUnwrittenEdits()) << "a text typed and not yet left counts";
    WriteBack();
    EXPECT_NE(Script().find("pos_x = 8;"), std::string::npos);
    EXPECT_FALSE(w->HasUnwrittenEdits());
    EXPECT_EQ(w->ComboBox1->currentText(), "t");
    // The zero count at the end covers both this pick and the close.
    Pick("u");
    EXPECT_TRUE(w->close());
    EXPECT_EQ(dialogs.Count("choice"), 0);
}

// With the preview on, the labels keep their captions and add the drawing
// time, and the object chooser stands clear of the longer caption.
TEST_P(EditorDayTest, CaptionsKeepTheirWordsAndAddTheDrawingTime)
{
    struct Case {
        ObjectKind kind;
        const char *script;
        const char *object;
    };
    const Case cases[] = {
        {ObjectKind::Panel, "panel p { pos_x = 4; }\r\n", "p"},
        {ObjectKind::Text, "text t { pos_x = 4; }\r\n", "t"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        ASSERT_NO_FATAL_FAILURE(Start(c.script, c.kind));
        const QString base = w->Label2->text();
        ASSERT_FALSE(base.isEmpty());
        Pick(c.object);
        w->CheckBox1->setChecked(true);
        // Setting the box by code does not emit clicked, so the click handler is called by hand.
        w->CheckBox1Click();
        // The caption was read while the preview was off, so the pattern holds in either language;
        // it is escaped as it may contain pattern characters. For a caption X it accepts "X 12
        // ms", with nothing before or after.
        const QRegularExpression timed("^" + QRegularExpression::escape(base) + " \\d+ ms$");
        EXPECT_TRUE(timed.match(w->Label2->text()).hasMatch()) << w->Label2->text().toStdString();
        EXPECT_LE(w->Label2->geometry().right(), w->ComboBox1->geometry().left());
        EXPECT_GE(w->Label2->width(), w->Label2->sizeHint().width());
        // Another drawing moves nothing, and every label of the bar stays in sight.
        const QRect chooser = w->ComboBox1->geometry();
        const QRect check = w->CheckBox1->geometry();
        // This edit causes a second drawing, whose time may have another number of digits; the
        // positions taken before must still hold.
        test::Type(*w->KivValueList1, "pos_x", "9");
        EXPECT_EQ(w->ComboBox1->geometry(), chooser);
        EXPECT_EQ(w->CheckBox1->geometry(), check);
        EXPECT_TRUE(w->Label1->isVisible());
        EXPECT_FALSE(w->Label1->geometry().intersects(w->CheckBox1->geometry()));
        EXPECT_FALSE(w->Label1->geometry().intersects(w->ComboBox1->geometry()));
        w.reset();
        host.workspace().closeScript(dir.filePath("main.wdl"));
        DoneGlobInfos();
    }
}

// A null image has no rows and counts 0, so a zero shows that a colour is gone only beside a
// positive count that proves something was drawn.
int CountPixels(const QImage &image, const std::function<bool(QColor)> &test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixelColor(x, y));
    return n;
}

// The colour dialog, opened from any of the three colour rows, redraws the
// TrueType text of the preview at once, and undo and redo do too.
TEST_P(EditorDayTest, TheTextPreviewFollowsTheColourDialogAndUndo)
{
    const auto yellow = [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() < 60; };
    const auto red = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    for (const char *row : {"red", "green", "blue"}) {
        SCOPED_TRACE(row);
        ASSERT_NO_FATAL_FAILURE(Start("font sans = \"DejaVu Sans\", 16, 1;\r\n"
                                      "string words = \"Velkora\";\r\n"
                                      "text t {\r\n  pos_x = 4;\r\n  pos_y = 4;\r\n  font = sans;\r\n"
                                      "  string = words;\r\n  strings = 1;\r\n  red = 255;\r\n"
                                      "  green = 255;\r\n  blue = 0;\r\n  flags = visible;\r\n}\r\n",
                                      ObjectKind::Text));
        Pick("t");
        w->CheckBox1->setChecked(true);
        w->CheckBox1Click();
        ASSERT_GT(CountPixels(w->Controller().Preview.PreviewBitmap, yellow), 20);
        ASSERT_EQ(CountPixels(w->Controller().Preview.PreviewBitmap, red), 0);

        TKivValueList &list = *w->KivValueList1;
        list.SelectRow(test::EntryIndex(list, row), true);
        // Red sits in the low byte: 0x0000FF is pure red, so red stays 255 and green falls to 0,
        // whichever row opened the dialog. A single undo must bring the yellow back.
        dialogs.colorAnswers = {0x0000FFu};
        list.EditButton->click();
        EXPECT_EQ(list.GetValue("red"), "255");
        EXPECT_EQ(list.GetValue("green"), "0");
        EXPECT_GT(CountPixels(w->Controller().Preview.PreviewBitmap, red), 20);
        EXPECT_EQ(CountPixels(w->Controller().Preview.PreviewBitmap, yellow), 0);

        w->UndoClick();
        EXPECT_GT(CountPixels(w->Controller().Preview.PreviewBitmap, yellow), 20);
        w->RedoClick();
        EXPECT_EQ(CountPixels(w->Controller().Preview.PreviewBitmap, yellow), 0);
        w.reset();
        host.workspace().closeScript(dir.filePath("main.wdl"));
        DoneGlobInfos();
    }
}

// Counts the paint events of the widget it is installed on; returning false lets them through, so
// the widget still paints.
struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// The selected element's outline shows however it was selected: from the
// element chooser, by undo and redo, after adding.
TEST_P(EditorDayTest, TheSelectedElementsOutlineShowsHoweverItWasSelected)
{
    // The bitmap must be on disk before Start, since the script names it. Its size is the 20 x 10
    // that the outline checks rely on.
    QImage picture(20, 10, QImage::Format_RGB888);
    picture.fill(Qt::darkGray);
    ASSERT_TRUE(picture.save(dir.filePath("b.bmp")));
    ASSERT_NO_FATAL_FAILURE(Start("bmap b = <b.bmp>;\r\n"
                                  "panel p {\r\n  flags = visible;\r\n"
                                  "  button = 10, 10, b, b, b, NULL, NULL, NULL/*,one,*/;\r\n"
                                  "  button = 50, 30, b, b, b, NULL, NULL, NULL/*,two,*/;\r\n}\r\n",
                                  ObjectKind::Panel));
    Pick("p");
    w->CheckBox1->setChecked(true);
    w->CheckBox1Click();
    const QColor highlight = w->palette().color(QPalette::Highlight);
    // The paint box was painted anew since the last look, and then shows
    // highlight pixels on the outline of the element at (x, y), 20 x 10.
    PaintCounter paints;
    w->PaintBox1->installEventFilter(&paints);
    const auto drawnAt = [&](int x, int y) {
        // grab() itself makes the widget paint. Pending events are run and the counter is cleared
        // afterwards, so the next look counts only repaints that the editor asked for.
        const QImage shown = w->PaintBox1->grab().toImage();
        QCoreApplication::processEvents();
        paints.count = 0;
        int n = 0;
        // Looks along the top and bottom edges, 2 * 21 = 42 points; more than 8 are enough, so the
        // line need not be solid.
        for (int i = x; i <= x + 20; ++i)
            for (int j : {y, y + 10})
                n += shown.pixelColor(i, j) == highlight;
        return n > 8;
    };
    const auto outlined = [&](int x, int y) {
        // An update is only queued, so it has to be run before the count is read.
        QCoreApplication::processEvents();
        return paints.count > 0 && drawnAt(x, y);
    };
    QCoreApplication::processEvents();
    EXPECT_FALSE(drawnAt(10, 10));
    test::PickElement(*w, 1);
    EXPECT_TRUE(outlined(10, 10)) << "from the element chooser";
    EXPECT_FALSE(drawnAt(50, 30));
    test::PickElement(*w, 2);
    EXPECT_TRUE(outlined(50, 30));
    EXPECT_FALSE(drawnAt(10, 10));
    test::Type(*w->KivValueList1, "x", "60");
    w->UndoClick();
    EXPECT_TRUE(outlined(50, 30)) << "after undo";
    w->RedoClick();
    EXPECT_TRUE(outlined(60, 30)) << "after redo";
    dialogs.inputAnswers = {std::string("three")};
    w->SpeedButton2->click();
    // ShownElement counts from 0, so 2 is the third element, while PickElement counts from 1.
    ASSERT_EQ(w->Controller().State().ShownElement, 2);
    // The new element lies at 0, 0; the picture b gives its outline the 20 x 10 size looked for.
    test::Type(*w->KivValueList1, "bmapon", "b");
    EXPECT_TRUE(outlined(0, 0)) << "after adding";
    EXPECT_FALSE(drawnAt(60, 30));
}

// The string dialog's choice shows in the preview at once, and so does undo.
TEST_P(EditorDayTest, TheTextPreviewFollowsTheStringDialog)
{
    const auto yellow = [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() < 60; };
    ASSERT_NO_FATAL_FAILURE(Start("font sans = \"DejaVu Sans\", 16, 1;\r\n"
                                  "string short_one = \"I\";\r\n"
                                  "string long_one = \"WWWWWWWWWWWW\";\r\n"
                                  "text t {\r\n  pos_x = 4;\r\n  pos_y = 4;\r\n  font = sans;\r\n"
                                  "  string = short_one;\r\n  strings = 1;\r\n  red = 255;\r\n"
                                  "  green = 255;\r\n  blue = 0;\r\n  flags = visible;\r\n}\r\n",
                                  ObjectKind::Text));
    Pick("t");
    w->CheckBox1->setChecked(true);
    w->CheckBox1Click();
    const int before = CountPixels(w->Controller().Preview.PreviewBitmap, yellow);
    ASSERT_GT(before, 5);

    // The runner takes the place of a user at the dialog: it fills in the name, clicks and returns
    // the result. It stays set until replaced, hence the empty one right after the click.
    SetStringSelectRunner([](TfrmStringSelect &dialog) {
        dialog.Edit1->setText("long_one");
        dialog.BitBtn5->click();
        return dialog.result();
    });
    TKivValueList &list = *w->KivValueList1;
    list.SelectRow(test::EntryIndex(list, "string"), true);
    list.EditButton->click();
    SetStringSelectRunner({});
    QTest::keyClick(list.Editor, Qt::Key_Down);
    EXPECT_EQ(list.GetValue("string"), "long_one");
    const int after = CountPixels(w->Controller().Preview.PreviewBitmap, yellow);
    // Twelve wide letters must give far more pixels than one thin one. After the undos the count
    // must match exactly, since the same text is drawn again.
    EXPECT_GT(after, 4 * before);
    // The dialog and the leave of the row are a step each.
    w->UndoClick();
    w->UndoClick();
    EXPECT_EQ(list.GetValue("string"), "short_one");
    EXPECT_EQ(CountPixels(w->Controller().Preview.PreviewBitmap, yellow), before);
}

// Each name is also the stem of an .ini file that Start loads, and UnwrittenQuestionWords looks
// for "deutsch" in that path, so another language needs its file and its words there.
INSTANTIATE_TEST_SUITE_P(Languages, EditorDayTest, ::testing::Values("english", "deutsch"));

} // namespace
} // namespace velkora
