/*
 * Drives the plugin through its entry points PluginInit, PluginDispatch and PluginExit, with a
 * scripted host taking the place of a real one. The fixture points the settings path into a
 * temporary folder, so values written before PluginInit are what start-up reads, and what
 * PluginExit writes can be read back. Results are judged from outside: the editor registry, the
 * commands the host recorded, the raw settings text and stderr. Shutdown runs again in the
 * fixture's destructor, so a test may end with the plugin running or already closed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include "controls/kivValueList.h"
#include "windows/editorWindow.h"
#include "platform/pluginState.h"
#include "platform/language.h"
#include "scriptedHost.h"
#include "shell/editorRegistry.h"
#include "shell/pluginEntry.h"

using namespace velkora;
using velkora::testhost::ScriptedHost;

namespace
{

// Notes the Kind of an editor at the moment it is shown. Installed on qApp it sees events for
// objects of other types too, which the cast sorts out.
class ShowOrder : public QObject
{
  public:
    std::vector<ObjectKind> kinds;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            if (auto *editor = qobject_cast<TfrmEditor *>(o))
                kinds.push_back(editor->Kind);
        // False passes the event on to its receiver, so watching does not alter the start-up being
        // watched.
        return false;
    }
};

class EntryTest : public ::testing::Test
{
  protected:
    EntryTest()
    {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        // Must be set before PluginInit, and before File() asks for the default path. The members
        // are already built when this body runs, so config has its folder.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }
    ~EntryTest() override
    {
        PluginExit();
        // Objects given to deleteLater wait for an event loop. Flushing them here destroys them
        // while host and config still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qputenv("XDG_CONFIG_HOME", saved_);
    }
    SettingsFile File() const
    {
        return SettingsFile(SettingsFile::DefaultPath(), SettingsFile::DefaultKey);
    }
    QTemporaryDir config;
    ScriptedHost host;

  private:
    QByteArray saved_;
};

TEST_F(EntryTest, AutostartOpensTextThenViewThenPanel)
{
    SettingsFile f = File();
    // Written in the reverse of the expected opening order, so the order seen below cannot come
    // from the order in the file.
    f.WriteString("PaneleditorAutoStart", "true");
    f.WriteString("VieweditorAutoStart", "true");
    f.WriteString("TexteditorAutoStart", "true");
    ShowOrder order;
    qApp->installEventFilter(&order);
    PluginInit(ScriptedHost::Callback());
    qApp->removeEventFilter(&order);
    EXPECT_EQ(order.kinds,
              (std::vector<ObjectKind>{ObjectKind::Text, ObjectKind::View, ObjectKind::Panel}));
    EXPECT_EQ(PluginState(), 0);
}

TEST_F(EntryTest, ExitWritesTheThreeValuesInOrder)
{
    PluginInit(ScriptedHost::Callback());
    // Leaves the panel editor as the one open at exit, which is why its value is saved as "true"
    // and the other two as "false".
    PluginDispatch("Velkora", "tools:tree:dblclick", "VelkoraPaneleditor");
    PluginExit();
    EXPECT_FALSE(PluginInitialised());
    EXPECT_EQ(ChannelIfAny(), nullptr);
    for (ObjectKind kind : {ObjectKind::Text, ObjectKind::Panel, ObjectKind::View})
        EXPECT_TRUE(EditorList(kind).empty());
    QFile file(QString::fromStdString(SettingsFile::DefaultPath()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const qsizetype t = text.indexOf("\"TexteditorAutoStart\"=\"false\"");
    const qsizetype v = text.indexOf("\"VieweditorAutoStart\"=\"false\"");
    const qsizetype p = text.indexOf("\"PaneleditorAutoStart\"=\"true\"");
    // indexOf gives -1 for a missing text, so t >= 0 together with t < v < p proves that all three
    // entries exist as well as their order.
    EXPECT_GE(t, 0);
    EXPECT_LT(t, v);
    EXPECT_LT(v, p);
}

TEST_F(EntryTest, AnUnreadableAutostartValueSkipsOnlyItsEditor)
{
    SettingsFile f = File();
    // An integer where start-up expects a text: the text editor stays closed, while the panel
    // value is still read and obeyed.
    f.WriteInteger("TexteditorAutoStart", 1);
    f.WriteString("PaneleditorAutoStart", "true");
    PluginInit(ScriptedHost::Callback());
    EXPECT_TRUE(EditorList(ObjectKind::Text).empty());
    EXPECT_EQ(EditorList(ObjectKind::Panel).size(), 1u);
    EXPECT_EQ(host.Commands("tools").size(), 5u);
}

// Without anyone to answer (a host that exits without asking, a run from the
// command line) nothing is written and stderr names what was dropped; an
// answer through the dispatcher settles the edits first.
TEST_F(EntryTest, ExitWithUnwrittenEditsSaysOnStderrWhatWasDropped)
{
    for (const char *language : {"english", "deutsch"}) {
        SCOPED_TRACE(language);
        PluginInit(ScriptedHost::Callback());
        SetLanguageFilePath(LibraryDir() + language + ".ini");
        PluginDispatch("Velkora", "tools:tree:dblclick", "VelkoraTexteditor");
        TfrmEditor *editor = EditorList(ObjectKind::Text).at(0);
        editor->KivValueList1->SetEditorText("lost_title");
        editor->KivValueList1->CommitValue();

        // Asking reports the edit to the host but does not settle it, so PluginExit below still
        // has something to drop.
        PluginDispatch("Velkora", "host:quit:ask", "");
        const std::vector<std::string> named = host.Commands("unwritten");
        ASSERT_EQ(named.size(), 1u);
        EXPECT_NE(named[0].find("lost_title"), std::string::npos) << named[0];

        testing::internal::CaptureStderr();
        PluginExit();
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string words = std::string(language) == "deutsch" ? "verworfen" : "dropped";
        EXPECT_NE(said.find(words), std::string::npos) << said;
        EXPECT_NE(said.find("lost_title"), std::string::npos) << said;
        // Without this the second language would find two "unwritten" commands and fail the check
        // for exactly one.
        host.calls.clear();
    }

    // Discarded through the dispatcher: nothing is said.
    PluginInit(ScriptedHost::Callback());
    PluginDispatch("Velkora", "tools:tree:dblclick", "VelkoraTexteditor");
    EditorList(ObjectKind::Text).at(0)->KivValueList1->SetEditorText("gone");
    EditorList(ObjectKind::Text).at(0)->KivValueList1->CommitValue();
    // Settles the edit, so the question that follows has nothing to name and the exit stays silent
    // about "gone".
    PluginDispatch("Velkora", "host:quit:discard", "");
    PluginDispatch("Velkora", "host:quit:ask", "");
    EXPECT_TRUE(host.Commands("unwritten").empty());
    testing::internal::CaptureStderr();
    PluginExit();
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("gone"), std::string::npos);
}

} // namespace
