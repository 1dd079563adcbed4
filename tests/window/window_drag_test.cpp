#include "controls/kivValueList.h"
#include "windows/editorWindow.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"

#include "xclient.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace velkora
{
namespace
{

// Lets events run until `done` holds, for at most five seconds.
bool WaitFor(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

TEST(WindowDrag, TheWindowSystemsSizesShowUntilTheDragEnds)
{
    ScriptedDialogs dialogs;
    SetLanguageFilePath("");
    std::remove(Settings().Path().c_str());
    // At the design size, as a user who has used the editor before left it.
    Settings().WriteInteger("TexteditorSize", PackGeometry(TfrmEditor::DesignWidth,
                                                           TfrmEditor::DesignHeight));
    Settings().WriteInteger("TexteditorPos", PackGeometry(TfrmEditor::DesignLeft,
                                                          TfrmEditor::DesignTop));
    TfrmEditor w;
    w.Kind = ObjectKind::Text;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    test::XClient x;
    ASSERT_TRUE(x.IsOpen());
    const unsigned long id = w.winId();

    const int valueListBefore = w.KivValueList1->width();
    const QSize box = w.PaintBox1->size();
    x.Resize(id, 700, 500);
    ASSERT_TRUE(WaitFor([&] { return w.size() == QSize(700, 500); }));
    EXPECT_TRUE(w.Sizing);
    const QString shown = w.sizinglabel->text();
    EXPECT_TRUE(WaitFor([&] { return w.sizinglabel->text().isEmpty(); }))
        << "the label empties when the window system falls quiet";
    EXPECT_TRUE(w.Sizing);
    // The size shown while dragging is the size the drag gave, and the value
    // list took its share of the new width.
    EXPECT_EQ(shown, QString("window size: (700,500)  preview window size: (%1,%2)")
                         .arg(w.PaintBox1->width())
                         .arg(w.PaintBox1->height()));
    EXPECT_GT(w.PaintBox1->width(), box.width());
    EXPECT_GT(w.KivValueList1->width(), valueListBefore);

    // The left border: the window moves and grows at once, which is sizing.
    x.MoveResize(id, 20, 30, 720, 520);
    ASSERT_TRUE(WaitFor([&] { return w.size() == QSize(720, 520); }));
    EXPECT_TRUE(w.Sizing);
    EXPECT_FALSE(w.sizinglabel->text().isEmpty());
    EXPECT_TRUE(WaitFor([&] { return w.sizinglabel->text().isEmpty(); }));

    x.Move(id, 60, 70);
    ASSERT_TRUE(WaitFor([&] { return w.pos() == QPoint(60, 70); }));
    EXPECT_FALSE(w.Sizing) << "a move ends the sizing state";
    EXPECT_TRUE(w.sizinglabel->text().isEmpty());

    EXPECT_EQ(dialogs.Count("error"), 0);
}

} // namespace
} // namespace velkora
