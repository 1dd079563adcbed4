// The real dialogs behind the Dialogs service: what they show and whether they
// wait.
#include "controls/qtDialogs.h"
#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velkora;

// The cut comes out of the middle, so a long path loses part of its run of a's while the words
// before and after it stay readable.
TEST(ShortenForDisplay, KeepsTheStartAndTheEndOfLongLinesAndOfManyLines)
{
    const std::string longName = "C:\\" + std::string(1000000, 'a') + "\\end.bmp";
    const std::string shown = ShortenForDisplay("file " + longName + " couldn't be found", 240);
    EXPECT_EQ(shown.size(), 240u);
    EXPECT_EQ(shown.substr(0, 8), "file C:\\");
    EXPECT_NE(shown.find("..."), std::string::npos);
    // The tail is 26 characters: 8 for "\end.bmp" and 18 for the words after it.
    EXPECT_EQ(shown.substr(shown.size() - 26), "\\end.bmp couldn't be found");

    std::string many;
    for (int i = 0; i < 100; ++i)
        many += "line " + std::to_string(i) + "\n";
    const std::string cut = ShortenForDisplay(many, 240, 5);
    EXPECT_EQ(cut, "line 0\nline 1\n...\nline 99\n");

    // Text within the limits comes back byte for byte: exactly 240 characters still fit, and
    // "\r\n" is not normalised.
    for (const std::string &kept :
         {std::string(), std::string("short"), std::string(240, 'x'), std::string("a\r\nb")})
        EXPECT_EQ(ShortenForDisplay(kept, 240), kept);
}

// A "not found" box with a name of a megabyte once took seconds to lay out.
TEST(QtDialogs, MessageBoxesShowShortenedTexts)
{
    QtDialogs real;
    QString shown;
    // Message blocks until its box closes, so the timer must be set before the call. It fires in
    // the event loop that the box runs.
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
    // The list holds hidden widgets too, so hiding the notice is not enough: it must be gone once
    // CloseNotices returns.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "VelkoraNotice");
}

// A question with answers of its own: the one clicked comes back by its
// place; Escape and the close box give the last one, and the first is the default.
TEST(QtDialogs, AChoiceGivesTheAnswerClickedAndEscapeTheLast)
{
    QtDialogs real;
    const std::vector<std::string> answers{"&Write into script", "&Discard", "Cancel"};
    struct Case {
        const char *press; // a caption, or "" for Escape, "*" for Return
        int expected;
    };
    // The expected number is the index in answers, so "&Discard" gives 1 and Escape gives 2, the
    // place of "Cancel".
    const Case cases[] = {{"&Discard", 1}, {"&Write into script", 0}, {"", 2}, {"*", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.press);
        QString title;
        // The captures by reference hold because AskChoice returns only after the box is closed,
        // within the same pass of the loop.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            const std::string press = c.press;
            if (press.empty()) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(box, &escape);
            } else if (press == "*") {
                box->defaultButton()->click();
            } else {
                // The caption is compared with its "&", as the button's text keeps the shortcut
                // mark.
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == QString::fromStdString(press))
                        b->click();
            }
        });
        EXPECT_EQ(real.AskChoice("Texteditor", "\"t\" has changes", answers), c.expected);
        // An empty title would mean that the timer found no message box.
        EXPECT_EQ(title, "Texteditor");
    }
}
