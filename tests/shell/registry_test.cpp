/*
 * Checks the registry that keeps one list of open editor windows per object kind, and the modal
 * options dialog. OpenEditor either reuses an editor or adds a new one, EditorClosed takes one
 * out, and FreeEditors empties the lists. Throughout, an editor's ListIndex must equal its
 * position in the list of its kind. The fixture starts and ends the global plug-in state around
 * each test, with a scripted host in place of the real one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include "windows/editorWindow.h"
#include "platform/pluginState.h"
#include "scriptedHost.h"
#include "shell/editorRegistry.h"

using namespace velkora;
using velkora::testhost::ScriptedHost;

namespace
{

// A window that deletes itself later does so through a posted event, and these tests run no event
// loop that would deliver it. The null receiver covers the objects of the whole thread.
void DeletePosted()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Records the busy state at the moment each editor is shown.
class ShowSpy : public QObject
{
  public:
    std::vector<int32_t> busyAtShow;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Installed on the application, the filter sees the events of all objects, so the cast
        // picks out the editors.
        if (e->type() == QEvent::Show && qobject_cast<TfrmEditor *>(o))
            busyAtShow.push_back(Channel().Busy);
        // False lets the event travel on; true would keep the window from handling its own Show.
        return false;
    }
};

class RegistryTest : public ::testing::Test
{
  protected:
    // The variable has to point into the temporary folder before InitGlobInfos runs, so that
    // nothing started from there uses the user's own settings folder.
    RegistryTest()
    {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        InitGlobInfos("Velkora", ScriptedHost::Callback());
    }
    ~RegistryTest() override
    {
        // Order matters: the editors go first, then their posted deletions run, and only then is
        // the global state they were opened with taken down.
        FreeEditors();
        DeletePosted();
        DoneGlobInfos();
        qputenv("XDG_CONFIG_HOME", saved_);
    }
    void ExpectIndexes(ObjectKind kind)
    {
        const auto &list = EditorList(kind);
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i]->ListIndex, int32_t(i));
            EXPECT_EQ(list[i]->Kind, kind);
        }
    }
    QTemporaryDir config;
    ScriptedHost host;

  private:
    QByteArray saved_;
};

// Every kind keeps its own list: what is opened, closed or freed in one leaves
// the others as they were.
TEST_F(RegistryTest, OneEditorPerKindUnlessForced)
{
    for (ObjectKind kind : AllKinds) {
        SCOPED_TRACE(Traits(kind).word);
        // Editors opened for earlier kinds stay open, so the sizes differ from round to round: in
        // the second round the first kind already has 2. The order Text, Panel, View must match
        // the enum values, which serve as the index below.
        const std::vector<size_t> before = {EditorList(ObjectKind::Text).size(),
                                            EditorList(ObjectKind::Panel).size(),
                                            EditorList(ObjectKind::View).size()};
        ShowSpy spy;
        qApp->installEventFilter(&spy);
        TfrmEditor *a = OpenEditor(kind, false);
        TfrmEditor *b = OpenEditor(kind, false);
        qApp->removeEventFilter(&spy);
        EXPECT_EQ(a, b);
        EXPECT_TRUE(a->isVisible());
        EXPECT_TRUE(a->isWindow());
        EXPECT_EQ(EditorList(kind).size(), 1u);
        for (ObjectKind other : AllKinds)
            if (other != kind) {
                EXPECT_EQ(EditorList(other).size(), before[size_t(other)]);
            }
        // A single entry shows that the second OpenEditor did not show the window again, and its
        // value 1 that the channel was busy at that moment.
        EXPECT_EQ(spy.busyAtShow, std::vector<int32_t>{1});
        EXPECT_EQ(Channel().Busy, 0);

        TfrmEditor *c = OpenEditor(kind, true);
        EXPECT_NE(c, a);
        EXPECT_EQ(EditorList(kind).size(), 2u);
        EXPECT_EQ(OpenEditor(kind, false), c) << "the kind's last editor comes to the front";
        ExpectIndexes(kind);
    }
}

TEST_F(RegistryTest, ClosingAnEditorMovesTheLastIntoItsPlace)
{
    // One editor of every kind stays open throughout, to show that closing
    // touches only the closed editor's own list.
    std::vector<TfrmEditor *> bystanders;
    // Later code indexes this vector by the kind's number, so AllKinds must run in enum order.
    for (ObjectKind kind : AllKinds)
        bystanders.push_back(OpenEditor(kind, true));
    for (ObjectKind kind : AllKinds) {
        SCOPED_TRACE(Traits(kind).word);
        TfrmEditor *keep = EditorList(kind)[0];
        TfrmEditor *e0 = OpenEditor(kind, true);
        TfrmEditor *e1 = OpenEditor(kind, true);
        TfrmEditor *e2 = OpenEditor(kind, true);
        QPointer<TfrmEditor> gone = e0;
        e0->close();
        DeletePosted();
        EXPECT_TRUE(gone.isNull()) << "a closed editor destroys itself";
        // Before the close the list was keep, e0, e1, e2. Closing slot 1 moves the last entry, e2,
        // into it and shortens the list, so only one ListIndex has to change.
        EXPECT_EQ(EditorList(kind), (std::vector<TfrmEditor *>{keep, e2, e1}));
        ExpectIndexes(kind);

        // A repeated notification for a window no longer listed changes nothing.
        EditorClosed(e2);
        EditorClosed(e2);
        EXPECT_EQ(EditorList(kind), (std::vector<TfrmEditor *>{keep, e1}));
        ExpectIndexes(kind);
        // e2 has left the list but its window still exists. Without its callback, closing it
        // cannot notify the registry again.
        e2->OnClosed = nullptr;
        e2->close();
        DeletePosted();
        for (ObjectKind other : AllKinds)
            if (other != kind) {
                EXPECT_EQ(EditorList(other).front(), bystanders[size_t(other)]);
            }
    }
}

TEST_F(RegistryTest, FreeEditorsDestroysWithoutCloseHandling)
{
    int notified = 0;
    std::vector<QPointer<TfrmEditor>> editors;
    for (ObjectKind kind : AllKinds)
        for (bool forceNew : {false, true}) {
            TfrmEditor *e = OpenEditor(kind, forceNew);
            // The counter takes the place of the editor's own callback, so any close handling
            // during FreeEditors would show up in it.
            e->OnClosed = [&](TfrmEditor *) { ++notified; };
            editors.emplace_back(e);
        }
    FreeEditors();
    EXPECT_EQ(notified, 0);
    // No posted deletions are delivered in between: the editors must be gone by the time
    // FreeEditors returns.
    for (const auto &e : editors)
        EXPECT_TRUE(e.isNull());
    for (ObjectKind kind : AllKinds)
        EXPECT_TRUE(EditorList(kind).empty());
}

TEST_F(RegistryTest, ShowOptionsIsModalAndTheDialogDestroysItself)
{
    QPointer<QWidget> seen;
    QString name;
    bool wasModal = false;
    QTimer closer;
    // ShowOptions blocks until the dialog closes, so the checks run from a timer inside its event
    // loop. The timer repeats because a tick may come before the dialog is up. Name and modality
    // are copied before close(), since the dialog cannot be asked afterwards.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            seen = w;
            name = w->objectName();
            wasModal = w->isModal();
            w->close();
        }
    });
    closer.start(10);
    ShowOptions();
    closer.stop();
    EXPECT_EQ(name, "frmOptionen");
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(seen.isNull()) << "the dialog is gone once ShowOptions returns";
}

} // namespace
