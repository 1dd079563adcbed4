#include "platform/globInfos.h"
#include "shell/formVerwaltung.h"
#include "shell/optionen.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velkora;

namespace
{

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

void DeleteLater()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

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
    EXPECT_EQ(dialog->ComboBox1->currentIndex(), 1);
    EXPECT_FALSE(dialog->ComboBox1->isEditable());
    EXPECT_EQ(dialog->size(), QSize(275, 76));
    EXPECT_EQ(dialog->ComboBox1->geometry(), QRect(8, 24, 265, 21));
    EXPECT_EQ(dialog->BitBtn1->geometry(), QRect(40, 48, 81, 25));
    EXPECT_EQ(dialog->BitBtn2->geometry(), QRect(152, 48, 83, 25));
    EXPECT_TRUE(dialog->BitBtn1->isDefault());
    EXPECT_EQ(dialog->findChild<QComboBox *>("ComboBox1"), dialog->ComboBox1);
    delete dialog.data();
}

TEST_F(OptionsTest, TextsComeFromTheLanguageFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("deutsch.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Optionen]\r\ncaption=Einstellungen\r\ncharCase = Namen schreiben in:\r\n"
               "lower=klein\r\nupper=gross\r\n");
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
    EXPECT_EQ(CharCase, 0);
    QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    DeleteLater();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(CharCase, 2);
    EXPECT_EQ(ApplyCharCase("cENTER_X"), "Center_x");
}

TEST_F(OptionsTest, ShowOptionsRunsTheDialogModally)
{
    CharCase = 2;
    bool seen = false;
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
    EXPECT_TRUE(seen);
    EXPECT_EQ(CharCase, 0);

    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TfrmOptionen *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::keyClick(dialog->ComboBox1, Qt::Key_Down);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ShowOptions();
    EXPECT_EQ(CharCase, 0);
    DeleteLater();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmOptionen *>(w), nullptr);
}

} // namespace
