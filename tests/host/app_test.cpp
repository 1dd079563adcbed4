/*
 * Drives the script editor, the scroll helpers and the main window inside a live QApplication and
 * checks what reaches the editor text, the index, the log and the disk. The window tests need a
 * Host that has been made current, a PluginManager and then a BuilderWindow built on both;
 * WindowOnHost bundles that for tests without a real plug-in. Script commands sent through Call
 * act on the current host's workspace, and the window's tabs follow it. Questions to the user come
 * as modal boxes, so a test either keeps the window quiet or has an AnswerNextBox running before
 * the step that asks. Files live in a temporary directory per test, while window state goes to a
 * store shared by all windows, which is why the session tests clear or remove it first.
 */
#include "builderwindow.h"
#include "clearbutton.h"
#include "codesense_contract.h"
#include "escape.h"
#include "findbar.h"
#include "hoststore.h"
#include "hosttestutil.h"
#include "pluginloader.h"
#include "scintillacontrol.h"
#include "scriptwatcher.h"
#include "uncovered.h"
#include "wdllexer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <Qsci/qsciscintilla.h>

#include <sys/stat.h>

namespace velkora::host::test
{

namespace
{

// Keeps the editor alive as long as the control that serves it.
class OwningScintillaControl : public ScintillaControl
{
  public:
    // The base class only borrows the editor, so owned_ has to delete it. As a member of the
    // derived class, owned_ is destroyed first, which means the editor is already gone when the
    // base class destructor runs.
    explicit OwningScintillaControl(QsciScintilla *editor)
        : ScintillaControl(editor), owned_(editor)
    {
    }

  private:
    std::unique_ptr<QsciScintilla> owned_;
};

} // namespace

// Runs the shared contract tests once against the real Scintilla control. The factory builds a
// fresh control around the given text, and the last lambda turns the kind's name into the suffix
// of the test name, so that name may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scintilla, CodeSenseContract,
                         ::testing::Values(ControlKind{
                             "scintilla",
                             [](const QString &text) {
                                 // Nothing else keeps the editor made here, so a plain
                                 // ScintillaControl would leak it or be left without it.
                                 return std::make_shared<OwningScintillaControl>(
                                     CreateScriptEditor(text));
                             }}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace
{

TEST(ScriptEditor, HighlightsWdl)
{
    using S = WdlLexer::Style;
    // The number behind each line is the line index used in the cases below. Changing a line
    // shifts the columns that the cases name.
    std::unique_ptr<QsciScintilla> editor(CreateScriptEditor(
        "PANEL p { }\n"                             // 0
        "pAnel q;\n"                                // 1
        "// panel r\n"                              // 2
        "  # panel s\n"                             // 3
        "include <window.pcx>; x = a<b;\n"          // 4
        "STRING s = \"one \\\" panel\n"             // 5: an escaped quote, then on
        "two panel\n"                               // 6
        "three\"; text /* a\n"                      // 7
        "b */ # view v = 1.5;\n"                    // 8: '#' after code is no comment
        "string t = \"gr\xc3\xbcn\"; fog = 2;\n")); // 9: two bytes for one letter
    // Scintilla normally styles text only when it is about to be painted, and this editor is never
    // shown. Asking for 0 to -1 styles the whole script at once.
    editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    const auto styleAt = [&](int line, int column) {
        return int(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT,
                                         editor->positionFromLineIndex(line, column)));
    };
    struct Case {
        int line, column, style;
    };
    const Case cases[] = {
        {0, 0, S::Keyword},   {0, 6, S::Default},  {1, 0, S::Keyword},  {2, 4, S::Comment},
        {3, 4, S::Comment},   {4, 0, S::Keyword},  {4, 8, S::FileName}, {4, 10, S::FileName},
        {4, 19, S::FileName}, {4, 27, S::Default}, {4, 28, S::Default}, {5, 12, S::String},
        {5, 19, S::String},   {6, 4, S::String},   {7, 5, S::String},   {7, 8, S::Keyword},
        {7, 14, S::Comment},  {8, 2, S::Comment},  {8, 5, S::Default},  {8, 7, S::Keyword},
        {8, 16, S::Number},   {9, 11, S::String},  {9, 15, S::String},  {9, 19, S::Keyword},
        {9, 25, S::Number},
    };
    for (const Case &c : cases)
        EXPECT_EQ(styleAt(c.line, c.column), c.style) << c.line << ":" << c.column;

    // Closing the string early restyles the lines after it.
    editor->insertAt(QStringLiteral("\";"), 5, 24);
    editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    // The inserted quote lands at column 24 and ends the string there, so the semicolon at column
    // 25 is plain code.
    EXPECT_EQ(styleAt(5, 25), S::Default);
    EXPECT_EQ(styleAt(6, 4), S::Keyword);
    // This quote used to close the string and now opens a new one. It is String either way, but
    // for a different reason.
    EXPECT_EQ(styleAt(7, 5), S::String);
}

TEST(ScriptEditor, InsertedTextTakesTheLineEndOfTheScript)
{
    // The script decides the line end, whatever the inserted text brings along.
    struct Case {
        const char *script;
        const char *inserted;
        const char *result;
    };
    // In the third case "\n", a lone "\r" and "\r\n" each turn into exactly one "\r\n"; converting
    // "\r\n" character by character would give two. An empty script has no line end to follow and
    // gets "\n".
    const Case cases[] = {
        {"a\nb\n", "x {\r\n}", "x {\n}a\nb\n"},
        {"a\r\nb\r\n", "x {\r\n}", "x {\r\n}a\r\nb\r\n"},
        {"a\r\nb\r\n", "x\ny\rz\r\n", "x\r\ny\r\nz\r\na\r\nb\r\n"},
        {"", "x {\r\n}", "x {\n}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        std::unique_ptr<QsciScintilla> editor(CreateScriptEditor(c.script));
        // Uses the editor without owning it, so it is declared after the unique_ptr and goes away
        // first.
        ScintillaControl control(editor.get());
        // An empty selection at the very start, so replacing it inserts in front of the script and
        // removes nothing.
        control.setSelection({{0, 0}, {0, 0}});
        control.replaceSelection(c.inserted);
        EXPECT_EQ(editor->text().toStdString(), c.result);
        // New lines typed afterwards follow the same rule.
        EXPECT_EQ(editor->eolMode(), std::string_view(c.script).find('\r') == std::string_view::npos
                                         ? QsciScintilla::EolUnix
                                         : QsciScintilla::EolWindows);
    }
}

TEST(ScriptEditor, ASelectionComesToThePartNoOtherWindowCovers)
{
    QString script;
    // 300 lines of more than 240 characters leave room to scroll both ways.
    for (int i = 0; i < 300; ++i)
        script += QStringLiteral("line%1 ").arg(i) + QString(240, u'x') + QStringLiteral("\n");
    const QRect screenArea(0, 0, 800, 600);
    struct Case {
        QRect cover;
        int line, column;
    };
    const Case cases[] = {
        {{400, 0, 400, 600}, 200, 150}, // beside the script on the right
        {{0, 0, 350, 600}, 40, 200},    // on the left
        {{0, 320, 800, 280}, 250, 10},  // over the lower half
        {{}, 120, 60},                  // nothing over it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cover.x() << "," << c.cover.y() << " line " << c.line);
        std::unique_ptr<QsciScintilla> editor(CreateScriptEditor(script));
        editor->setGeometry(screenArea);
        editor->show();
        // Declared after the editor and inside the loop, so each pass starts with no cover left
        // from the one before.
        std::unique_ptr<QWidget> cover;
        QRect covered;
        if (!c.cover.isEmpty()) {
            cover = std::make_unique<QWidget>();
            cover->setGeometry(c.cover);
            cover->show();
            // The frame counts as covering too, and the window system may make it larger than the
            // rectangle asked for.
            covered = cover->frameGeometry();
            // Without this check a cover placed somewhere else would let the test pass although
            // nothing lay over the script.
            ASSERT_TRUE(covered.contains(c.cover));
        }
        ScintillaControl control(editor.get());
        control.setSelection({{c.line, c.column}, {c.line, c.column + 5}});
        const long pos = editor->positionFromLineIndex(c.line, c.column);
        // Scintilla gives the point relative to the viewport, scrolling included. It is mapped to
        // the screen below, because the cover's rectangle is in screen coordinates.
        const QPoint at(
            int(editor->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, pos)),
            int(editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, pos)));
        const QPoint global = editor->viewport()->mapToGlobal(at);
        // The start of the selection has to be scrolled into the viewport at all; the next check
        // then asks that no cover lies over it. With no cover the rectangle is null and contains
        // nothing, so only this check counts.
        EXPECT_TRUE(QRect(editor->viewport()->mapToGlobal(QPoint(0, 0)),
                          editor->viewport()->size())
                        .contains(global))
            << global.x() << "," << global.y();
        EXPECT_FALSE(covered.contains(global)) << global.x() << "," << global.y();
        // Scrolling must move the view only and leave the selection where it was set.
        EXPECT_EQ(control.selection().start.line, c.line);
        EXPECT_EQ(control.selection().start.column, c.column);
    }
}

TEST(ScriptEditor, TheFreePartIsTheLargestStripBesideTheCovers)
{
    // Spans x from 100 to 900 and y from 50 to 650, in the same coordinates as the covers.
    const QRect area(100, 50, 800, 600);
    struct Case {
        std::vector<QRect> covers;
        QRect free;
    };
    // With two windows the free strips are 400x600 left of x 500, 150x600 right of x 750 and
    // 800x100 below y 550, so the left one wins. Covers reaching beyond the area count only where
    // they overlap it: the one ending at x 300 leaves 900 - 300 = 600. Full cover gives an empty
    // rectangle.
    const Case cases[] = {
        {{}, area},
        {{{2000, 0, 100, 100}}, area},                           // elsewhere on the screen
        {{{600, 0, 900, 1000}}, {100, 50, 500, 600}},            // right-hand window
        {{{0, 0, 300, 1000}}, {300, 50, 600, 600}},              // left-hand window
        {{{500, 40, 100, 100}, {700, 500, 50, 50}}, {100, 50, 400, 600}}, // two windows
        {{{0, 400, 2000, 500}}, {100, 50, 800, 350}},            // along the bottom
        {{{0, 0, 2000, 2000}}, {}},                              // all of it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.covers.size());
        EXPECT_EQ(UncoveredPart(area, c.covers), c.free);
    }
    // The free part for the scroll checks, with a box the size of one character. The result is how
    // far to scroll, so the point ends up at its old place minus that offset.
    const QRect free(0, 0, 400, 300);
    const QSize box(8, 16);
    EXPECT_EQ(ScrollToShow({100, 100}, box, free), QPoint(0, 0));
    // The box would end at 396 + 8 = 404, beyond 400. Scrolling by 388 puts it at x 8, one box
    // width in from the left edge.
    EXPECT_EQ(ScrollToShow({396, 100}, box, free), QPoint(396 - 8, 0));
    // The box would end at 290 + 16 = 306, beyond 300. Scrolling by 258 puts it at y 32, two box
    // heights below the top; the point above the free part in the next check lands there too.
    EXPECT_EQ(ScrollToShow({100, 290}, box, free), QPoint(0, 290 - 32));
    EXPECT_EQ(ScrollToShow({100, -40}, box, free), QPoint(0, -40 - 32));
    // A strip 10 wide cannot hold the margin of 8 and the box of 8, so the point goes right to its
    // left edge: -30 + 230 = 200.
    EXPECT_EQ(ScrollToShow({-30, 100}, box, QRect(200, 0, 10, 300)), QPoint(-230, 0));
}

TEST(BuilderWindowTest, TabsFollowTheWorkspace)
{
    QTemporaryDir dir;
    const QString a = WriteFile(dir, "a.wdl", "panel a { }\n");
    const QString b = WriteFile(dir, "b.wdl", "panel b { }\r\n");
    Host host;
    host.makeCurrent();
    PluginManager plugins;
    BuilderWindow window(host, plugins);
    // Keeps questions from opening; a modal box would wait here for an answer nobody gives.
    window.setQuiet(true);
    // The result counts the scripts really opened, so the missing file adds neither to it nor to
    // the tabs.
    EXPECT_EQ(window.openScripts({a, dir.filePath("missing.wdl")}, true), 1);
    QTabWidget *tabs = window.scriptTabs();
    ASSERT_EQ(tabs->count(), 1);

    // A plug-in's "open:" makes a tab and the active script follows it.
    EXPECT_TRUE(Call("script", "open:" + EncodeText(b)).truth);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentWidget(), window.editorOf(b));
    EXPECT_EQ(window.editorOf(b)->text(), "panel b { }\r\n");
    // The other direction: choosing a tab by hand has to change the active script that plug-ins
    // ask for.
    tabs->setCurrentIndex(0);
    EXPECT_EQ(Call("script", "getactive").text, a);

    // Edits in the editor reach the index, and saving writes them.
    QsciScintilla *editor = window.editorOf(a);
    editor->setCursorPosition(1, 0);
    editor->insert("view v { }\n");
    // Checked before saving, since the index has to follow the editor's text and not the file.
    EXPECT_EQ(host.workspace().elements("view").size(), 1);
    EXPECT_TRUE(window.SaveActionTriggered());
    QFile saved(a);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("panel a { }\nview v { }\n"));

    // Closes the active script, which is a.wdl since the tab change above; the remaining tab then
    // becomes the active script.
    window.CloseActionTriggered();
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(host.workspace().openScripts(), QStringList{b});
    EXPECT_EQ(Call("script", "getactive").text, b);
}

TEST(BuilderWindowTest, LogsWhatIsWrongInAScriptAsSoonAsItOpens)
{
    QTemporaryDir dir;
    const QString a = WriteFile(dir, "a.wdl", "include <gone.wdl>;\n");
    const QString b = WriteFile(dir, "b.wdl", "panel b { }\n/* open\n");
    Host host;
    host.makeCurrent();
    PluginManager plugins;
    BuilderWindow window(host, plugins);
    window.setQuiet(true);
    // Counts the matching lines instead of just looking for one, so a problem logged twice fails
    // the test.
    const auto logged = [&](const QString &part) { return int(host.log().filter(part).size()); };

    EXPECT_EQ(window.openScripts({a}, true), 1);
    EXPECT_EQ(logged("the included file \"gone.wdl\" does not exist"), 1);
    // Opened by a plug-in, and the earlier problem is not told again.
    EXPECT_TRUE(Call("script", "open:" + EncodeText(b)).truth);
    EXPECT_EQ(logged("comment not closed"), 1);
    EXPECT_EQ(logged("does not exist"), 1);
}

TEST(BuilderWindowTest, RoutesDoubleClicksAndEndsThePluginsOnClose)
{
    Host host;
    host.makeCurrent();
    PluginManager plugins;
    QString error;
    ASSERT_TRUE(plugins.loadFile(VELKORA_PLUGIN_PATH, &error)) << error.toStdString();
    BuilderWindow window(host, plugins);
    window.setQuiet(true);
    window.show();
    // The plug-in adds its tools through this callback, so the tree is empty of them before this
    // call.
    plugins.initAll(Host::callback());

    // The plug-in's editors are top-level windows of the same application, so they can be counted
    // by object name. Hidden ones are left out.
    const auto editors = [] {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += w->objectName() == QLatin1String("frmEditor") && w->isVisible();
        return n;
    };
    ToolsTreeModel &tools = host.tools();
    const QModelIndex text = tools.indexOf(tools.find("Velkora", "VelkoraTexteditor"));
    ASSERT_TRUE(text.isValid());
    EXPECT_EQ(window.toolsTree()->model(), &tools);
    window.ToolsTreeDoubleClicked(text);
    EXPECT_EQ(editors(), 1);
    // From the keyboard: Return on an item.
    window.toolsTree()->setCurrentIndex(tools.indexOf(tools.find("Velkora", "VelkoraVieweditor")));
    QTest::keyClick(window.toolsTree(), Qt::Key_Return);
    EXPECT_EQ(editors(), 2);

    window.close();
    // Objects released with deleteLater() wait for an event loop, and none runs here, so their
    // deletion is forced before counting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(editors(), 0);
    // Closing ends the plug-in but does not remove it from the manager, so index 0 is still valid.
    EXPECT_FALSE(plugins.plugins()[0]->initialised());
}

TEST(BuilderWindowTest, BusyIndicatorFollowsThePluginsState)
{
    Host host;
    host.makeCurrent();
    PluginManager plugins;
    QString error;
    ASSERT_TRUE(plugins.loadFile(HOST_TEST_BUSY_PLUGIN, &error)) << error.toStdString();
    BuilderWindow window(host, plugins);
    window.setQuiet(true);
    window.show();
    plugins.initAll(Host::callback());
    Plugin &busy = *plugins.plugins()[0];

    // The timer's slot is called by hand, so the test neither waits for a tick nor depends on its
    // interval.
    window.BusyTimerTimeout();
    EXPECT_FALSE(window.busyIndicator()->isVisible());
    // Each execute() flips this test plug-in between idle and busy. The indicator changes only at
    // the next timer slot, which asks for the state.
    busy.execute();
    window.BusyTimerTimeout();
    EXPECT_TRUE(window.busyIndicator()->isVisible());
    busy.execute();
    window.BusyTimerTimeout();
    EXPECT_FALSE(window.busyIndicator()->isVisible());

    // Once the window closes the plug-ins are gone: nothing shows busy.
    busy.execute();
    window.close();
    window.BusyTimerTimeout();
    EXPECT_FALSE(window.busyIndicator()->isVisible());
}

} // namespace
} // namespace velkora::host::test

namespace velkora::host::test
{
namespace
{

// A window on a host of its own, as gst-builder sets them up.
struct WindowOnHost {
    // The body runs after all members are built, so here the window exists before its host becomes
    // current. Code in the window's constructor cannot count on a current host.
    WindowOnHost()
    {
        host.makeCurrent();
        window.setQuiet(true);
    }
    // The order of these three matters: the window is built on the other two, so it must come last
    // to be built after them and destroyed before them.
    Host host;
    PluginManager plugins;
    BuilderWindow window{host, plugins};
};

// Gives empty bytes when the file cannot be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Items come one command at a time; each one with items under it is open as
// soon as they are there, and a branch the user closed stays closed.
TEST(BuilderWindowTools, TheToolsTreeOpensEachBranchAsItsItemsArrive)
{
    WindowOnHost w;
    w.window.show();
    ToolsTreeModel &tools = w.host.tools();
    QTreeView *tree = w.window.toolsTree();
    QString error;
    // A command names the parent's plug-in and id first, then the item's own plug-in, id and
    // caption; an empty first field makes a root item. "mid" has nothing under it when it arrives,
    // so it can open only once "leaf" is added.
    for (const char *command : {":P:top:Top:0", "P:top:P:mid:Mid:0", "P:mid:P:leaf:Leaf:1",
                                ":P:other:Other:0", "P:other:P:two:Two:1"})
        ASSERT_TRUE(tools.addFromCommand(QString::fromLatin1(command), &error))
            << command << ": " << error.toStdString();
    // Looks the index up anew each time, because a QModelIndex must not be kept across changes to
    // the model.
    const auto at = [&](const char *id) { return tools.indexOf(tools.find("P", id)); };
    EXPECT_TRUE(tree->isExpanded(at("top")));
    EXPECT_TRUE(tree->isExpanded(at("mid")));
    EXPECT_TRUE(tree->isExpanded(at("other")));
    tree->collapse(at("top"));
    // Adds to a different branch, which must not be taken as a reason to expand the whole tree
    // again.
    ASSERT_TRUE(tools.addFromCommand(QStringLiteral("P:other:P:three:Three:1"), &error));
    EXPECT_FALSE(tree->isExpanded(at("top")));
    EXPECT_TRUE(tree->isExpanded(at("other")));
}

TEST(BuilderWindowEdit, FindReplaceAndGoToLineWorkOnTheCurrentScript)
{
    QTemporaryDir dir;
    const QString a = WriteFile(dir, "a.wdl", "panel a { }\nPanel b { }\npanels c;\n");
    WindowOnHost w;
    // Finds a menu command by its text, the "&" included. A miss is reported as a failure but
    // still returns an action owned by the window, so callers can use the result without a null
    // check.
    const auto action = [&](const QString &text) {
        for (QAction *a : w.window.findChildren<QAction *>())
            if (a->text() == text)
                return a;
        ADD_FAILURE() << text.toStdString();
        return new QAction(&w.window);
    };
    EXPECT_FALSE(action("&Undo")->isEnabled()) << "no script, nothing to undo";
    ASSERT_EQ(w.window.openScripts({a}, true), 1);
    EXPECT_TRUE(action("&Undo")->isEnabled());
    QsciScintilla *editor = w.window.currentEditor();
    ASSERT_NE(editor, nullptr);
    FindBar &bar = *w.window.findBar();
    // Line where the selected match starts, counted from 0, or -1 when nothing is selected.
    const auto selectionLine = [&] {
        int l1, c1, l2, c2;
        editor->getSelection(&l1, &c1, &l2, &c2);
        return l1;
    };

    action("&Find...")->trigger();
    // The window itself is never shown in this test, so isVisible() would be false whatever the
    // bar does.
    EXPECT_TRUE(bar.isVisibleTo(&w.window));
    bar.FindEdit->setText("panel");
    EXPECT_TRUE(bar.findNext());
    EXPECT_EQ(selectionLine(), 0);
    EXPECT_TRUE(bar.findNext());
    EXPECT_EQ(selectionLine(), 1);
    EXPECT_TRUE(bar.findPrevious());
    EXPECT_EQ(selectionLine(), 0);
    // Backwards from the first match wraps round to the last.
    EXPECT_TRUE(bar.findPrevious());
    EXPECT_EQ(selectionLine(), 2);
    bar.WholeWords->setChecked(true);
    bar.MatchCase->setChecked(true);
    EXPECT_TRUE(bar.findNext());
    EXPECT_EQ(selectionLine(), 0);
    EXPECT_TRUE(bar.findNext());
    EXPECT_EQ(selectionLine(), 0) << "\"Panel\" and \"panels\" are no matches";
    bar.FindEdit->setText("view");
    EXPECT_FALSE(bar.findNext());
    EXPECT_TRUE(bar.Status->text().contains("\"view\" is not in the script"));

    // Replace takes the match shown, then shows the next one.
    bar.WholeWords->setChecked(false);
    bar.MatchCase->setChecked(false);
    bar.FindEdit->setText("panel");
    editor->setCursorPosition(0, 0);
    bar.findNext();
    bar.ReplaceEdit->setText("text");
    EXPECT_TRUE(bar.replace());
    EXPECT_EQ(editor->text(), "text a { }\nPanel b { }\npanels c;\n");
    EXPECT_EQ(selectionLine(), 1);
    // Replace all with a text that holds the searched one ends, and undoes
    // as one step.
    bar.ReplaceEdit->setText("my_panel");
    EXPECT_EQ(bar.replaceAll(), 2);
    EXPECT_EQ(editor->text(), "text a { }\nmy_panel b { }\nmy_panels c;\n");
    editor->undo();
    EXPECT_EQ(editor->text(), "text a { }\nPanel b { }\npanels c;\n");

    struct Case {
        int asked, line;
    };
    // Lines are asked for from 1 but the cursor counts from 0, and numbers out of range go to the
    // nearest end: 0 gives the first line, 99 gives index 3, the empty line behind the last line
    // break.
    for (const Case c : {Case{2, 1}, Case{1, 0}, Case{0, 0}, Case{99, 3}}) {
        w.window.goToLine(c.asked);
        int line = -1, column = -1;
        editor->getCursorPosition(&line, &column);
        EXPECT_EQ(line, c.line) << c.asked;
        EXPECT_EQ(column, 0);
    }
}

// The menu shows each file command's key, Save As included, and the key works.
// The clear button of the find and log filter edits is there once they hold
// text, whether typed or set, and stays when the text is cleared again.
TEST(BuilderWindowEdit, AnEditsClearButtonComesWithItsFirstText)
{
    QLineEdit typed, filled(QStringLiteral("kept"));
    EnableClearButtonOnFirstText(&typed);
    // This edit already holds text when the call is made, so no later change can be relied on to
    // switch the button on.
    EnableClearButtonOnFirstText(&filled);
    EXPECT_FALSE(typed.isClearButtonEnabled());
    EXPECT_TRUE(filled.isClearButtonEnabled());
    QTest::keyClicks(&typed, "pa");
    EXPECT_TRUE(typed.isClearButtonEnabled());
    typed.clear();
    typed.setText(QStringLiteral("x"));
    EXPECT_TRUE(typed.isClearButtonEnabled());
}

TEST(BuilderWindowEdit, FileMenuShowsTheKeysOfItsCommands)
{
    WindowOnHost w;
    // An unknown text gives an empty key sequence, which fails each of the checks below.
    const auto shortcut = [&](const QString &text) {
        for (QAction *a : w.window.findChildren<QAction *>())
            if (a->text() == text)
                return a->shortcut();
        return QKeySequence();
    };
    EXPECT_EQ(shortcut("Save &As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(shortcut("&Save"), QKeySequence(QKeySequence::Save));
    EXPECT_FALSE(shortcut("&Open...").isEmpty());
}

TEST(BuilderWindowEdit, SaveAsMovesTheTabToTheNewFileAndKeepsTheOld)
{
    QTemporaryDir dir;
    const QString a = WriteFile(dir, "a.wdl", "panel a { }\n");
    const QString b = WriteFile(dir, "b.wdl", "panel b { }\n");
    WindowOnHost w;
    ASSERT_EQ(w.window.openScripts({a, b}, true), 2);
    // Opening two scripts does not settle which one is active, so the one to be saved is chosen
    // explicitly.
    w.host.workspace().activateScript(a);
    w.window.editorOf(a)->append("view v { }\n");

    // Over another open script: refused, nothing written.
    EXPECT_FALSE(w.window.saveActiveScriptAs(b));
    EXPECT_TRUE(w.host.log().last().contains("open in another tab"));
    EXPECT_EQ(FileBytes(b), "panel b { }\n");

    // The directory "sub" does not exist, so the path has to be cleaned before the file is opened.
    // The tab, the index and the recent list must then all use the short form.
    const QString copy = dir.filePath("sub/../copy.wdl");
    ASSERT_TRUE(w.window.saveActiveScriptAs(copy));
    const QString saved = dir.filePath("copy.wdl");
    EXPECT_EQ(FileBytes(saved), "panel a { }\nview v { }\n");
    // The old file keeps what was last saved in it; the appended view goes to the new file only.
    EXPECT_EQ(FileBytes(a), "panel a { }\n");
    EXPECT_EQ(w.window.editorOf(a), nullptr);
    ASSERT_NE(w.window.editorOf(saved), nullptr);
    EXPECT_FALSE(w.window.editorOf(saved)->isModified());
    EXPECT_EQ(w.window.scriptTabs()->tabText(w.window.scriptTabs()->currentIndex()), "copy.wdl");
    EXPECT_EQ(Call("script", "getactive").text, saved);
    // The elements have to move to the new file name. If the old entries stayed, the view would be
    // listed twice.
    const QList<Element> views = w.host.workspace().elements("view");
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(views[0].fileName, saved);
    EXPECT_EQ(w.window.recentFiles().files().first(), saved);
}

TEST(BuilderWindowSession, TheNextStartHasTheTabsSizeAndSplitterOfTheLast)
{
    // Removes what earlier windows stored, so the recent list checked at the end holds only this
    // test's files.
    QSettings(QStringLiteral("GST-Builder"), QStringLiteral("gst-builder")).clear();
    QTemporaryDir dir;
    const QString a = WriteFile(dir, "a.wdl", "panel a { }\n");
    const QString b = WriteFile(dir, "b.wdl", "panel b { }\n");
    const QString c = WriteFile(dir, "c.wdl", "panel c { }\n");
    QList<int> sizes;
    {
        WindowOnHost w;
        w.window.show();
        ASSERT_EQ(w.window.openScripts({a, b, c}, true), 3);
        // Deliberately not the last tab, so restoring has to remember the active script and cannot
        // just take the last one opened.
        w.host.workspace().activateScript(b);
        w.window.resize(900, 640);
        w.window.splitter()->setSizes({300, 600});
        // Read back instead of reusing 300 and 600, because the splitter fits the sizes to the
        // width it really has, its handle included.
        sizes = w.window.splitter()->sizes();
        w.window.close();
    }
    QFile::remove(c);

    // The first window and its host are gone by now, so whatever this one knows came from the
    // store.
    WindowOnHost w;
    w.window.restoreWindowState();
    EXPECT_EQ(w.window.reopenLastScripts(), 2);
    w.window.show();
    EXPECT_EQ(w.window.size(), QSize(900, 640));
    EXPECT_EQ(w.window.splitter()->sizes(), sizes);
    EXPECT_EQ(w.host.workspace().openScripts(), (QStringList{a, b}));
    EXPECT_EQ(w.host.workspace().activeScript(), b);
    // Says so once for the vanished file, while the other two scripts open as usual.
    EXPECT_EQ(w.host.log().filter("c.wdl\" of the last session no longer exists").size(), 1);
    // The recent list has each file once, the last opened first.
    EXPECT_EQ(w.window.recentFiles().files(), (QStringList{c, b, a}));
    // Choosing a file that no longer exists drops it from the list.
    w.window.openRecent(c);
    EXPECT_EQ(w.window.recentFiles().files(), (QStringList{b, a}));
}

// An earlier version's file may hold the window's place as a rectangle; a
// FIFO in place of the file neither stalls the start nor is replaced.
TEST(BuilderWindowSession, AnOlderPlaceIsReadAndAFifoInPlaceOfTheFileIsLeftAlone)
{
    const QString path = HostStore::DefaultPath();
    // The directory may not exist yet, and without it the file below could not be created.
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[window]\ngeometry=@Rect(40 50 900 640)\n");
    }
    {
        WindowOnHost w;
        w.window.restoreWindowState();
        EXPECT_EQ(w.window.size(), QSize(900, 640));
    }
    ASSERT_TRUE(QFile::remove(path));
    // Opening a FIFO for reading normally blocks until something opens it for writing, so code
    // that just opened this path would hang here.
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    {
        WindowOnHost w;
        w.window.restoreWindowState();
        EXPECT_EQ(w.window.reopenLastScripts(), 0);
        // Closing the window is the moment its state would be stored, so the FIFO has to survive
        // the write side as well as the reading above. The message is still logged only once.
        w.window.show();
        w.window.close();
        EXPECT_EQ(w.host.log().filter("is not a regular file").size(), 1);
    }
    EXPECT_EQ(QFileInfo(path).isFile(), false);
    EXPECT_TRUE(QFileInfo::exists(path));
    // Takes the FIFO away again, so that a later window finds an ordinary free path.
    QFile::remove(path);
}

TEST(BuilderWindowSession, RecentFilesKeepTheNewestOfEachOnce)
{
    // A stored list is tidied on the way in: the second "a" and the empty name are dropped and the
    // order of the rest is kept.
    RecentFiles stored({"a", "b", "a", "", "c"});
    EXPECT_EQ(stored.files(), (QStringList{"a", "b", "c"}));
    // Adding a known file moves it to the front instead of listing it twice.
    stored.add("c");
    EXPECT_EQ(stored.files(), (QStringList{"c", "a", "b"}));
    for (int i = 0; i < 20; ++i)
        stored.add(QString::number(i));
    ASSERT_EQ(stored.files().size(), RecentFiles::kMax);
    EXPECT_EQ(stored.files().first(), "19");
    // After adding 0 to 19 the entries run from 19 down to 10, so the oldest ones fall off the
    // end.
    EXPECT_EQ(stored.files().last(), "10");
}

// A burst of lines ends with the newest in sight before the window is next
// painted, and a user who scrolled up to read is left where they are.
TEST(BuilderWindowLog, TheNewestLineStaysInSightUnlessTheUserScrolledUp)
{
    WindowOnHost w;
    w.window.show();
    // Until the window is on screen the log view has no final size, and the scroll range depends
    // on that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    QScrollBar *bar = w.window.logView()->verticalScrollBar();
    for (int i = 0; i < 200; ++i)
        w.host.note(QStringLiteral("line %1").arg(i));
    // What a repaint sees: posted events of the normal priority come first.
    QCoreApplication::sendPostedEvents();
    // With a maximum of 0 the next check would hold without any scrolling.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    // With the slider held down, the move to the top looks like a drag by the user.
    bar->setSliderDown(true);
    bar->setValue(0);
    w.host.note(QStringLiteral("one more"));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(bar->value(), 0);
    bar->setSliderDown(false);
}

TEST(BuilderWindowLog, ShowsSenderAndMessageAndCanBeFilteredAndCleared)
{
    WindowOnHost w;
    Call("debug", "Velkora: additem::Velkora:Velkoraroot:Velkora:1");
    // The caption holds a space and the ids do not, which lets the rows below tell the two apart.
    Call("debug", "Velkora: additem:Velkora:Velkoraroot:Velkora:VelkoraPaneleditor:Panel Editor:2");
    Call("debug", "Velkora: additem:odd");
    Call("debug", "Other: hello: world");
    Call("debug", "no sender here");
    w.host.note("The script \"x.wdl\" does not exist.");
    const LogModel &model = w.host.logModel();
    struct Row {
        const char *source, *message;
    };
    // The names users see in the tools tree, not the plug-in's ids.
    const Row rows[] = {{"Velkora", "adds the group \"Velkora\""},
                        {"Velkora", "adds the tool \"Panel Editor\" under \"Velkora\""},
                        {"Velkora", "additem:odd"},
                        {"Other", "hello: world"},
                        {"", "no sender here"},
                        {"gst-builder", "The script \"x.wdl\" does not exist."}};
    ASSERT_EQ(model.rowCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(model.index(i, LogModel::SourceColumn).data().toString(), rows[i].source);
        EXPECT_EQ(model.index(i, LogModel::MessageColumn).data().toString(), rows[i].message);
    }

    // The view's own model, which the filter narrows; the host's model keeps its rows meanwhile,
    // so clearing the filter brings all six back.
    QAbstractItemModel *shown = w.window.logView()->model();
    // Matches "Panel Editor", so the filter ignores case.
    w.window.logFilter()->setText("panel editor");
    EXPECT_EQ(shown->rowCount(), 1);
    w.window.logFilter()->setText("does not");
    ASSERT_EQ(shown->rowCount(), 1);
    EXPECT_EQ(shown->index(0, LogModel::SourceColumn).data().toString(), "gst-builder");
    w.window.logFilter()->clear();
    EXPECT_EQ(shown->rowCount(), 6);
    // Unlike the filter, this empties the host's log itself and not just the view.
    QTest::mouseClick(w.window.findChild<QPushButton *>("LogClear"), Qt::LeftButton);
    EXPECT_EQ(shown->rowCount(), 0);
    EXPECT_TRUE(w.host.log().isEmpty());
}

TEST(BuilderWindowKeys, F6MovesBetweenToolsTreeScriptAndLog)
{
    QTemporaryDir dir;
    const QString a = WriteFile(dir, "a.wdl", "panel a { }\n");
    WindowOnHost w;
    ASSERT_EQ(w.window.openScripts({a}, true), 1);
    w.window.show();
    // Keyboard focus is only given within the active window, so the test has to wait for
    // activation before it can follow F6.
    QApplication::setActiveWindow(&w.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.window.toolsTree()->setFocus();
    const auto focused = [] { return QApplication::focusWidget(); };
    QTest::keyClick(&w.window, Qt::Key_F6);
    EXPECT_EQ(focused(), w.window.editorOf(a));
    // Sent to the focused widget, not the window, because the key must also work from inside an
    // editor that handles keys itself.
    QTest::keyClick(focused(), Qt::Key_F6);
    EXPECT_EQ(focused(), w.window.logView());
    QTest::keyClick(focused(), Qt::Key_F6);
    EXPECT_EQ(focused(), w.window.toolsTree());
    QTest::keyClick(focused(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(focused(), w.window.logView());
}

// Clicks the button with that text in the next message box, from inside its
// own event loop, and tells what the box said.
struct AnswerNextBox {
    // A modal box blocks the code that opened it, but its nested event loop still runs timers, so
    // the tick can press the button. The timer repeats until this object is destroyed. The text
    // must match the button's exactly, "&" included, or the box stays open.
    explicit AnswerNextBox(const QString &button)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Noted before the click, which ends the box.
            name = box->objectName();
            text = box->text();
            for (QAbstractButton *b : box->buttons())
                if (b->text() == button)
                    b->click();
        });
        timer.start(10);
    }
    QTimer timer;
    QString name, text;
};

// Keeps events flowing while it waits, so file notifications and timers get through, and gives up
// with false after 5 seconds. The condition is tried first, so one that already holds costs no
// time.
bool WaitFor(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

TEST(BuilderWindowWatch, AsksBeforeAChangeOnDiskReplacesUnsavedEdits)
{
    QTemporaryDir dir;
    const QString a = WriteFile(dir, "a.wdl", "panel a { }\n");
    WindowOnHost w;
    // The question is what is tested here, so the window may ask.
    w.window.setQuiet(false);
    ASSERT_EQ(w.window.openScripts({a}, true), 1);
    QsciScintilla *editor = w.window.editorOf(a);

    // Without edits of its own the tab simply follows the file.
    WriteFile(dir, "a.wdl", "panel b { }\n");
    ASSERT_TRUE(WaitFor([&] { return editor->text() == "panel b { }\n"; }));
    EXPECT_FALSE(editor->isModified());
    EXPECT_EQ(w.window.scriptTabs()->tabText(0), "a.wdl");

    editor->append("panel mine { }\n");
    {
        // Has to exist before the file changes, since the wait below runs into the box. The block
        // ends it before the second answer is set up.
        AnswerNextBox answer("&Keep My Text");
        WriteFile(dir, "a.wdl", "panel c { }\n");
        ASSERT_TRUE(WaitFor([&] { return !answer.name.isEmpty(); }));
        EXPECT_EQ(answer.name, "ScriptChangedQuestion");
        EXPECT_TRUE(answer.text.contains("a.wdl was changed by another program"));
    }
    // Holds the last text read plus the user's line; "panel c" is on disk only, and the tab still
    // counts as unsaved.
    EXPECT_EQ(editor->text(), "panel b { }\npanel mine { }\n");
    EXPECT_TRUE(editor->isModified());
    {
        AnswerNextBox answer("&Read Again");
        WriteFile(dir, "a.wdl", "panel d { }\n");
        ASSERT_TRUE(WaitFor([&] { return editor->text() == "panel d { }\n"; }));
    }
    EXPECT_FALSE(editor->isModified());
    // Reading again has to reach the index too, not just the editor.
    EXPECT_EQ(w.host.workspace().elements("panel")[0].name, "d");
}

// Quitting asks once for the editors' unwritten edits and the unsaved
// scripts together; the answer goes to the plug-in through the dispatcher.
TEST(BuilderWindowQuit, AsksOnceForEditorsAndScriptsAndDoesWhatIsAnswered)
{
    struct Case {
        const char *button;
        bool quits;
        const char *onDisk;
    };
    // Two separate edits are pending: pos_x changed from 1 to 7 in the plug-in's editor and "//
    // mine" added in the script's tab. Only "&Save All" brings both to disk, with the script's
    // "\r\n" line ends kept; the other two answers leave the file as it was.
    const Case cases[] = {
        {"Cancel", false, "text t {\r\n  pos_x = 1;\r\n}\r\npanel p { }\r\n"},
        {"&Discard All", true, "text t {\r\n  pos_x = 1;\r\n}\r\npanel p { }\r\n"},
        {"&Save All", true, "text t {\r\n  pos_x = 7;\r\n}\r\npanel p { }\r\n// mine\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        QTemporaryDir dir;
        const QString a = WriteFile(dir, "a.wdl", "text t {\r\n  pos_x = 1;\r\n}\r\npanel p { }\r\n");
        Host host;
        host.makeCurrent();
        PluginManager plugins;
        QString error;
        ASSERT_TRUE(plugins.loadFile(VELKORA_PLUGIN_PATH, &error)) << error.toStdString();
        {
            BuilderWindow window(host, plugins);
            ASSERT_EQ(window.openScripts({a}, true), 1);
            window.show();
            plugins.initAll(Host::callback());
            window.setQuiet(false);
            ToolsTreeModel &tools = host.tools();
            window.ToolsTreeDoubleClicked(tools.indexOf(tools.find("Velkora", "VelkoraTexteditor")));
            QWidget *editor = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmEditor") && w->isVisible() &&
                    w->windowTitle().startsWith(QLatin1String("Text Editor")))
                    editor = w;
            ASSERT_NE(editor, nullptr);
            auto *chooser = editor->findChild<QComboBox *>("ComboBox1");
            ASSERT_NE(chooser, nullptr);
            chooser->setCurrentIndex(chooser->findText("t"));
            // Setting the index from code does not emit activated(), which Qt keeps for a choice
            // by the user, so it is sent by hand.
            emit chooser->activated(chooser->currentIndex());
            QWidget *list = editor->findChild<QWidget *>("KivValueList1");
            auto *edit = editor->findChild<QLineEdit *>("Editor");
            ASSERT_TRUE(list && edit);
            // Row 2 is pos_x.
            QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, 2 * 15 + 7));
            ASSERT_EQ(edit->text(), "1");
            // Selected first so that typing replaces the value; otherwise the result could be
            // "17".
            edit->selectAll();
            QTest::keyClicks(edit, "7");
            // Leaving the row takes the value over into the editor, which the " *" in its title
            // shows, but does not write it into the script.
            QTest::keyClick(edit, Qt::Key_Down);
            EXPECT_TRUE(editor->windowTitle().endsWith(" *")) << editor->windowTitle().toStdString();
            window.editorOf(a)->append("// mine\r\n");
            window.editorOf(a)->setModified(true);

            // Must be running before close(), which does not return until the box is answered.
            AnswerNextBox answer(c.button);
            window.close();
            EXPECT_EQ(answer.name, "QuitQuestion");
            EXPECT_TRUE(answer.text.contains("Text Editor: t (not written into its script)")) << answer.text.toStdString();
            EXPECT_TRUE(answer.text.contains("a.wdl (not saved)")) << answer.text.toStdString();
            EXPECT_EQ(plugins.plugins()[0]->initialised(), !c.quits);
            EXPECT_EQ(FileBytes(a), QByteArray(c.onDisk));
            // The editor pointer is used only after Cancel, because quitting ends the plug-in that
            // owns the window. The script's text must still hold the old value, since a cancelled
            // quit writes nothing.
            if (!c.quits) {
                EXPECT_TRUE(editor->isVisible());
                EXPECT_NE(window.editorOf(a)->text().indexOf("pos_x = 1"), -1);
                // The edits are still pending, so the second close has to be quiet or it would ask
                // again.
                window.setQuiet(true);
                window.close();
            }
            // Deletes the plug-in's closed windows now, so the search by title in the next pass
            // cannot meet one of them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

} // namespace
} // namespace velkora::host::test
