// The Problems pane of gst-builder's window: what it lists, when it checks
// again, and where a double-click goes.
#include "builderwindow.h"
#include "hosttestutil.h"
#include "pluginloader.h"
#include "problemspane.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>

namespace velkora::host::test
{
namespace
{

// Turns each top-level row into one string, so a test compares the whole list, its length and its
// order at once. Columns 0, 3, 4 and 2 give, for example, "error main.wdl:4 [undefined-bmap]";
// column 1 is left out and so is not checked here.
QStringList Rows(ProblemsPane *pane)
{
    QStringList rows;
    for (int i = 0; i < pane->list()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = pane->list()->topLevelItem(i);
        rows << QStringLiteral("%1 %2:%3 [%4]")
                    .arg(item->text(0), item->text(3), item->text(4), item->text(2));
    }
    return rows;
}

TEST(ProblemsPane, ListsTheProjectsProblemsAndFollowsSavesAndChangesOnDisk)
{
    QTemporaryDir dir;
    const QString main = WriteFile(dir, "main.wdl",
                                   "include <more.wdl>;\n"
                                   "PANEL p\n{\n\tbmap = no_map;\n\tflags = visible;\n}\n");
    WriteFile(dir, "more.wdl", "STRING s = \"x\";\n");
    Host host;
    host.makeCurrent();
    host.workspace().setProjectFolder(dir.path());
    PluginManager plugins;
    BuilderWindow window(host, plugins);
    window.setQuiet(true);
    window.show();
    ProblemsPane *pane = window.problemsPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->objectName(), "ProblemsDock");
    // wait() counts only signals that arrive while it runs. A check that finished inside
    // openScripts() would be over too early and the wait would time out, so the first check has to
    // come later, from the event loop.
    QSignalSpy refreshed(pane, &ProblemsPane::refreshed);
    ASSERT_EQ(window.openScripts({main}, true), 1);
    ASSERT_TRUE(refreshed.wait(5000));
    EXPECT_EQ(Rows(pane), QStringList{"error main.wdl:4 [undefined-bmap]"});
    auto *count = window.statusBar()->findChild<QLabel *>(QStringLiteral("ProblemsCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), "1 error(s), 0 warning(s)");

    // Another program changes the included file: a name defined twice.
    refreshed.clear();
    WriteFile(dir, "more.wdl", "STRING s = \"x\";\nSTRING s = \"y\";\n");
    ASSERT_TRUE(refreshed.wait(5000));
    EXPECT_EQ(Rows(pane), (QStringList{"error main.wdl:4 [undefined-bmap]",
                                       "error more.wdl:2 [duplicate-definition]"}));

    // The user fixes the panel and saves.
    QsciScintilla *editor = window.editorOf(main);
    ASSERT_NE(editor, nullptr);
    editor->setText("include <more.wdl>;\nBMAP no_map = <none.bmp>;\n"
                    "PANEL p\n{\n\tbmap = no_map;\n\tflags = visible;\n}\n");
    refreshed.clear();
    ASSERT_TRUE(window.SaveActionTriggered());
    ASSERT_TRUE(refreshed.wait(5000));
    EXPECT_EQ(Rows(pane), (QStringList{"error main.wdl:2 [missing-file]",
                                       "error more.wdl:2 [duplicate-definition]"}));
    EXPECT_EQ(count->text(), "2 error(s), 0 warning(s)");
}

// The first check waits until the window is up, but never past the moment
// the list comes into sight.
TEST(ProblemsPane, TheListIsCheckedOnceItComesIntoSight)
{
    QTemporaryDir dir;
    const QString main =
        WriteFile(dir, "main.wdl", "PANEL p\n{\n\tbmap = no_map;\n\tflags = visible;\n}\n");
    Host host;
    host.makeCurrent();
    host.workspace().setProjectFolder(dir.path());
    PluginManager plugins;
    BuilderWindow window(host, plugins);
    window.setQuiet(true);
    window.show();
    ASSERT_EQ(window.openScripts({main}, true), 1);
    ProblemsPane *pane = window.problemsPane();
    EXPECT_EQ(pane->list()->topLevelItemCount(), 0) << "checked before the window is up";
    // No wait follows, so raise() must have filled the list by the time it returns.
    pane->raise();
    EXPECT_EQ(Rows(pane), QStringList{"error main.wdl:3 [undefined-bmap]"});
    auto *count = window.statusBar()->findChild<QLabel *>(QStringLiteral("ProblemsCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), "1 error(s), 0 warning(s)");
}

TEST(ProblemsPane, ADoubleClickOpensTheFileAtTheProblemsLine)
{
    QTemporaryDir dir;
    const QString main = WriteFile(dir, "main.wdl", "include <more.wdl>;\n");
    WriteFile(dir, "more.wdl", "STRING a = \"1\";\n\nTEXT t\n{\n\tstring = a, gone;\n}\n");
    Host host;
    host.makeCurrent();
    host.workspace().setProjectFolder(dir.path());
    PluginManager plugins;
    BuilderWindow window(host, plugins);
    window.setQuiet(true);
    window.show();
    ASSERT_EQ(window.openScripts({main}, true), 1);
    ProblemsPane *pane = window.problemsPane();
    // The rows are compared straight after this call, so refresh() has to do its check before it
    // returns instead of queueing it.
    pane->refresh();
    ASSERT_EQ(Rows(pane), QStringList{"error more.wdl:5 [undefined-string]"});
    pane->raise();
    QTreeWidget *list = pane->list();
    // The click needs real coordinates: the row's rectangle is empty until the list is shown and
    // laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(list->isVisible());
    const QRect row = list->visualItemRect(list->topLevelItem(0));
    ASSERT_FALSE(row.isEmpty());
    QSignalSpy asked(pane, &ProblemsPane::goTo);
    // A plain click comes first and must ask for nothing: click and double-click together may emit
    // goTo only once.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(asked.size(), 1);
    // The included file, not open before, is open now and in front.
    const QString more = QDir(dir.path()).filePath("more.wdl");
    QsciScintilla *editor = window.editorOf(host.workspace().findOpenScript(more));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(window.currentEditor(), editor);
    int line = -1, column = -1;
    editor->getCursorPosition(&line, &column);
    EXPECT_EQ(line, 4);
    EXPECT_EQ(column, 1);
}

} // namespace
} // namespace velkora::host::test
