/*
 * Types into the value list of a complete editor window and checks what the user is told beside
 * the value instead of in a dialog. Each case opens an editor of one kind, sends keys to a row,
 * looks at the edit box and the description, then leaves the row and compares the stored value,
 * the undo history and the description again. The window and the recorded dialogs come from the
 * fixture's base class. Numbers in the tables are written with "#" and converted on use, so the
 * same cases hold for any decimal separator.
 */
#include "controls/kivValueList.h"
#include "editor/propertyRules.h"
#include "windows/editorWindow.h"
#include "editorWindowDriver.h"
#include "editorWindowFixture.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "platform/numberFormat.h"
#include "pluginOnHost.h"

#include <host.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velkora
{
namespace
{

// "#" stands for the locale's decimal separator.
std::string InLocale(std::string text)
{
    // With "," as separator "1#5x" becomes "1,5x". The loop variable is a reference, since the
    // copy passed in is changed in place.
    for (char &c : text)
        if (c == '#')
            c = DecimalSeparator();
    return text;
}

class FeedbackTest : public test::EditorWindowTest
{
  protected:
    void SetUp() override
    {
        StartWith("view camera { }\r\n");
    }
    // Opens an editor of the given kind and returns the list inside that window, so the reference
    // has to be fetched again after each opening.
    TKivValueList &OpenList(ObjectKind kind)
    {
        EditorWindowTest::Open(kind);
        auto &list = test::Control<TKivValueList>(*w, "KivValueList1");
        // Flag children are rows of their own once their group is open.
        if (w->Controller().Document.State.Model.FlagsIndex > 0) {
            // Setting the flag alone is not enough; Resize has to follow before the children can
            // be used as rows.
            list.Entry(w->Controller().Document.State.Model.FlagsIndex).Expanded = 1;
            list.Resize();
        }
        return list;
    }
    std::string Description() const
    {
        // Converted to the plug-in's code page, because the expected texts are plain byte strings.
        return FromQString(test::Control<QLabel>(*w, "beschreibung").text());
    }

};

TEST_F(FeedbackTest, RefusedKeysAndChangedValuesAreToldWithoutAQuestion)
{
    struct Case {
        ObjectKind kind;
        const char *property;
        const char *keys;
        const char *shown;  // the edit box after typing
        const char *stored; // nullptr: the value before
        const char *note;   // how the description begins once the row is left; "" for no note
        // Empty means that the description of the property must stand there unchanged while
        // typing.
        const char *keyNote = ""; // how it begins while typing
    };
    // Three things can happen to an input. A key that does not fit is dropped: "1x5" shows 15, and
    // "2#5#0" shows 2#50, stored as 2#5. A value out of range is moved to the nearest limit: 150
    // becomes 100 for alpha. A text that is no value at all, such as "-", leaves the old one in
    // place. Reals are rounded to 15 significant digits, so ...34567 ends in ...346.
    const Case cases[] = {
        {ObjectKind::Text, "alpha", "1x5", "15", "15", "",
         "alpha takes a whole number: only digits and a leading minus sign"},
        {ObjectKind::View, "size_x", "8-0", "80", "80", "", "size_x takes a whole number"},
        {ObjectKind::Text, "alpha", "150", "150", "100",
         "alpha lies between 0 and 100, so 150 became 100."},
        {ObjectKind::Text, "red", "-1", "-1", "0", "red lies between 0 and 255, so -1 became 0."},
        {ObjectKind::View, "size_x", "-5", "-5", "0",
         "size_x lies between 0 and 1600, so -5 became 0."},
        {ObjectKind::View, "size_x", "1601", "1601", "1600",
         "size_x lies between 0 and 1600, so 1601 became 1600."},
        {ObjectKind::View, "layer", "-", "-", nullptr, "\"-\" is not a whole number, so layer keeps 0."},
        {ObjectKind::View, "aspect", "1#5x", "1#5", "1#5", "", "aspect takes a number: only digits"},
        {ObjectKind::View, "aspect", "2#5#0", "2#50", "2#5", "", "aspect takes a number"},
        {ObjectKind::View, "aspect", "-1#5E-3", "-1#5E-3", "-0#0015", ""},
        {ObjectKind::View, "aspect", "0#12345678901234567", "0#12345678901234567",
         "0#123456789012346",
         "aspect keeps 15 significant digits: 0#12345678901234567 was stored as "
         "0#123456789012346."},
        {ObjectKind::View, "aspect", "-#", "-#", nullptr, "\"-#\" is not a number, so aspect keeps 1."},
        {ObjectKind::View, "audible", "yes", "yes", nullptr,
         "\"yes\" is neither true nor false (nor on/off, 1/0), so audible stays false."},
        {ObjectKind::View, "audible", "An", "An", "true", ""},
        {ObjectKind::View, "genius", "x-1#5 e", "x-1#5 e", "x-1#5 e", ""},
        // A name that is no identifier would break the header it is written into.
        {ObjectKind::Text, "name", "my text", "my text", nullptr,
         "\"my text\" cannot name the object, so the name stays \""},
        {ObjectKind::View, "name", "9lives", "9lives", nullptr,
         "\"9lives\" cannot name the object, so the name stays \""},
        {ObjectKind::Panel, "name", "a;b", "a;b", nullptr,
         "\"a;b\" cannot name the object, so the name stays \""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + c.keys);
        TKivValueList &list = OpenList(c.kind);
        const int index = test::EntryIndex(list, c.property);
        const std::string before = list.Entry(index).ValueText;
        // A copy of the whole state, taken before typing, so that a refused input can be shown to
        // have changed nothing anywhere in it.
        const EditorState stateBefore = w->Controller().Document.State;

        test::TypeOnly(list, c.property, InLocale(c.keys).c_str());
        EXPECT_EQ(list.EditorText(), InLocale(c.shown));
        const std::string keyNote = InLocale(c.keyNote);
        // Only the beginning is compared, since the table gives just the start of a note.
        EXPECT_EQ(Description().substr(0, keyNote.size()), keyNote);
        if (keyNote.empty())
            EXPECT_EQ(Description(), PropertyDescription(c.kind, c.property));
        QTest::keyClick(list.Editor, Qt::Key_Up); // leaves the row

        // Looked up by the index found before typing, because leaving the row has moved the
        // selection.
        EXPECT_EQ(w->Controller().Document.State.Values.Entry(index).ValueText,
                  c.stored ? InLocale(c.stored) : before);
        if (!c.stored) {
            // Refused: the model as it was, and no step to undo.
            EXPECT_TRUE(w->Controller().Document.State == stateBefore);
            EXPECT_EQ(w->Controller().Document.History().count(), 0);
        }
        // The label now describes the row that the Up key selected, so its property is read from
        // the list and not from the case.
        const std::string shown = list.Entry(list.SelectedIndex).ValueName;
        const std::string description = PropertyDescription(c.kind, shown);
        const std::string note = InLocale(c.note);
        if (note.empty()) {
            EXPECT_EQ(Description(), description);
        } else {
            EXPECT_EQ(Description().substr(0, note.size()), note);
            EXPECT_NE(Description().find(description), std::string::npos)
                << "the description stays below the note";
        }
        // The text after << is evaluated only on failure, when there is a request, so front() is
        // not called on an empty list.
        EXPECT_TRUE(dialogs.requests.empty()) << dialogs.requests.front().text;
    }
}

TEST_F(FeedbackTest, TheNoteGoesWhenTheNextRowIsLeftAsTyped)
{
    TKivValueList &list = OpenList(ObjectKind::Text);
    test::Type(list, "alpha", "150");
    // Makes sure the note was there at all; without it the check after the second input would
    // prove nothing.
    ASSERT_NE(Description().find("became 100"), std::string::npos);
    test::Type(list, "alpha", "50");
    EXPECT_EQ(Description().find("became"), std::string::npos) << Description();
}

} // namespace
} // namespace velkora
