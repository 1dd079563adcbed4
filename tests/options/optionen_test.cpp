/*
 * Checks the options dialog from its layout and texts to what its buttons do with the settings. A
 * test sets the stored values, opens a dialog, works its controls with simulated keys and clicks,
 * and reads the stored values again. Cancel must leave them alone and OK must store what the
 * controls hold. A closed dialog is deleted through a posted event, so the tests deliver that
 * event themselves before they check that it is gone.
 */
#include "editor/previewSettings.h"
#include "platform/pluginState.h"
#include "platform/settingsFile.h"
#include "shell/editorRegistry.h"
#include "shell/optionsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace velkora;

namespace
{

// Letter case and language file are global, so they are put back around each test. The other
// settings are not covered here; tests that change them set them back at their end.
struct OptionsTest : ::testing::Test {
    void SetUp() override
    {
        saved = CharCase;
        SetLanguageFilePath("");
    }
    void TearDown() override
    {
        CharCase = saved;
        SetLanguageFilePath("");
    }
    std::uint8_t saved = 0;
};

QStringList Items(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Delivers the pending deletions at once, since no event loop runs between the steps of a test.
// The null receiver means the events of every object.
void DeleteLater()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Bytes above 127 stay as they are, whatever the locale. With option 2 only the first byte may be
// raised: in the name that starts with \xE4 it is no ASCII letter, so the B further on is lowered
// like the rest.
TEST_F(OptionsTest, ApplyCharCaseChangesOnlyAsciiLetters)
{
    struct Case {
        std::uint8_t charCase;
        std::string name;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0, "cEnTeR_X", "center_x"},
        {1, "cEnTeR_X", "CENTER_X"},
        {2, "cEnTeR_X", "Center_x"},
        {0, "\xC4\xE4_A1", "\xC4\xE4_a1"},
        {1, "\xE4x\xFF", "\xE4X\xFF"},
        {2, "\xE4_BC", "\xE4_bc"},
        {2, "", ""},
    };
    for (const Case &c : cases) {
        CharCase = c.charCase;
        EXPECT_EQ(ApplyCharCase(c.name), c.expected) << int(c.charCase) << " " << c.name;
    }
}

TEST_F(OptionsTest, BuiltInTextsAndLayout)
{
    CharCase = 1;
    QPointer<TfrmOptionen> dialog = new TfrmOptionen;
    EXPECT_EQ(dialog->windowTitle(), "Options");
    EXPECT_EQ(dialog->Label2->text(), "Write propertynames in:");
    EXPECT_EQ(Items(dialog->ComboBox1),
              (QStringList{"lowercase", "uppercase",
                           "1st char in uppercase and the others in lowercase"}));
    // The position in the box is the value of CharCase itself, so the order of the choices must
    // not change.
    EXPECT_EQ(dialog->ComboBox1->currentIndex(), 1);
    EXPECT_FALSE(dialog->ComboBox1->isEditable());
    // The design's places and sizes, grown where the texts need more (the
    // design's own third choice does not fit its 265 pixels): the choice
    // below the label, the two buttons centred below it, 31 pixels apart.
    EXPECT_GE(dialog->width(), 275);
    EXPECT_GE(dialog->height(), 76);
    const QRect combo = dialog->ComboBox1->geometry();
    EXPECT_EQ(combo.topLeft(), QPoint(8, 24));
    EXPECT_GE(combo.width(), 265);
    EXPECT_GE(combo.height(), 21);
    const QRect ok = dialog->BitBtn1->geometry(), cancel = dialog->BitBtn2->geometry();
    // At the smallest size the height adds up: the buttons start at 48, are 25 high and leave 3
    // below, which makes 76.
    EXPECT_GE(ok.top(), std::max(48, combo.bottom() + 1));
    EXPECT_EQ(cancel.top(), ok.top());
    EXPECT_GE(ok.width(), 81);
    EXPECT_GE(cancel.width(), 83);
    EXPECT_GE(ok.height(), 25);
    // QRect's right() is the last pixel inside, hence the extra 1 here and in the margins below.
    EXPECT_EQ(cancel.left() - ok.right() - 1, 31);
    // At a width of 275 the buttons and their gap take 81 + 31 + 83 = 195, leaving 40 on each
    // side. An odd remainder cannot be halved, so one pixel of difference is allowed.
    EXPECT_NEAR(ok.left(), dialog->width() - 1 - cancel.right(), 1);
    EXPECT_EQ(dialog->height() - 1 - ok.bottom(), 3);
    EXPECT_TRUE(dialog->BitBtn1->isDefault());
    EXPECT_EQ(dialog->findChild<QComboBox *>("ComboBox1"), dialog->ComboBox1);
    // This dialog is never closed, so nothing else would delete it.
    delete dialog.data();
}

// Every control at least as large as its texts need, inside the dialog and
// clear of the others, in each shipped language and without one. The suite
// also runs on a screen scaled by two.
TEST_F(OptionsTest, EveryTextShowsWhole)
{
    struct Case {
        const char *language;
        const char *title;
    };
    for (const Case &c : {Case{"", "Options"}, Case{"english", "Options"},
                          Case{"deutsch", "Optionen"}}) {
        SCOPED_TRACE(c.language);
        // No separator is added, so LibraryDir has to end in one.
        SetLanguageFilePath(*c.language ? LibraryDir() + c.language + ".ini" : std::string());
        QPointer<TfrmOptionen> dialog = new TfrmOptionen;
        dialog->show();
        // The sizes are read only once the window is on screen and its layout has been applied.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_EQ(dialog->windowTitle(), c.title);
        const QList<QWidget *> controls = {dialog->Label2,    dialog->ComboBox1, dialog->CheckBox1,
                                           dialog->CheckBox2, dialog->Label3,    dialog->SpinEdit1,
                                           dialog->BitBtn1,   dialog->BitBtn2};
        for (QWidget *control : controls) {
            SCOPED_TRACE(control->objectName().toStdString());
            // A combo box's hint is its widest choice with its arrow and frame.
            EXPECT_GE(control->width(), control->sizeHint().width());
            EXPECT_GE(control->height(), control->sizeHint().height());
            EXPECT_TRUE(dialog->rect().contains(control->geometry()));
            for (QWidget *other : controls)
                if (other != control)
                    EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                        << other->objectName().toStdString();
        }
        delete dialog.data();
    }
}

// Each text is looked up on its own: the file has no entry for the third choice, so that one keeps
// its built-in text. Blanks around the equals sign do not count.
TEST_F(OptionsTest, TextsComeFromTheLanguageFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("deutsch.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Optionen]\r\ncaption=Einstellungen\r\ncharCase = Namen schreiben in:\r\n"
               "lower=klein\r\nupper=gross\r\n");
    // Closing writes the buffered text to disk, which must happen before the dialog reads the
    // file.
    file.close();
    SetLanguageFilePath(path.toStdString());
    QPointer<TfrmOptionen> dialog = new TfrmOptionen;
    EXPECT_EQ(dialog->windowTitle(), "Einstellungen");
    EXPECT_EQ(dialog->Label2->text(), "Namen schreiben in:");
    EXPECT_EQ(Items(dialog->ComboBox1),
              (QStringList{"klein", "gross", "1st char in uppercase and the others in lowercase"}));
    delete dialog.data();
}

TEST_F(OptionsTest, CancelKeepsTheCaseAndOkAppliesIt)
{
    CharCase = 0;
    QPointer<TfrmOptionen> dialog = new TfrmOptionen;
    dialog->show();
    QTest::keyClick(dialog->ComboBox1, Qt::Key_Down);
    EXPECT_EQ(dialog->ComboBox1->currentIndex(), 1);
    QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
    DeleteLater();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(CharCase, 0);
    EXPECT_EQ(ApplyCharCase("Center_X"), "center_x");

    dialog = new TfrmOptionen;
    dialog->show();
    QTest::keyClick(dialog->ComboBox1, Qt::Key_Down);
    QTest::keyClick(dialog->ComboBox1, Qt::Key_Down);
    // Moving through the choices changes nothing yet; the case is stored only by OK.
    EXPECT_EQ(CharCase, 0);
    QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    DeleteLater();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(CharCase, 2);
    EXPECT_EQ(ApplyCharCase("cENTER_X"), "Center_x");
}

// Both start values are tried, so a dialog that showed or stored a fixed state would fail one
// pass. After Cancel the second dialog starts from the old value again, so one click and OK must
// give its opposite.
TEST_F(OptionsTest, WriteAsYouEditShowsTheOptionAndOnlyOkChangesIt)
{
    for (const bool was : {false, true}) {
        SCOPED_TRACE(was);
        SetWriteAsYouEdit(was);
        QPointer<TfrmOptionen> dialog = new TfrmOptionen;
        dialog->show();
        EXPECT_EQ(dialog->CheckBox1->text(), "Write as you edit");
        EXPECT_EQ(dialog->CheckBox1->isChecked(), was);
        dialog->CheckBox1->click();
        QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
        DeleteLater();
        EXPECT_EQ(WriteAsYouEdit(), was);

        dialog = new TfrmOptionen;
        dialog->show();
        dialog->CheckBox1->click();
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        DeleteLater();
        EXPECT_EQ(WriteAsYouEdit(), !was);
    }
    SetWriteAsYouEdit(false);
}

// Snapping and the grid: the dialog shows what is stored, Cancel keeps it,
// OK stores what the controls hold, and the settings keep it for the next
// dialog.
TEST_F(OptionsTest, SnapAndGridShowTheStoredValuesAndOnlyOkStoresThem)
{
    struct Case {
        bool snap;
        int grid;
    };
    for (const Case &c : {Case{true, 0}, Case{false, 16}, Case{true, MaxGridSize}}) {
        SCOPED_TRACE(c.grid);
        SetSnapEnabled(c.snap);
        SetGridSize(c.grid);
        QPointer<TfrmOptionen> dialog = new TfrmOptionen;
        dialog->show();
        EXPECT_EQ(dialog->CheckBox2->isChecked(), c.snap);
        EXPECT_EQ(dialog->SpinEdit1->value(), c.grid);
        dialog->CheckBox2->click();
        // 7 is none of the stored grids, so a Cancel that stored it would be noticed.
        dialog->SpinEdit1->setValue(7);
        QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
        DeleteLater();
        EXPECT_EQ(SnapEnabled(), c.snap);
        EXPECT_EQ(GridSize(), c.grid);

        dialog = new TfrmOptionen;
        dialog->show();
        dialog->CheckBox2->click();
        // With the old value selected, the typed digits replace it instead of joining it. After 99
        // the third 9 would go above the maximum and is not taken.
        dialog->SpinEdit1->selectAll();
        QTest::keyClicks(dialog->SpinEdit1, "999");
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        DeleteLater();
        EXPECT_EQ(SnapEnabled(), !c.snap);
        // The box takes no more than the largest grid.
        EXPECT_EQ(GridSize(), 99);
    }
}

// A value edited by hand: a grid out of range is no grid, a snap flag of
// another type is the default.
TEST_F(OptionsTest, StoredSnapAndGridOutOfRangeReadAsTheirDefaults)
{
    struct Case {
        int32_t stored;
        int grid;
    };
    // Written straight to the settings, past the setter. A grid one above the maximum reads as 0
    // and is not cut down to the maximum.
    for (const Case &c : {Case{-8, 0}, Case{0, 0}, Case{12, 12}, Case{MaxGridSize + 1, 0}}) {
        Settings().WriteInteger("GridSize", c.stored);
        EXPECT_EQ(GridSize(), c.grid) << c.stored;
    }
    Settings().WriteString("SnapWhileDragging", "off");
    EXPECT_TRUE(SnapEnabled());
    // The integer 0 does read as off, so the true above came from the default and not from a flag
    // that is stuck on.
    Settings().WriteInteger("SnapWhileDragging", 0);
    EXPECT_FALSE(SnapEnabled());
    SetSnapEnabled(true);
    SetGridSize(0);
}

TEST_F(OptionsTest, ShowOptionsRunsTheDialogModally)
{
    CharCase = 2;
    bool seen = false;
    // ShowOptions does not return until the dialog closes, so the steps are queued first and run
    // inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TfrmOptionen *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->ComboBox1->currentIndex(), 2);
        QTest::keyClick(dialog->ComboBox1, Qt::Key_Up);
        QTest::keyClick(dialog->ComboBox1, Qt::Key_Up);
        // Enter presses the default button.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    ShowOptions();
    // Without this, a lambda that never ran would pass unnoticed.
    EXPECT_TRUE(seen);
    EXPECT_EQ(CharCase, 0);

    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TfrmOptionen *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::keyClick(dialog->ComboBox1, Qt::Key_Down);
        // Down has already moved the choice to 1, so Escape has something to discard.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ShowOptions();
    EXPECT_EQ(CharCase, 0);
    // Deletes the closed dialogs first; otherwise they could still be among the top-level widgets
    // searched next.
    DeleteLater();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmOptionen *>(w), nullptr);
}

} // namespace
