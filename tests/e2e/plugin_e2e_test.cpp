// Loads the built plug-in with dlopen, exactly as a host does, and drives it
// through its six exports and a scripted host callback.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>

#include <memory>

#include "platform/settingsFile.h"
#include "scriptedHost.h"

using namespace velkora;
using namespace velkora::testhost;

namespace
{

// Compared as a whole and in this order with what the host received under "tools", so an added,
// missing or reordered item fails. The names such as VelkoraPaneleditor are the ones a
// double-click must pass back.
const char *const kToolCommands[] = {
    "additem::Velkora:Velkoraroot:Velkora:1",
    "additem:Velkora:Velkoraroot:Velkora:VelkoraPaneleditor:Panel Editor:2",
    "additem:Velkora:Velkoraroot:Velkora:VelkoraVieweditor:View Editor:2",
    "additem:Velkora:Velkoraroot:Velkora:VelkoraTexteditor:Text Editor:2",
    "additem:Velkora:Velkoraroot:Velkora:VelkoraOptionen:Options:2",
};

// No event loop runs between the steps of a test, so objects given to deleteLater() would stay
// alive until this delivers their deletion.
void DeletePosted()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The visible editor windows with the given caption.
std::vector<QWidget *> Editors(const QString &caption)
{
    // Hidden windows are left out, so a closed editor stops counting even while its deletion is
    // still pending.
    std::vector<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmEditor" && w->isVisible() && w->windowTitle() == caption)
            out.push_back(w);
    return out;
}

// Counts by the English captions: an editor window with any other title would be missed here.
size_t AllEditors()
{
    return Editors("Text Editor").size() + Editors("Panel Editor").size() +
           Editors("View Editor").size();
}

// Closes the modal dialog that `run` opens and reports the dialog's name.
QString RunClosingModal(const std::function<void()> &run)
{
    // Stays empty when no dialog opens, so comparing the result with a name also proves that one
    // appeared.
    QString name;
    // `run` blocks in the dialog's own event loop until the dialog closes. The timer has to be
    // started beforehand, since its ticks inside that loop are what close it; it repeats because
    // the dialog may not be up at the first tick.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            name = w->objectName();
            w->close();
        }
    });
    closer.start(10);
    run();
    closer.stop();
    return name;
}

class PluginE2E : public ::testing::Test
{
  protected:
    // The variable is process-wide, so the old value is kept and put back for the tests that
    // follow. Pointing it at the temporary directory before the plug-in starts lets a test begin
    // without settings from an earlier one.
    PluginE2E()
    {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // Both answers have to be in place before init, which asks for them ahead of anything
        // else.
        host.SetSetting("engineversion", "A6 Commercial");
        host.SetSetting("language", "English");
    }
    ~PluginE2E() override { qputenv("XDG_CONFIG_HOME", saved_); }

    // ASSERT macros need a function returning void, so a failed load is only recorded here; the
    // tests repeat the check with ASSERT_TRUE before they call an export.
    std::unique_ptr<LoadedPlugin> Load()
    {
        auto p = std::make_unique<LoadedPlugin>(VELKORA_PLUGIN_PATH);
        EXPECT_TRUE(p->ok()) << p->error();
        return p;
    }
    // Pending deletions run destructors that live in the library, so they must happen before it is
    // unmapped. The caller's pointer is null afterwards and can take the next Load().
    void Unload(std::unique_ptr<LoadedPlugin> &p)
    {
        DeletePosted();
        p.reset();
    }
    int32_t DoubleClick(LoadedPlugin &p, const char *item)
    {
        return p.dispatcher(0, "Velkora", "tools:tree:dblclick", item);
    }
    // Built anew for each use, so a check made after exit does not go through an object created
    // before the plug-in wrote its values.
    SettingsFile File() const
    {
        return SettingsFile(SettingsFile::DefaultPath(), SettingsFile::DefaultKey);
    }

    QTemporaryDir config;
    ScriptedHost host;

  private:
    QByteArray saved_;
};

TEST_F(PluginE2E, RegistersItsToolItems)
{
    // RTLD_NOLOAD loads nothing and gives null unless the library is already mapped. This has to
    // be asked before Load(); a copy still mapped from an earlier test may already have its name
    // set, so the empty name is checked only on a fresh one.
    bool fresh = dlopen(VELKORA_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD) == nullptr;
    auto p = Load();
    ASSERT_TRUE(p->ok());
    if (fresh) {
        EXPECT_STREQ(p->name(), "") << "no name before initialisation";
    }
    EXPECT_EQ(p->state(), 0);

    EXPECT_EQ(p->init(ScriptedHost::Callback()), 0);
    std::vector<std::string> expected(std::begin(kToolCommands), std::end(kToolCommands));
    EXPECT_EQ(host.Commands("tools"), expected);
    // The host settings come first; each item goes out through "debug" first.
    ASSERT_GE(host.calls.size(), 3u);
    EXPECT_EQ(host.calls[0].command, "get:engineversion");
    EXPECT_EQ(host.calls[1].command, "get:language");
    // A "tools" call at index i must have its "debug" twin at i - 1, with the same text behind
    // "Velkora: ".
    for (size_t i = 0; i < host.calls.size(); ++i) {
        if (host.calls[i].category != "tools")
            continue;
        // The index is unsigned: without this stop, i - 1 would wrap round for a "tools" call at
        // 0.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(host.calls[i - 1].category, "debug");
        EXPECT_EQ(host.calls[i - 1].command, "Velkora: " + *host.calls[i].command);
    }
    EXPECT_STREQ(p->name(), "Velkora");
    EXPECT_EQ(p->state(), 0);
    EXPECT_EQ(AllEditors(), 0u);
    p->exit(0);
    Unload(p);
}

TEST_F(PluginE2E, DoubleClicksOpenOneEditorPerKindAndTheOptions)
{
    auto p = Load();
    ASSERT_TRUE(p->ok());
    p->init(ScriptedHost::Callback());

    EXPECT_EQ(DoubleClick(*p, "VelkoraTexteditor"), 0);
    // The second double-click must leave the one open window as it is, not add another.
    EXPECT_EQ(DoubleClick(*p, "VelkoraTexteditor"), 0);
    EXPECT_EQ(Editors("Text Editor").size(), 1u);
    EXPECT_EQ(AllEditors(), 1u);
    EXPECT_EQ(p->state(), 0);

    struct Event {
        const char *plugin, *event, *item;
    };
    // Near misses of a valid event: another plug-in, wrong case in each of the three strings, a
    // different event, the root item, an empty item and null pointers. None may open a window or
    // dialog, or call the host.
    const Event ignored[] = {
        {"Other", "tools:tree:dblclick", "VelkoraPaneleditor"},
        {"velkora", "tools:tree:dblclick", "VelkoraPaneleditor"},
        {"Velkora", "tools:tree:click", "VelkoraPaneleditor"},
        {"Velkora", "tools:tree:DblClick", "VelkoraVieweditor"},
        {"Velkora", "tools:tree:dblclick", "velkorapaneleditor"},
        {"Velkora", "tools:tree:dblclick", "Velkoraroot"},
        {"Velkora", "tools:tree:dblclick", ""},
        {nullptr, nullptr, nullptr},
    };
    const size_t callsBefore = host.calls.size();
    for (const Event &e : ignored) {
        EXPECT_EQ(p->dispatcher(0, e.plugin, e.event, e.item), 0);
        EXPECT_EQ(AllEditors(), 1u) << (e.item ? e.item : "null");
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_EQ(host.calls.size(), callsBefore);

    EXPECT_EQ(RunClosingModal([&] { EXPECT_EQ(DoubleClick(*p, "VelkoraOptionen"), 0); }),
              "frmOptionen");
    EXPECT_EQ(RunClosingModal([&] { EXPECT_EQ(p->execute(), 0); }), "frmOptionen");
    // The dialog is closed by now but may only be queued for deletion; without this the search
    // below could still find it.
    DeletePosted();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "frmOptionen") << "the dialog destroys itself";

    DoubleClick(*p, "VelkoraPaneleditor");
    ASSERT_EQ(Editors("Panel Editor").size(), 1u);
    // The user closes the Panel editor: shutdown then records it as closed.
    Editors("Panel Editor")[0]->close();
    DeletePosted();
    EXPECT_EQ(Editors("Panel Editor").size(), 0u);

    // Text is still open, Panel was closed by hand and View was never opened, so exit must record
    // true, false and false.
    p->exit(0);
    EXPECT_EQ(AllEditors(), 0u);
    EXPECT_EQ(File().ReadString("TexteditorAutoStart"), "true");
    EXPECT_EQ(File().ReadString("PaneleditorAutoStart"), "false");
    EXPECT_EQ(File().ReadString("VieweditorAutoStart"), "false");
    Unload(p);
}

TEST_F(PluginE2E, EditorsOpenAtExitReopenAtTheNextStart)
{
    auto p = Load();
    ASSERT_TRUE(p->ok());
    p->init(ScriptedHost::Callback());
    DoubleClick(*p, "VelkoraVieweditor");
    DoubleClick(*p, "VelkoraTexteditor");
    p->exit(0);
    Unload(p);
    EXPECT_EQ(AllEditors(), 0u);
    // Read as raw bytes, not through SettingsFile, so the quotes, the equals sign and the line end
    // on disk are checked too.
    QFile file(QString::fromStdString(SettingsFile::DefaultPath()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("\"TexteditorAutoStart\"=\"true\"\n")) << text.constData();
    EXPECT_TRUE(text.contains("\"VieweditorAutoStart\"=\"true\"\n"));
    EXPECT_TRUE(text.contains("\"PaneleditorAutoStart\"=\"false\"\n"));

    p = Load();
    ASSERT_TRUE(p->ok());
    // The settings directory lasts for the whole test, so this init finds what the last exit wrote
    // and opens the windows without any double-click.
    p->init(ScriptedHost::Callback());
    EXPECT_EQ(Editors("Text Editor").size(), 1u);
    EXPECT_EQ(Editors("View Editor").size(), 1u);
    EXPECT_EQ(Editors("Panel Editor").size(), 0u);
    p->exit(0);
    Unload(p);
}

TEST_F(PluginE2E, OnlyExactlyTrueOpensAnEditor)
{
    struct Case {
        const char *text, *view, *panel;
        size_t texts, views, panels;
    };
    // The first row differs from "true" only by case or a trailing space and opens nothing; in the
    // second only the panel value matches.
    const Case cases[] = {
        {"True", "TRUE", "true ", 0, 0, 0},
        {"false", "1", "true", 0, 0, 1},
    };
    for (const Case &c : cases) {
        // Exit records the open state over these keys, so each case writes all three again, and
        // does so before init reads them.
        SettingsFile f = File();
        f.WriteString("TexteditorAutoStart", c.text);
        f.WriteString("VieweditorAutoStart", c.view);
        f.WriteString("PaneleditorAutoStart", c.panel);
        auto p = Load();
        ASSERT_TRUE(p->ok());
        p->init(ScriptedHost::Callback());
        EXPECT_EQ(Editors("Text Editor").size(), c.texts) << c.text;
        EXPECT_EQ(Editors("View Editor").size(), c.views) << c.view;
        EXPECT_EQ(Editors("Panel Editor").size(), c.panels) << c.panel;
        p->exit(0);
        Unload(p);
    }
}

TEST_F(PluginE2E, CharCaseIsWrittenAsZeroOnTheFirstStartAndKeptLater)
{
    auto p = Load();
    ASSERT_TRUE(p->ok());
    // Loading alone must not write the value; it appears only with init.
    EXPECT_FALSE(File().ValueExists("CharCase"));
    p->init(ScriptedHost::Callback());
    EXPECT_EQ(File().ReadInteger("CharCase"), 0);
    p->exit(0);
    Unload(p);

    // Any value other than the 0 of a first start would do: a start that wrote its default again
    // would show.
    File().WriteInteger("CharCase", 2);
    p = Load();
    ASSERT_TRUE(p->ok());
    p->init(ScriptedHost::Callback());
    p->exit(0);
    Unload(p);
    EXPECT_EQ(File().ReadInteger("CharCase"), 2);
}

TEST_F(PluginE2E, AHostThatAnswersNothing)
{
    // Neither the engine version nor the language is known now, yet all five items must be
    // registered and the captions must still be the English ones.
    host.answerNothing = true;
    auto p = Load();
    ASSERT_TRUE(p->ok());
    EXPECT_EQ(p->init(ScriptedHost::Callback()), 0);
    EXPECT_EQ(host.Commands("tools").size(), 5u);
    EXPECT_EQ(DoubleClick(*p, "VelkoraTexteditor"), 0);
    EXPECT_EQ(Editors("Text Editor").size(), 1u);
    EXPECT_EQ(RunClosingModal([&] { p->execute(); }), "frmOptionen");
    EXPECT_EQ(p->state(), 0);
    p->exit(0);
    Unload(p);
}

TEST_F(PluginE2E, ExportsBeforeInitAndAfterExitDoNothing)
{
    auto p = Load();
    ASSERT_TRUE(p->ok());
    EXPECT_EQ(DoubleClick(*p, "VelkoraTexteditor"), 0);
    // Called without RunClosingModal because no dialog may open; one that did would block the test
    // here.
    EXPECT_EQ(p->execute(), 0);
    p->exit(0);
    EXPECT_EQ(AllEditors(), 0u);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(p->state(), 0);
    Unload(p);
}

} // namespace

// Qt's caches outlive the plug-in: a font family, icon name or other text that
// is a literal inside the library must not stay in them after dlclose, or the
// next lookup reads unmapped memory. Ten rounds of load, use and unload, each
// opening every window kind, and a font and icon lookup after each unload.
TEST_F(PluginE2E, LoadsUsesAndUnloadsTenTimesInOneProcess)
{
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        auto p = Load();
        ASSERT_TRUE(p->ok());
        p->init(ScriptedHost::Callback());
        for (const char *item : {"VelkoraTexteditor", "VelkoraPaneleditor", "VelkoraVieweditor"})
            EXPECT_EQ(DoubleClick(*p, item), 0);
        EXPECT_EQ(AllEditors(), 3u);
        // Showing the windows may not paint them yet; grabbing forces it, which fills Qt's font
        // and icon caches while the library is still mapped.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->grab(); // lays out and paints every control with its fonts
        EXPECT_EQ(RunClosingModal([&] { DoubleClick(*p, "VelkoraOptionen"); }), "frmOptionen");
        QCoreApplication::processEvents();
        p->exit(0);
        Unload(p);
        ASSERT_EQ(dlopen(VELKORA_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr)
            << "the library stayed mapped, so this test would show nothing";

        // fromLatin1 copies the text to the heap, so the lookups here add no literal of their own
        // to the caches. The widths matter less than getting through the lookups without touching
        // unmapped memory.
        QFont font;
        font.setFamilies({QString::fromLatin1("MS Sans Serif"), QString::fromLatin1("Arial"),
                          QString::fromLatin1("Liberation Sans"),
                          QString::fromLatin1("DejaVu Sans Condensed")});
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(11);
        EXPECT_GT(QFontMetrics(font).horizontalAdvance(QString::fromLatin1("Panel")), 0);
        // Bold is a separate font request, so it is not simply answered by the regular font just
        // looked up.
        font.setBold(true);
        EXPECT_GT(QFontMetrics(font).horizontalAdvance(QString::fromLatin1("Panel")), 0);
        EXPECT_GT(QFontMetrics(QFont(QString::fromLatin1("Sans Serif"), 7, QFont::Bold))
                      .horizontalAdvance(QString::fromLatin1("12")),
                  0);
        QIcon::fromTheme(QString::fromLatin1("edit-undo")).pixmap(16, 16);
        QIcon::fromTheme(QString::fromLatin1("edit-redo")).pixmap(16, 16);
        // Parsing a style sheet and painting with it takes Qt through further shared state after
        // the unload.
        QWidget probe;
        probe.setStyleSheet(QString::fromLatin1("QToolButton { color: red; font-weight: bold; }"));
        probe.grab();
    }
}
