// gst-builder on its own display with the built plug-in: keys typed into the
// QScintilla editor reach an open editor, and its edits reach the script.
#include "builderwindow.h"
#include "controls/kivValueList.h"
#include "host.h"
#include "pluginloader.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velkora::host
{
namespace
{

// Gives each test its own copy of the demo project, a host, the built plug-in and the window, with
// interface.wdl as the script to type in. The window refers to the host and the plug-ins, so the
// parts are made in that order and taken down in reverse.
class LiveApp : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid() && demo.isValid());
        // Kept for TearDown. The variable is set before the host, plug-in and window exist, so
        // settings looked up through it go to the temporary folder and not to the user's own.
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        const QDir from(QStringLiteral(VELKORA_SOURCE_DIR "/examples/demo"));
        // The test edits scripts, so it works on a copy; relative paths keep the subfolders in
        // place.
        QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = demo.path() + u'/' + from.relativeFilePath(source);
            // QFile::copy() does not create folders, so the target's folder has to be there first.
            QDir().mkpath(QFileInfo(target).absolutePath());
            ASSERT_TRUE(QFile::copy(source, target));
        }
        HostSettings settings;
        settings.projectFolder = demo.path();
        host = std::make_unique<Host>(settings);
        host->makeCurrent();
        plugins = std::make_unique<PluginManager>();
        QString error;
        ASSERT_TRUE(plugins->loadFile(QStringLiteral(VELKORA_PLUGIN_PATH), &error))
            << error.toStdString();
        window = std::make_unique<BuilderWindow>(*host, *plugins);
        window->setQuiet(true);
        ASSERT_EQ(window->openScripts({demo.filePath("main.wdl"), demo.filePath("interface.wdl")},
                                      true),
                  2);
        window->show();
        plugins->initAll(Host::callback());
        script = window->editorOf(demo.filePath("interface.wdl"));
        ASSERT_NE(script, nullptr);
    }
    void TearDown() override
    {
        // A failed ASSERT in SetUp skips the test but still leads here, so the window may not
        // exist.
        if (window)
            window->close();
        // Objects left to deleteLater() go now, while the plug-in and the host still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
        plugins.reset();
        host.reset();
        qputenv("XDG_CONFIG_HOME", previousConfig);
    }
    // Sends the tool tree's double-click message in place of a real click, then looks for the
    // editor's window by object name. Null means that none is visible.
    QWidget *OpenTextEditor()
    {
        plugins->broadcast(QStringLiteral("tools:tree:dblclick"),
                           QStringLiteral("VelkoraTexteditor"));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"frmEditor" && w->isVisible())
                return w;
        return nullptr;
    }
    // Events run until `done` holds, at most two seconds.
    static bool Until(const std::function<bool()> &done)
    {
        QElapsedTimer clock;
        clock.start();
        // qWait() keeps the event loop running, so timers and repaints can bring the condition
        // about.
        while (!done() && clock.elapsed() < 2000)
            QTest::qWait(10);
        return done();
    }
    // Puts the caret after `text` in the script and gives it the keys.
    void CaretAfter(const QString &text)
    {
        // Takes the first match. A miss returns only from this function, which is why the caller
        // wraps it in ASSERT_NO_FATAL_FAILURE.
        const int at = int(script->text().indexOf(text));
        ASSERT_GE(at, 0) << text.toStdString();
        int line = 0, column = 0;
        script->lineIndexFromPosition(at + int(text.size()), &line, &column);
        script->activateWindow();
        script->setFocus();
        script->setCursorPosition(line, column);
    }

    // Declared before the parts that use them, so the folders are removed last.
    QTemporaryDir config;
    QTemporaryDir demo;
    QByteArray previousConfig;
    std::unique_ptr<Host> host;
    std::unique_ptr<PluginManager> plugins;
    std::unique_ptr<BuilderWindow> window;
    QsciScintilla *script = nullptr;
};

TEST_F(LiveApp, KeysTypedInTheScriptReachTheEditorAndItsEditsReachTheScript)
{
    QWidget *editor = OpenTextEditor();
    ASSERT_NE(editor, nullptr);
    auto *chooser = editor->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    ASSERT_NE(chooser, nullptr);
    chooser->setCurrentIndex(chooser->findText("title_text"));
    // Setting the index from code does not emit activated(), which Qt sends only for a user's
    // choice.
    emit chooser->activated(chooser->currentIndex());
    const auto *list = static_cast<const TKivValueList *>(
        editor->findChild<QWidget *>(QStringLiteral("KivValueList1")));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetValue("pos_x"), "24");
    editor->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->click();
    QWidget *preview = editor->findChild<QWidget *>(QStringLiteral("PaintBox1"));
    auto *note = editor->findChild<QLabel *>(QStringLiteral("beschreibung"));
    ASSERT_TRUE(preview && note);
    const QImage before = preview->grab().toImage();

    ASSERT_NO_FATAL_FAILURE(CaretAfter("pos_x = 24"));
    QTest::keyClick(script, Qt::Key_0);
    ASSERT_TRUE(Until([&] { return list->GetValue("pos_x") == "240"; }))
        << list->GetValue("pos_x");
    ASSERT_TRUE(Until([&] { return preview->grab().toImage() != before; }));

    // Through a state that does not parse (a string that hides the "}"): the
    // editor keeps its values.
    QTest::keyClicks(script, QStringLiteral("\""));
    ASSERT_TRUE(Until([&] { return note->text().contains("the definition does not parse"); }))
        << note->text().toStdString();
    EXPECT_EQ(list->GetValue("pos_x"), "240");
    // Without the quote the text parses again, and 5 typed after 240 gives 2405.
    QTest::keyClick(script, Qt::Key_Backspace);
    QTest::keyClicks(script, QStringLiteral("5"));
    ASSERT_TRUE(Until([&] { return list->GetValue("pos_x") == "2405"; }));
    EXPECT_FALSE(note->text().contains("does not parse"));

    // Undone in the script, the editor and its preview are back where they began.
    for (int i = 0; i < 6 && list->GetValue("pos_x") != "24"; ++i) {
        // How many keys one undo takes back is up to the script editor, so the loop stops once 24
        // is back, after six steps at most. A step that falls short waits out the two seconds.
        QTest::keyClick(script, Qt::Key_Z, Qt::ControlModifier);
        Until([&] { return list->GetValue("pos_x") == "24"; });
    }
    ASSERT_EQ(list->GetValue("pos_x"), "24");
    EXPECT_TRUE(Until([&] { return preview->grab().toImage() == before; }));

    // With "Write as you edit" an entry left goes into the script at once,
    // and one Ctrl+Z there takes it back.
    auto *option = editor->findChild<QAction *>(QStringLiteral("WriteAsYouEditAction"));
    ASSERT_NE(option, nullptr);
    option->trigger();
    ASSERT_TRUE(option->isChecked());
    const QString text = script->text();
    auto *listWidget = editor->findChild<QWidget *>(QStringLiteral("KivValueList1"));
    // The entry's index is turned into a row of the list first. The click then goes to the middle
    // of that row, near the right edge, where the value is edited.
    const int row = list->RowOfEntry(list->Values().IndexOf("pos_x"));
    ASSERT_GE(row, 0);
    QTest::mouseClick(listWidget, Qt::LeftButton, {},
                      QPoint(listWidget->width() - 20,
                             row * TKivValueList::RowHeight + TKivValueList::RowHeight / 2));
    auto *edit = listWidget->findChild<QLineEdit *>(QStringLiteral("Editor"));
    ASSERT_TRUE(edit && edit->isVisible());
    // Selects the old value so that 31 replaces it; leaving with Down then writes it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("31"));
    QTest::keyClick(edit, Qt::Key_Down);
    QString written = text;
    // Eleven is the length of "pos_x = 24;".
    written.replace(written.indexOf(QStringLiteral("pos_x = 24;")), 11,
                    QStringLiteral("pos_x = 31;"));
    // Checked without Until: the write must be done when the key event returns.
    EXPECT_EQ(script->text().toStdString(), written.toStdString());
    EXPECT_FALSE(editor->windowTitle().endsWith('*'));
    script->setFocus();
    QTest::keyClick(script, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(script->text().toStdString(), text.toStdString());
    EXPECT_TRUE(Until([&] { return list->GetValue("pos_x") == "24"; }));
    option->trigger();
}

} // namespace
} // namespace velkora::host
