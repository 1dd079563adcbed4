// The model and the writer work on plain data, without a window or an
// application object.
#include "imaging/bitmapToRaw.h"
#include "imaging/iff.h"
#include "model/editorModel.h"
#include "model/kivValues.h"
#include "model/propertyTables.h"
#include "platform/pluginState.h"
#include "script/objectReader.h"
#include "script/objectWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velkora;

// Runs the property values, the object writer, the definition reader and the picture decoder on
// data built in memory. This first test asserts that no Qt application object exists, which is the
// condition the other tests are meant to run under, so the program they are linked into must not
// create one. Each test builds its own input, and the writer test also sets the global CharCase.
TEST(GuiFree, NoApplicationObjectIsNeeded)
{
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST(GuiFree, ValuesKeepLimitsAndGroups)
{
    TKivValues values;
    values.Clear();
    values.AddValue(std::string(60, 'n'), std::string(120, 'v'), vfString);
    // The group becomes entry 1 and its child entry 2, after the long entry 0. AddValue() returns
    // the entry's index, which the child passes on to name its group.
    const int group = values.AddValue("flags", "", vfGroup);
    const int child = values.AddValue("visible", "true", vfBoolean | vfChild, group);
    EXPECT_EQ(values.Entry(0).ValueName.size(), TkivValue::MaxNameLength);
    EXPECT_EQ(values.Entry(0).ValueText.size(), 120u); // values are not cut
    EXPECT_EQ(values.IndexOf("VISIBLE"), child);

    // A child of a closed group has no row: three entries give two rows, and the child's row is
    // -1. Once the group is expanded the child takes row 2, counted from 0.
    EXPECT_FALSE(values.IsEntryVisible(child));
    EXPECT_EQ(values.VisibleRowCount(), 2);
    EXPECT_EQ(values.RowOfEntry(child), -1);
    values.Entry(group).Expanded = 1;
    EXPECT_EQ(values.EntryOfRow(2), child);
}

TEST(GuiFree, WriterFormatsFromTheRecord)
{
    // CharCase is global, so it is set here rather than left to what ran before; the expected text
    // is in lower case.
    CharCase = 0;
    EditorModel model;
    ResetRecord(model, ObjectKind::Text, true);
    model.TextProperties.name = "t1";
    model.TextProperties.pos_x = ScriptNumber::FromText("0x05");
    model.TextProperties.pos_y = ScriptNumber(0);
    // The number read from text keeps its spelling 0x05, and pos_y is left out at 0. No flags are
    // set here, so visible comes from the record that ResetRecord() filled.
    EXPECT_EQ(FormatObject(model, ObjectKind::Text),
              "text t1 {\r\n  pos_x = 0x05;\r\n  flags = visible;\r\n}");
}

TEST(GuiFree, ReaderHandsBackTheDefinitionAsData)
{
    const std::vector<std::string> lines = {
        "bmap on = <on.bmp>;",
        "PANEL hud {",
        "{POS_X = 5; layer 2;",
        "  flags = overlay;",
        "  button = 1, 2, on, , over, f_on, f_off, f_over/*,start,*/;",
        "  digits = 3, 4, 2.5, dfont;",
        "  pos_x = 7;",
        "}",
        "layer = 9;",
    };
    // Reading starts at index 1, so the bmap line is passed over, and it ends at the closing
    // brace, before layer = 9. The doubled opening brace and the missing "=" after layer are both
    // accepted.
    const ParsedDefinition panel = ParseDefinitionLines(lines, 1, ObjectKind::Panel);
    EXPECT_EQ(panel.name, "hud");
    EXPECT_TRUE(panel.closed);
    // A repeated property is kept twice in script order, so it is left to the caller which pos_x
    // counts.
    EXPECT_EQ(panel.properties,
              (std::vector<ParsedProperty>{
                  {"pos_x", "5"}, {"layer", "2"}, {"flags", "overlay"}, {"pos_x", "7"}}));
    ASSERT_EQ(panel.elements.size(), 2u);
    const TPanelSubElement &button = panel.elements[0].element;
    EXPECT_EQ(button.name, "start");
    EXPECT_EQ(button.x, 1);
    EXPECT_EQ(button.bmapon.name, "on");
    EXPECT_TRUE(button.bmapon.pixels.empty()); // names only: nothing loaded yet
    EXPECT_EQ(button.functionover, "f_over");
    EXPECT_EQ(panel.elements[0].selectorImage, 1);
    const TPanelSubElement &digits = panel.elements[1].element;
    EXPECT_EQ(digits.name, "DIGITS");
    // The length 2.5 comes back as a fixed-point number in ten-thousandths: 2.5 * 10000 = 25000.
    EXPECT_EQ(digits.fixedLen(), 25000);
    EXPECT_EQ(digits.font.name, "dfont");
    EXPECT_EQ(panel.resources, (std::vector<ParsedResource>{{0, ElementField::BmapOn, "on"},
                                                            {0, ElementField::BmapOff, ""},
                                                            {0, ElementField::BmapOver, "over"},
                                                            {1, ElementField::Font, "dfont"}}));

    // Texts and Views keep element words as plain properties; a missing "}"
    // reads to the end.
    const ParsedDefinition text =
        ParseDefinitionLines({"text t {", "  Button = 1;", "  string = s1;"}, 0, ObjectKind::Text);
    EXPECT_EQ(text.properties, (std::vector<ParsedProperty>{{"button", "1"}, {"string", "s1"}}));
    EXPECT_TRUE(text.elements.empty());
    EXPECT_FALSE(text.closed);
}

TEST(GuiFree, PicturesDecodeAndConvertWithoutAnApplication)
{
    // An ILBM of 2 x 1 pixels, one plane: colour 1 (red) then colour 0 (blue).
    const char file[] = "FORM\0\0\0\x38"
                        "ILBM"
                        "BMHD\0\0\0\x14\0\x02\0\x01\0\0\0\0\x01\0\0\0\0\0\x01\x01\0\x02\0\x01"
                        "CMAP\0\0\0\x06\0\0\xFF\xFF\0\0"
                        "BODY\0\0\0\x02\x80\0";
    // The data holds zero bytes, so its length comes from sizeof, less the terminator the compiler
    // adds to the literal.
    QByteArray bytes(file, sizeof file - 1);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    const DecodedPicture picture = DecodeIff(in);
    ASSERT_FALSE(picture.Refused()) << picture.refusal;
    const TRawBitmap raw = BitmapToRaw(picture);
    ASSERT_EQ(raw.Width(), 2);
    EXPECT_EQ(raw.Pixel(0, 0), RawPixel(255, 0, 0, 255));
    EXPECT_EQ(raw.Pixel(1, 0), RawPixel(0, 0, 255, 255));
}
