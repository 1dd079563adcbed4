// The window's saves: what it asks before a save goes ahead, and that a save
// that fails keeps the window and the edits.
#include "builderwindow.h"
#include "hosttestutil.h"
#include "pluginloader.h"
#include "scriptwatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include <sys/stat.h>

namespace velkora::host::test
{
namespace
{

// Drives saves through a BuilderWindow and its message boxes and follows them to the bytes on
// disk. WindowOnHost builds the window and cuts the watcher's conflict signal; a test then opens a
// script, edits it in its QsciScintilla editor and triggers the save action or closes the window.
// Where a message box is expected, an Answers object made beforehand clicks a button from a timer
// and records which box came up.
struct WindowOnHost {
    WindowOnHost()
    {
        host.makeCurrent();
        window.setQuiet(false);
        // Saved before the watch reports the change: the save itself has to
        // see it.
        QObject::disconnect(window.scriptWatcher(), &ScriptWatcher::conflict, nullptr, nullptr);
    }
    // The order matters: members are built from top to bottom, and window takes references to host
    // and plugins, so both must exist before it and be destroyed after it.
    Host host;
    PluginManager plugins;
    BuilderWindow window{host, plugins};
};

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Answers each message box from inside its own event loop with the first of
// the buttons named that it has, and keeps the boxes' names in order.
struct Answers {
    // While a box holds up the save, its event loop still fires this timer, so a test on the same
    // thread can answer. The list is captured by copy because the parameter is gone by then.
    explicit Answers(QStringList buttons)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, buttons] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // No box is up yet, or none any more; the next tick looks again.
            if (!box)
                return;
            // The wanted texts form the outer loop, so their order decides which button wins, not
            // the order in the box. A box with none of them stays open and holds the test.
            for (const QString &wanted : buttons)
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == wanted) {
                        // Noted before the click, which may close the box and let its owner
                        // destroy it.
                        asked << box->objectName();
                        b->click();
                        return;
                    }
        });
        timer.start(10);
    }
    QTimer timer;
    QStringList asked;
};

TEST(BuilderWindowSave, AsksWhenAnotherProgramSavedTheFileJustBefore)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "a.wdl", "panel a { }\n");
    WindowOnHost w;
    ASSERT_EQ(w.window.openScripts({path}, true), 1);
    QsciScintilla *editor = w.window.editorOf(path);
    editor->append("panel mine { }\n");
    WriteFile(dir, "a.wdl", "panel theirs { }\n");
    {
        // Each Answers has a block of its own, so its timer is gone before the next one starts
        // with other buttons. Cancel is given with and without the mnemonic, as the label can
        // differ by platform.
        Answers answers({"&Cancel", "Cancel"});
        EXPECT_FALSE(w.window.SaveActionTriggered());
        EXPECT_EQ(answers.asked, QStringList({"ScriptChangedBeforeSaveQuestion"}));
    }
    EXPECT_EQ(Bytes(path), "panel theirs { }\n");
    EXPECT_TRUE(editor->isModified());
    {
        Answers answers({"&Save Over It"});
        EXPECT_TRUE(w.window.SaveActionTriggered());
        EXPECT_EQ(answers.asked, QStringList({"ScriptChangedBeforeSaveQuestion"}));
    }
    EXPECT_EQ(Bytes(path), "panel a { }\npanel mine { }\n");
    EXPECT_FALSE(editor->isModified());

    editor->append("panel more { }\n");
    WriteFile(dir, "a.wdl", "panel last { }\n");
    {
        Answers answers({"&Read Again"});
        // Reading again is no save, hence false: the line just appended is given up for the text
        // on disk.
        EXPECT_FALSE(w.window.SaveActionTriggered());
    }
    EXPECT_EQ(editor->text(), "panel last { }\n");
    EXPECT_FALSE(editor->isModified());
    EXPECT_EQ(Bytes(path), "panel last { }\n");
}

TEST(BuilderWindowSave, AsksBeforeSavingAsUtf8WhatWindows1252CannotHold)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "a.wdl", "string s = \"caf\xE9\";\n");
    WindowOnHost w;
    ASSERT_EQ(w.window.openScripts({path}, true), 1);
    QsciScintilla *editor = w.window.editorOf(path);
    editor->append(QStringLiteral("// \u2192\n"));
    {
        Answers answers({"&Cancel", "Cancel"});
        // Cancelling leaves the old bytes and the edit alone, so the second save meets the same
        // question.
        EXPECT_FALSE(w.window.SaveActionTriggered());
        EXPECT_EQ(answers.asked, QStringList({"ScriptEncodingQuestion"}));
    }
    EXPECT_EQ(Bytes(path), "string s = \"caf\xE9\";\n");
    EXPECT_TRUE(editor->isModified());
    {
        Answers answers({"Save as &UTF-8"});
        EXPECT_TRUE(w.window.SaveActionTriggered());
    }
    EXPECT_EQ(Bytes(path), "\xEF\xBB\xBFstring s = \"caf\xC3\xA9\";\n// \xE2\x86\x92\n");
    EXPECT_FALSE(editor->isModified());
}

TEST(BuilderWindowSave, AnEditLeavesTheStrayBytesOfAUtf8ScriptAsTheyWere)
{
    QTemporaryDir dir;
    const QByteArray rest = "// caf\xE9 \xFF\xC0\xAF \xE2\x82\xAC\n";
    const QString path = WriteFile(dir, "a.wdl", "\xEF\xBB\xBFpanel a { }\n" + rest);
    WindowOnHost w;
    ASSERT_EQ(w.window.openScripts({path}, true), 1);
    QsciScintilla *editor = w.window.editorOf(path);
    editor->insertAt(QStringLiteral("b"), 0, 6);
    editor->setModified(true);
    // No Answers is at hand, so this save has to go through without a question; a box would hold
    // the test.
    EXPECT_TRUE(w.window.SaveActionTriggered());
    EXPECT_EQ(Bytes(path), "\xEF\xBB\xBFpanel ba { }\n" + rest);
}

TEST(BuilderWindowSave, QuitWithASaveThatFailsKeepsTheWindowAndTheEdits)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "a.wdl", "panel a { }\n");
    // Taken before the window opens the script, so the save made on closing is refused.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    WindowOnHost w;
    ASSERT_EQ(w.window.openScripts({path}, true), 1);
    w.window.show();
    QsciScintilla *editor = w.window.editorOf(path);
    editor->append("panel mine { }\n");
    {
        // Two boxes are expected, one that offers to save and one that reports the failure; the
        // list has buttons for both.
        Answers answers({"&Save All", "&Save", "Save", "&OK", "OK"});
        EXPECT_FALSE(w.window.close());
        EXPECT_EQ(answers.asked.size(), 2);
    }
    EXPECT_TRUE(w.window.isVisible());
    EXPECT_TRUE(editor->isModified());
    EXPECT_EQ(Bytes(path), "panel a { }\n");
    ::chmod(QFile::encodeName(path).constData(), 0644);
}

} // namespace
} // namespace velkora::host::test
