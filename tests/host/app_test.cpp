#include "builderwindow.h"
#include "codesense_contract.h"
#include "escape.h"
#include "hosttestutil.h"
#include "pluginloader.h"
#include "scintillacontrol.h"
#include "wdllexer.h"

#include <QApplication>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <Qsci/qsciscintilla.h>

namespace velkora::host::test
{

namespace
{

// Keeps the editor alive as long as the control that serves it.
class OwningScintillaControl : public ScintillaControl
{
  public:
    explicit OwningScintillaControl(QsciScintilla *editor)
        : ScintillaControl(editor), owned_(editor)
    {
    }

  private:
    std::unique_ptr<QsciScintilla> owned_;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Scintilla, CodeSenseContract,
                         ::testing::Values(ControlKind{
                             "scintilla",
                             [](const QString &text) {
                                 return std::make_shared<OwningScintillaControl>(
                                     CreateScriptEditor(text));
                             }}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace
{

TEST(ScriptEditor, HighlightsWdl)
{
    using S = WdlLexer::Style;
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
    EXPECT_EQ(styleAt(5, 25), S::Default);
    EXPECT_EQ(styleAt(6, 4), S::Keyword);
    EXPECT_EQ(styleAt(7, 5), S::String);
}

TEST(ScriptEditor, InsertedTextTakesTheLineEndOfTheScript)
{
    struct Case {
        const char *script;
        const char *inserted;
        const char *result;
    };
    const Case cases[] = {
        {"a\nb\n", "x {\r\n}", "x {\n}a\nb\n"},
        {"a\r\nb\r\n", "x {\r\n}", "x {\r\n}a\r\nb\r\n"},
        {"a\r\nb\r\n", "x\ny\rz\r\n", "x\r\ny\r\nz\r\na\r\nb\r\n"},
        {"", "x {\r\n}", "x {\n}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        std::unique_ptr<QsciScintilla> editor(CreateScriptEditor(c.script));
        ScintillaControl control(editor.get());
        control.setSelection({{0, 0}, {0, 0}});
        control.replaceSelection(c.inserted);
        EXPECT_EQ(editor->text().toStdString(), c.result);
        // New lines typed afterwards follow the same rule.
        EXPECT_EQ(editor->eolMode(), std::string_view(c.script).find('\r') == std::string_view::npos
                                         ? QsciScintilla::EolUnix
                                         : QsciScintilla::EolWindows);
    }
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
    window.setQuiet(true);
    EXPECT_EQ(window.openScripts({a, dir.filePath("missing.wdl")}, true), 1);
    QTabWidget *tabs = window.scriptTabs();
    ASSERT_EQ(tabs->count(), 1);

    // A plug-in's "open:" makes a tab and the active script follows it.
    EXPECT_TRUE(Call("script", "open:" + EncodeText(b)).truth);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentWidget(), window.editorOf(b));
    EXPECT_EQ(window.editorOf(b)->text(), "panel b { }\r\n");
    tabs->setCurrentIndex(0);
    EXPECT_EQ(Call("script", "getactive").text, a);

    // Edits in the editor reach the index, and saving writes them.
    QsciScintilla *editor = window.editorOf(a);
    editor->setCursorPosition(1, 0);
    editor->insert("view v { }\n");
    EXPECT_EQ(host.workspace().elements("view").size(), 1);
    EXPECT_TRUE(window.SaveActionTriggered());
    QFile saved(a);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("panel a { }\nview v { }\n"));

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
    plugins.initAll(Host::callback());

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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(editors(), 0);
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

    window.BusyTimerTimeout();
    EXPECT_FALSE(window.busyIndicator()->isVisible());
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
