// gst-builder's window with the built plug-in, driven as a person drives it:
// double-clicks in the tools tree, the editors' controls found by their names,
// the script seen in the QScintilla editor and through the host's index.
#include "builderwindow.h"
#include "controls/kivValueList.h"
#include "host.h"
#include "pluginloader.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace velkora::host
{
namespace
{

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The demo project copied into a folder of its own, so saving touches nothing
// of the source tree.
void CopyDemo(const QString &to)
{
    const QDir from(QStringLiteral(VELKORA_SOURCE_DIR "/examples/demo"));
    QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + u'/' + from.relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(source, target)) << source.toStdString();
    }
}

QWidget *EditorWindow(const QString &caption)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == u"frmEditor" && w->windowTitle() == caption && w->isVisible())
            return w;
    return nullptr;
}

QStringList ChooserItems(QWidget *editor)
{
    auto *chooser = editor->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    QStringList names;
    for (int i = 0; chooser && i < chooser->count(); ++i)
        names << chooser->itemText(i);
    return names;
}

// The value list is the plug-in's own widget, built from the same sources as
// this program's copy of it; it is read, never changed, through that copy.
const TKivValueList *ValueList(QWidget *editor)
{
    return static_cast<const TKivValueList *>(
        editor->findChild<QWidget *>(QStringLiteral("KivValueList1")));
}

template <typename T> T *Control(QWidget *editor, const char *name)
{
    T *control = editor->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Types a value into the first entry of the value list, as a user does, and
// leaves the row with Down so the value is taken.
void TypeIntoFirstEntry(QWidget *editor, const QString &text)
{
    auto *list = editor->findChild<QWidget *>(QStringLiteral("KivValueList1"));
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list, Qt::LeftButton, {},
                      QPoint(list->width() - 20, TKivValueList::RowHeight / 2));
    auto *edit = list->findChild<QLineEdit *>(QStringLiteral("Editor"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isVisible());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Down);
}

// Answers the next modal box or dialog from inside its own event loop;
// `answer` gets the modal widget and closes it.
class ModalAnswer
{
  public:
    explicit ModalAnswer(std::function<void(QWidget *)> answer) : answer_(std::move(answer))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                timer_.stop();
                seen_ = modal->objectName().isEmpty() ? QStringLiteral("<unnamed>")
                                                      : modal->objectName();
                if (auto *box = qobject_cast<QMessageBox *>(modal))
                    text_ = box->text();
                answer_(modal);
            }
        });
        timer_.start();
    }
    // What was answered: the modal widget's name ("" when none came) and,
    // for a message box, its text.
    const QString &seen() const { return seen_; }
    const QString &text() const { return text_; }

  private:
    std::function<void(QWidget *)> answer_;
    QTimer timer_;
    QString seen_;
    QString text_;
};

void ClickBoxButton(QWidget *modal, QMessageBox::StandardButton which)
{
    auto *box = qobject_cast<QMessageBox *>(modal);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->button(which), nullptr);
    box->button(which)->click();
}

// One run of gst-builder: host, plug-ins and window, as RunGstBuilder sets
// them up, on the demo copy.
struct Session {
    explicit Session(const QString &project)
    {
        HostSettings settings;
        settings.projectFolder = project;
        host = std::make_unique<Host>(settings);
        host->makeCurrent();
        plugins = std::make_unique<PluginManager>();
        QString error;
        loaded = plugins->loadFile(QStringLiteral(VELKORA_PLUGIN_PATH), &error);
        EXPECT_TRUE(loaded) << error.toStdString();
        window = std::make_unique<BuilderWindow>(*host, *plugins);
        window->setQuiet(true);
        EXPECT_EQ(window->openScripts({project + QStringLiteral("/main.wdl")}, true), 1);
        window->show();
        plugins->initAll(Host::callback());
    }
    ~Session()
    {
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
        plugins.reset();
        host.reset();
    }

    // Double-clicks the tools-tree item with that caption.
    void DoubleClickTool(const QString &caption)
    {
        QTreeView *tree = window->toolsTree();
        const QModelIndexList found =
            tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, caption, 1,
                                 Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        tree->scrollTo(found[0]);
        const QPoint at = tree->visualRect(found[0]).center();
        // What the window system delivers: press, release, double-click, release.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    }
    QWidget *OpenEditor(const QString &toolCaption, const QString &windowCaption)
    {
        DoubleClickTool(toolCaption);
        QWidget *editor = EditorWindow(windowCaption);
        EXPECT_NE(editor, nullptr) << windowCaption.toStdString();
        return editor;
    }
    QsciScintilla *Script(const QString &name) const
    {
        return window->editorOf(QDir(project()).filePath(name));
    }
    QString project() const { return host->workspace().projectFolder(); }
    std::optional<Element> Find(const QString &kind, const QString &name) const
    {
        const QList<Element> found = host->workspace().elements(kind, name);
        if (found.size() != 1)
            return std::nullopt;
        return found[0];
    }

    std::unique_ptr<Host> host;
    std::unique_ptr<PluginManager> plugins;
    std::unique_ptr<BuilderWindow> window;
    bool loaded = false;
};

// A fresh copy of the demo and a settings folder of its own, so a run starts
// without what an earlier one left (autostart, geometry, case option).
class DemoCopy
{
  public:
    DemoCopy() : previousConfig_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        CopyDemo(folder());
    }
    ~DemoCopy() { qputenv("XDG_CONFIG_HOME", previousConfig_); }

    QString folder() const { return QDir::cleanPath(demo_.path()); }
    QString file(const QString &name) const { return folder() + u'/' + name; }

  private:
    QTemporaryDir config_;
    QTemporaryDir demo_;
    QByteArray previousConfig_;
};

class AppEndToEnd : public ::testing::Test
{
  protected:
    QString demo() const { return copy_.folder(); }
    QString DemoFile(const QString &name) const { return copy_.file(name); }

    DemoCopy copy_;
};

struct EditorCase {
    const char *tool;
    const char *caption;
    const char *label;
    QStringList objects;
    int entries;
    const char *firstValue;
};

TEST_F(AppEndToEnd, EachEditorOpensFromTheToolsTreeAndListsTheDemoObjects)
{
    const EditorCase cases[] = {
        {"Panel Editor",
         "Panel Editor",
         "Panels:",
         {"main_panel", "status_panel", "NULL"},
         13,
         "NoNamePanel"},
        {"View Editor", "View Editor", "Views:", {"camera", "map_view", "NULL"}, 24, "NoNameView"},
        {"Text Editor",
         "Text Editor",
         "Texts:",
         {"title_text", "help_text", "NULL"},
         22,
         "NoNameText"},
    };
    Session s(demo());
    ASSERT_TRUE(s.loaded);
    for (const EditorCase &c : cases) {
        SCOPED_TRACE(c.tool);
        QWidget *editor = s.OpenEditor(c.tool, c.caption);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(Control<QLabel>(editor, "Label2")->text(), c.label);
        EXPECT_EQ(ChooserItems(editor), c.objects);
        const TKivValueList *list = ValueList(editor);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Count(), c.entries);
        EXPECT_EQ(list->Entry(0).ValueName, "name");
        EXPECT_EQ(list->Editor->text(), c.firstValue);
        EXPECT_FALSE(Control<QPushButton>(editor, "Button2")->isEnabled());
        EXPECT_FALSE(s.plugins->anyBusy());

        // A second double-click brings the same window back.
        s.DoubleClickTool(c.tool);
        EXPECT_EQ(EditorWindow(c.caption), editor);
    }
}

TEST_F(AppEndToEnd, RefreshListsAnObjectAddedInTheScript)
{
    Session s(demo());
    ASSERT_TRUE(s.loaded);
    QWidget *editor = s.OpenEditor("View Editor", "View Editor");
    ASSERT_NE(editor, nullptr);
    QsciScintilla *script = s.Script("main.wdl");
    ASSERT_NE(script, nullptr);
    script->setCursorPosition(2, 0);
    script->insert(QStringLiteral("VIEW added_view { arc = 45; }\n"));

    EXPECT_EQ(ChooserItems(editor), QStringList({"camera", "map_view", "NULL"}));
    QTest::mouseClick(Control<QToolButton>(editor, "SpeedButton1"), Qt::LeftButton);
    EXPECT_EQ(ChooserItems(editor), QStringList({"added_view", "camera", "map_view", "NULL"}));
}

TEST_F(AppEndToEnd, ReplaceWritesTheObjectAtTheCaretAndSavesIt)
{
    Session s(demo());
    ASSERT_TRUE(s.loaded);
    QsciScintilla *script = s.Script("main.wdl");
    ASSERT_NE(script, nullptr);
    const QString before = script->text();
    QWidget *editor = s.OpenEditor("Text Editor", "Text Editor");
    ASSERT_NE(editor, nullptr);

    TypeIntoFirstEntry(editor, QStringLiteral("hello_text"));
    script->setCursorPosition(2, 0);
    QTest::mouseClick(Control<QPushButton>(editor, "Button1"), Qt::LeftButton);

    // The demo's scripts end their lines with LF, and so does what is added.
    QStringList lines = before.split(u'\n');
    lines[2].prepend(QStringLiteral("text hello_text {\n  flags = visible;\n}"));
    const QString expected = lines.join(u'\n');
    EXPECT_EQ(script->text().toStdString(), expected.toStdString());
    const std::optional<Element> added = s.Find("text", "hello_text");
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->line, 2);
    EXPECT_EQ(added->fileName, DemoFile("main.wdl"));

    EXPECT_TRUE(script->isModified());
    EXPECT_TRUE(s.window->SaveActionTriggered());
    EXPECT_EQ(ReadBytes(DemoFile("main.wdl")).toStdString(), expected.toStdString());
    EXPECT_FALSE(script->isModified());
}

struct SelectCase {
    const char *name;
    bool openFirst; // interface.wdl open in a tab, main.wdl active
    const char *question;
};

TEST(AppEndToEndSelect, FindsTheDefinitionInItsScriptAndReplaceEditsIt)
{
    const SelectCase cases[] = {
        {"not loaded", false, "The file that defines the object is not open. Open it?"},
        {"not active", true,
         "The file that defines the object is not the active script. Make it active?"},
    };
    for (const SelectCase &c : cases) {
        SCOPED_TRACE(c.name);
        const DemoCopy copy;
        Session s(copy.folder());
        ASSERT_TRUE(s.loaded);
        if (c.openFirst) {
            ASSERT_EQ(s.window->openScripts({copy.file("interface.wdl")}, true), 1);
            s.window->scriptTabs()->setCurrentIndex(0);
        }
        const QByteArray onDisk = ReadBytes(copy.file("interface.wdl"));
        const std::optional<Element> old = s.Find("text", "title_text");
        const std::optional<Element> viewBefore = s.Find("view", "camera");
        ASSERT_TRUE(old.has_value() && viewBefore.has_value());

        QWidget *editor = s.OpenEditor("Text Editor", "Text Editor");
        ASSERT_NE(editor, nullptr);
        // The name as written in the script differs in letter case.
        TypeIntoFirstEntry(editor, QStringLiteral("Title_Text"));
        auto *select = Control<QPushButton>(editor, "Button2");
        // Reading an object enables the button; the test uses a name instead.
        select->setEnabled(true);
        {
            ModalAnswer yes([](QWidget *m) { ClickBoxButton(m, QMessageBox::Yes); });
            QTest::mouseClick(select, Qt::LeftButton);
            EXPECT_EQ(yes.text(), c.question);
        }

        QsciScintilla *script = s.Script("interface.wdl");
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(s.window->scriptTabs()->currentWidget(), script);
        int l1, c1, l2, c2;
        script->getSelection(&l1, &c1, &l2, &c2);
        const int close = old->line + 12;
        EXPECT_EQ(script->text(close), QStringLiteral("}\n"));
        EXPECT_EQ(QList<int>({l1, c1, l2, c2}), QList<int>({old->line, 0, close, 1}));

        QTest::mouseClick(Control<QPushButton>(editor, "Button1"), Qt::LeftButton);
        QStringList lines = QString::fromLatin1(onDisk).split(u'\n');
        lines.remove(old->line, close - old->line + 1);
        lines.insert(old->line, QStringLiteral("text Title_Text {\n  flags = visible;\n}"));
        EXPECT_EQ(script->text().toStdString(), lines.join(u'\n').toStdString());

        // The index follows: the definition in its new form, the later ones
        // moved up by the lines that went away.
        const std::optional<Element> now = s.Find("text", "title_text");
        ASSERT_TRUE(now.has_value());
        EXPECT_EQ(now->name, "Title_Text");
        EXPECT_EQ(now->line, old->line);
        EXPECT_EQ(now->definition, "{");
        const std::optional<Element> viewAfter = s.Find("view", "camera");
        ASSERT_TRUE(viewAfter.has_value());
        EXPECT_EQ(viewAfter->line, viewBefore->line - 10);
    }
}

struct OptionsCase {
    const char *button;
    int choice;
    const char *keyword;
};

TEST_F(AppEndToEnd, OptionsOpensModallyAndOnlyOkKeepsTheChoice)
{
    const OptionsCase cases[] = {
        {"BitBtn2", 1, "text"}, // Cancel
        {"BitBtn1", 1, "TEXT"}, // OK
        {"BitBtn1", 2, "Text"},
    };
    Session s(demo());
    ASSERT_TRUE(s.loaded);
    QWidget *editor = s.OpenEditor("Text Editor", "Text Editor");
    ASSERT_NE(editor, nullptr);
    QsciScintilla *script = s.Script("main.wdl");
    ASSERT_NE(script, nullptr);
    for (const OptionsCase &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.choice));
        bool wasModal = false;
        {
            ModalAnswer answer([&](QWidget *dialog) {
                wasModal = dialog->isModal();
                Control<QComboBox>(dialog, "ComboBox1")->setCurrentIndex(c.choice);
                QTest::mouseClick(Control<QPushButton>(dialog, c.button), Qt::LeftButton);
            });
            s.DoubleClickTool("Options");
            // The double-click returns only once the dialog has closed.
            EXPECT_EQ(answer.seen(), "frmOptionen");
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        }
        EXPECT_TRUE(wasModal);

        script->selectAll(false);
        script->setCursorPosition(0, 0);
        QTest::mouseClick(Control<QPushButton>(editor, "Button1"), Qt::LeftButton);
        EXPECT_TRUE(script->text().startsWith(QLatin1String(c.keyword) + " NoNameText {"))
            << script->text(0).toStdString();
    }
}

TEST_F(AppEndToEnd, EditorsOpenAtQuitComeBackWithTheirPlaceAndSize)
{
    const QRect placed(130, 150, 700, 520);
    {
        Session s(demo());
        ASSERT_TRUE(s.loaded);
        QWidget *view = s.OpenEditor("View Editor", "View Editor");
        ASSERT_NE(view, nullptr);
        view->setGeometry(placed);
        // Closing by the user stores the place; quitting later does not.
        QTest::mouseClick(Control<QPushButton>(view, "BitBtn1"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(EditorWindow("View Editor"), nullptr);
        view = s.OpenEditor("View Editor", "View Editor");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->geometry(), placed);
        view->move(300, 320);
        ASSERT_NE(s.OpenEditor("Text Editor", "Text Editor"), nullptr);
    }
    EXPECT_EQ(EditorWindow("View Editor"), nullptr);

    Session again(demo());
    ASSERT_TRUE(again.loaded);
    QWidget *view = EditorWindow("View Editor");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->geometry(), placed);
    EXPECT_NE(EditorWindow("Text Editor"), nullptr);
    EXPECT_EQ(EditorWindow("Panel Editor"), nullptr);
    EXPECT_EQ(ChooserItems(view), QStringList({"camera", "map_view", "NULL"}));
}

} // namespace
} // namespace velkora::host

namespace velkora::host
{
namespace
{

// Another program changing a script under an editor's object: the editor
// offers to read the object again when its own definition changed, and says
// nothing when only something else in the file did.
TEST_F(AppEndToEnd, AnEditorOffersToReadItsObjectAgainWhenItChangesOnDisk)
{
    Session s(demo());
    ASSERT_TRUE(s.loaded);
    QWidget *editor = s.OpenEditor("Text Editor", "Text Editor");
    ASSERT_NE(editor, nullptr);
    auto *chooser = Control<QComboBox>(editor, "ComboBox1");
    chooser->setCurrentIndex(chooser->findText("title_text"));
    emit chooser->activated(chooser->currentIndex());
    const TKivValueList *list = ValueList(editor);
    ASSERT_EQ(list->GetValue("pos_x"), "24");

    const QString file = DemoFile("interface.wdl");
    const QByteArray original = ReadBytes(file);
    const auto rewrite = [&](const char *from, const char *to) {
        QByteArray bytes = ReadBytes(file);
        ASSERT_TRUE(bytes.contains(from));
        bytes.replace(from, to);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    };
    const auto settle = [] {
        for (int i = 0; i < 40; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QTest::qWait(10);
        }
    };

    // Another object of the file changes: no question.
    {
        ModalAnswer answer([](QWidget *modal) { ClickBoxButton(modal, QMessageBox::No); });
        rewrite("pos_y = 190;", "pos_y = 200;");
        settle();
        EXPECT_EQ(answer.seen(), "");
    }
    // Its own definition: asked, and Yes reads it again.
    {
        ModalAnswer answer([](QWidget *modal) { ClickBoxButton(modal, QMessageBox::Yes); });
        rewrite("pos_x = 24;\n\tpos_y = 160;", "pos_x = 31;\n\tpos_y = 160;");
        settle();
        EXPECT_TRUE(answer.text().contains("\"title_text\"")) << answer.text().toStdString();
        EXPECT_TRUE(answer.text().contains("interface.wdl")) << answer.text().toStdString();
    }
    EXPECT_EQ(list->GetValue("pos_x"), "31");
    // Answered No, the editor keeps what it has.
    {
        ModalAnswer answer([](QWidget *modal) { ClickBoxButton(modal, QMessageBox::No); });
        rewrite("pos_x = 31;", "pos_x = 40;");
        settle();
        EXPECT_FALSE(answer.seen().isEmpty());
    }
    EXPECT_EQ(list->GetValue("pos_x"), "31");
    EXPECT_NE(original, ReadBytes(file));
}

} // namespace
} // namespace velkora::host

namespace velkora::host
{
namespace
{

// Closes every message box that comes up while it lives and keeps its text:
// a round trip that has something to tell has gone wrong.
class BoxWatch
{
  public:
    BoxWatch()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts_ << box->text();
                box->done(QMessageBox::Ok);
            }
        });
        timer_.start();
    }
    const QStringList &texts() const { return texts_; }

  private:
    QTimer timer_;
    QStringList texts_;
};

// Types a value into the entry `name`, which stands above every group, and
// leaves the row with Down so the value is taken.
void TypeIntoEntry(QWidget *editor, const std::string &name, const QString &text)
{
    const TKivValueList *list = ValueList(editor);
    ASSERT_NE(list, nullptr);
    int row = -1;
    for (int i = 0; i < list->Count() && row < 0; ++i)
        if (list->Entry(i).ValueName == name)
            row = i;
    ASSERT_GE(row, 0) << name;
    auto *widget = editor->findChild<QWidget *>(QStringLiteral("KivValueList1"));
    QTest::mouseClick(widget, Qt::LeftButton, {},
                      QPoint(widget->width() - 20,
                             row * TKivValueList::RowHeight + TKivValueList::RowHeight / 2));
    auto *edit = widget->findChild<QLineEdit *>(QStringLiteral("Editor"));
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Down);
}

struct CorpusObject {
    const char *file;
    const char *tool; // the tools-tree item, also the editor's caption
    const char *name; // UTF-8
    const char *statement; // pos_x as the script writes it
    const char *edited;    // and as an edit to `value` writes it
    const char *value;
};

// Scripts as people write them (tests/data/scripts: old syntax without "=",
// capitals, tabs, CR LF and LF, one-line definitions, comments with braces,
// IFDEF branches, includes, Windows-1252 and UTF-8 with its byte-order mark)
// through gst-builder's editors: each object read, selected and written back
// unchanged leaves every saved byte as it was; then one edit of each object
// changes only its statement.
TEST(AppEndToEndCorpus, RealScriptsSurviveTheEditorsByteForByte)
{
    const CorpusObject objects[] = {
        {"main.wdl", "Panel Editor", "main_menu", "pos_x = 100;", "pos_x = 101;", "101"},
        {"main.wdl", "Text Editor", "hello_text", "pos_x = 4;", "pos_x = 5;", "5"},
        {"main.wdl", "View Editor", "main_view", "pos_x = 16;", "pos_x = 17;", "17"},
        {"old_style.wdl", "Panel Editor", "old_panel", "POS_X\t10;", "pos_x = 11;", "11"},
        {"old_style.wdl", "Text Editor", "old_text", "POS_X\t12;", "pos_x = 13;", "13"},
        {"upper_crlf.wdl", "Text Editor", "HUD_TEXT", "POS_X = 8;", "pos_x = 9;", "9"},
        {"upper_crlf.wdl", "View Editor", "MAP_VIEW", "POS_X = 500;", "pos_x = 501;", "501"},
        {"upper_crlf.wdl", "Panel Editor", "HUD_PANEL", "POS_X = 2;", "pos_x = 3;", "3"},
        {"utf8_bom.wdl", "Text Editor", "price_text", "pos_x = 300;", "pos_x = 301;", "301"},
        {"utf8_bom.wdl", "View Editor", "\xc3\xbc" "bersicht", "pos_x = 320;", "pos_x = 321;",
         "321"},
    };
    const QStringList files = {"main.wdl", "old_style.wdl", "upper_crlf.wdl", "utf8_bom.wdl"};

    const DemoCopy settings; // a settings folder of its own; the demo copy is not used
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir project(dir.path());
    QHash<QString, QByteArray> original;
    for (const QString &file : files) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELKORA_TEST_DATA_DIR "/scripts/") + file,
                                project.filePath(file)));
        original[file] = ReadBytes(project.filePath(file));
    }
    ASSERT_TRUE(project.mkdir("gfx"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    for (const char *bitmap : {"gfx/back.bmp", "gfx/knob.bmp"})
        ASSERT_TRUE(picture.save(project.filePath(bitmap), "BMP"));

    Session s(QDir::cleanPath(dir.path()));
    ASSERT_TRUE(s.loaded);
    ASSERT_EQ(s.window->openScripts({project.filePath("old_style.wdl"),
                                     project.filePath("upper_crlf.wdl"),
                                     project.filePath("utf8_bom.wdl")},
                                    true),
              3);
    BoxWatch boxes;
    const auto writeBack = [&](const CorpusObject &o, const char *value) {
        QsciScintilla *script = s.Script(o.file);
        ASSERT_NE(script, nullptr);
        s.window->scriptTabs()->setCurrentWidget(script);
        QWidget *editor = s.OpenEditor(o.tool, o.tool);
        ASSERT_NE(editor, nullptr);
        auto *chooser = Control<QComboBox>(editor, "ComboBox1");
        const int item = chooser->findText(QString::fromUtf8(o.name));
        ASSERT_GE(item, 0) << ChooserItems(editor).join(' ').toStdString();
        chooser->setCurrentIndex(item);
        emit chooser->activated(item);
        if (value) {
            TypeIntoEntry(editor, "pos_x", QString::fromLatin1(value));
            ASSERT_EQ(ValueList(editor)->GetValue("pos_x"), value);
        }
        QTest::mouseClick(Control<QPushButton>(editor, "Button2"), Qt::LeftButton);
        ASSERT_TRUE(script->hasSelectedText());
        QTest::mouseClick(Control<QPushButton>(editor, "Button1"), Qt::LeftButton);
    };
    const auto saved = [&](const QString &file) {
        s.window->scriptTabs()->setCurrentWidget(s.Script(file));
        EXPECT_TRUE(s.window->SaveActionTriggered());
        return ReadBytes(project.filePath(file));
    };

    for (const CorpusObject &o : objects) {
        SCOPED_TRACE(o.name);
        ASSERT_NO_FATAL_FAILURE(writeBack(o, nullptr));
    }
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(saved(file).toStdString(), original[file].toStdString());
    }

    QHash<QString, QByteArray> expected = original;
    for (const CorpusObject &o : objects) {
        SCOPED_TRACE(o.name);
        QByteArray &bytes = expected[o.file];
        ASSERT_EQ(bytes.count(o.statement), 1);
        bytes.replace(o.statement, o.edited);
        ASSERT_NO_FATAL_FAILURE(writeBack(o, o.value));
    }
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(saved(file).toStdString(), expected[file].toStdString());
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('\n').toStdString();
}

} // namespace
} // namespace velkora::host
