// The real dialogs behind the Dialogs service: what they show and whether they
// wait.
#include "controls/qtDialogs.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>

using namespace velkora;

// Shortening is tested first as plain string work, then through the real message box and the
// notice. The box test queues its inspection before it opens the box, because the call returns
// only once the box is dismissed. The notice test looks for its window after the call has
// returned, which shows that a notice does not wait.
TEST(ShortenForDisplay, KeepsTheStartAndTheEndOfLongLinesAndOfManyLines)
{
    const std::string longName = "C:\\" + std::string(1000000, 'a') + "\\end.bmp";
    const std::string shown = ShortenForDisplay("file " + longName + " couldn't be found", 240);
    EXPECT_EQ(shown.size(), 240u);
    EXPECT_EQ(shown.substr(0, 8), "file C:\\");
    EXPECT_NE(shown.find("..."), std::string::npos);
    // The last 26 characters are "\end.bmp" (8) and " couldn't be found" (18), so the tail keeps
    // the file's name as well as the message.
    EXPECT_EQ(shown.substr(shown.size() - 26), "\\end.bmp couldn't be found");

    std::string many;
    for (int i = 0; i < 100; ++i)
        many += "line " + std::to_string(i) + "\n";
    const std::string cut = ShortenForDisplay(many, 240, 5);
    EXPECT_EQ(cut, "line 0\nline 1\n...\nline 99\n");

    for (const std::string &kept :
         {std::string(), std::string("short"), std::string(240, 'x'), std::string("a\r\nb")})
        EXPECT_EQ(ShortenForDisplay(kept, 240), kept);
}

// A "not found" box with a name of a megabyte once took seconds to lay out.
TEST(QtDialogs, MessageBoxesShowShortenedTexts)
{
    QtDialogs real;
    QString shown;
    // The timer fires inside the box's own event loop. Without accept() the test would hang in
    // Message.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    real.Message("Velkora", "file /" + std::string(1000000, 'b') + "/x.bmp couldn't be found");
    EXPECT_LE(shown.size(), 240);
    EXPECT_TRUE(shown.startsWith("file /bbb")) << shown.left(20).toStdString();
    EXPECT_TRUE(shown.endsWith("/x.bmp couldn't be found")) << shown.right(30).toStdString();
}

TEST(QtDialogs, ANoticeDoesNotWaitAndClosesWithThePlugin)
{
    QtDialogs real;
    real.Notice("Velkora", "The settings cannot be written");
    QMessageBox *box = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "VelkoraNotice" && w->isVisible())
            box = qobject_cast<QMessageBox *>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->text(), "The settings cannot be written");
    real.CloseNotices();
    // No events are processed in between, so the notice must be gone when CloseNotices returns.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "VelkoraNotice");
}
