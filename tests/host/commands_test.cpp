/*
 * Sends commands to a Host through its C callback and checks the typed replies together with what
 * they change in the workspace, the tools tree and the log. The callback takes no host argument,
 * so a test that uses it first makes its Host the current one. Script files are written to
 * temporary folders. The last test leaves the callback aside and works on the workspace, comparing
 * the bytes that a save puts on disk.
 */
#include "escape.h"
#include "hosttestutil.h"

#include <gtest/gtest.h>

namespace velkora::host::test
{
namespace
{

TEST(HostCommands, ScriptCommands)
{
    QTemporaryDir dir;
    const QString a = WriteFile(dir, "a.wdl", "panel pa { }\n");
    const QString b = WriteFile(dir, "B.wdl", "panel pb { }\n");
    Host host;
    host.makeCurrent();

    // With no script open and no project folder set, both questions are answered with empty text.
    EXPECT_EQ(Call("script", "getactive").text, QString());
    EXPECT_EQ(Call("evaluate", "$ProjectPath$").text, QString());

    // A colon separates the parts of a command, so the path is encoded before it goes in. The
    // "getactive" reply is the plain path, while "getall" joins encoded paths with colons.
    const Reply opened = Call("script", "open:" + EncodeText(a));
    EXPECT_EQ(opened.type, GST_VT_BOOL);
    EXPECT_TRUE(opened.truth);
    EXPECT_EQ(Call("script", "getactive").text, a);
    // Opening the first script made its folder the project folder. The reply ends in a slash, so a
    // file name can be appended directly.
    EXPECT_EQ(Call("evaluate", "$ProjectPath$").text, QDir(dir.path()).absolutePath() + "/");

    // Relative names are taken in the project folder, letter case aside.
    EXPECT_TRUE(Call("script", "open:b.wdl").truth);
    // The reply carries the name as it is on disk, "B.wdl", not as it was typed.
    EXPECT_EQ(Call("script", "getactive").text, b);
    EXPECT_EQ(Call("script", "getall").text, EncodeText(a) + ":" + EncodeText(b));

    EXPECT_TRUE(Call("script", "activate:" + EncodeText(a)).truth);
    EXPECT_EQ(Call("script", "getactive").text, a);
    // A script that is not open is refused with a boolean false rather than an empty reply, and
    // the active script stays as it was.
    const Reply notOpen = Call("script", "activate:" + EncodeText(dir.filePath("c.wdl")));
    EXPECT_EQ(notOpen.type, GST_VT_BOOL);
    EXPECT_FALSE(notOpen.truth);
    EXPECT_EQ(Call("script", "getactive").text, a);

    const Reply missing = Call("script", "open:" + EncodeText(dir.filePath("none.wdl")));
    EXPECT_EQ(missing.type, GST_VT_BOOL);
    EXPECT_FALSE(missing.truth);
    EXPECT_TRUE(host.log().last().contains("does not exist"));
    EXPECT_EQ(host.workspace().openScripts().size(), 2);
}

TEST(HostCommands, CodeSenseIsHandedOverWithOneReference)
{
    QTemporaryDir dir;
    const QString a = WriteFile(dir, "a.wdl", "line zero\nline one\n");
    Host host;
    host.makeCurrent();
    QString error;
    ASSERT_TRUE(host.workspace().openScript(a, &error));
    // Taken after the script is open, so the later comparison covers just the objects made by the
    // handover.
    const int before = LiveInterfaceObjects();

    GstVariant extra;
    gst_variant_init(&extra);
    // The reply holds only success or failure; the object itself comes back in the extra variant,
    // which therefore has to be initialized first and cleared afterwards.
    const Reply r = Call("script", "get:codesense:" + Call("script", "getactive").text, &extra);
    ASSERT_EQ(r.type, GST_VT_BOOL);
    EXPECT_TRUE(r.truth);
    ASSERT_EQ(extra.type, GST_VT_OBJECT);
    GstUnknown *object = extra.value.object;
    void *sense = nullptr;
    ASSERT_EQ(object->vtbl->QueryInterface(object, &GST_IID_ICodeSense, &sense), GST_OK);
    auto *cs = static_cast<GstCodeSense *>(sense);
    // Starts as a non-null value, so the null check shows that a refused query clears its output.
    void *range = reinterpret_cast<void *>(1);
    EXPECT_EQ(object->vtbl->QueryInterface(object, &GST_IID_ISelectionRange, &range),
              GST_E_NOINTERFACE);
    EXPECT_EQ(range, nullptr);
    GstWideChar *line = nullptr;
    ASSERT_EQ(cs->vtbl->GetLine(cs, 1, &line), GST_OK);
    EXPECT_EQ(FromWide(line), QStringLiteral("line one"));
    gst_wstr_free(line);
    // The variant holds one reference and the query added a second. This release leaves the
    // variant's own, which the clear below gives up.
    EXPECT_EQ(cs->vtbl->Release(cs), 1u);
    gst_variant_clear(&extra);
    EXPECT_EQ(LiveInterfaceObjects(), before);

    // A name that is not open gets false and no object.
    GstVariant none;
    gst_variant_init(&none);
    EXPECT_FALSE(Call("script", "get:codesense:" + dir.filePath("x.wdl"), &none).truth);
    EXPECT_EQ(none.type, GST_VT_EMPTY);

    // An object kept after its script was closed fails instead of crashing.
    ASSERT_TRUE(Call("script", "get:codesense:" + a, &extra).truth);
    ASSERT_TRUE(host.workspace().closeScript(a));
    // Cast without a query, so no reference is added and clearing the variant is the only release
    // due. This relies on the object pointer and the code-sense pointer being the same.
    auto *kept = reinterpret_cast<GstCodeSense *>(extra.value.object);
    GstWideChar *text = nullptr;
    EXPECT_EQ(kept->vtbl->GetText(kept, &text), GST_E_FAIL);
    EXPECT_EQ(text, nullptr);
    gst_variant_clear(&extra);
    EXPECT_EQ(LiveInterfaceObjects(), before);
}

TEST(HostCommands, SettingsTextsToolsAndDebug)
{
    HostSettings settings;
    settings.engineVersion = "A5 Pro";
    settings.language = "Deutsch";
    settings.projectFolder = "/some/project";
    Host host(settings);
    host.makeCurrent();
    EXPECT_EQ(Call("builder", "get:engineversion").text, "A5 Pro");
    EXPECT_EQ(Call("builder", "get:LANGUAGE").text, "Deutsch");
    EXPECT_EQ(Call("builder", "get:unknown").type, GST_VT_EMPTY);
    EXPECT_EQ(Call("evaluate", "$ProjectPath$").text, "/some/project/");
    // A reserved character becomes "#" and its decimal code: 58 for the colon, 35 for "#". The "#"
    // has to be encoded as well, or decoding could not tell it from the start of a code.
    EXPECT_EQ(Call("text:encode", "a:b#").text, "a#58b#35");
    EXPECT_EQ(Call("text:decode", "a#58b#35").text, "a:b#");

    // The root has one empty field for its parent. The child items name their parent by plug-in
    // and identifier, then give their own plug-in, identifier, caption and node type.
    Call("tools", "additem::Velkora:Velkoraroot:Velkora:1");
    Call("tools", "additem:Velkora:Velkoraroot:Velkora:VelkoraPaneleditor:Panel Editor:2");
    // The type is what follows the last colon, so colons between the fourth field and the type
    // stay in the caption.
    Call("tools", "additem:Velkora:Velkoraroot:Velkora:VelkoraX:Caption: with colon:2");
    // Too few fields: no node is added, and one line in the log tells of it.
    Call("tools", "additem:broken");
    ToolsTreeModel &tools = host.tools();
    ASSERT_EQ(tools.rowCount(), 1);
    const QModelIndex root = tools.index(0, 0);
    EXPECT_EQ(root.data().toString(), "Velkora");
    EXPECT_EQ(root.data(ToolsTreeModel::NodeTypeRole).toInt(), 1);
    ASSERT_EQ(tools.rowCount(root), 2);
    const QModelIndex panel = tools.index(0, 0, root);
    EXPECT_EQ(panel.data().toString(), "Panel Editor");
    EXPECT_EQ(panel.data(ToolsTreeModel::IdRole).toString(), "VelkoraPaneleditor");
    EXPECT_EQ(panel.data(ToolsTreeModel::PluginRole).toString(), "Velkora");
    EXPECT_EQ(panel.parent(), root);
    EXPECT_EQ(tools.index(1, 0, root).data().toString(), "Caption: with colon");

    Call("debug", "Velkora: hello");
    EXPECT_TRUE(host.log().contains("Velkora: hello"));
    EXPECT_TRUE(host.log().filter("broken").size() == 1);
    Call("nonsense", "x");
    EXPECT_TRUE(host.log().last().contains("nonsense"));
}

} // namespace
} // namespace velkora::host::test

namespace velkora::host::test
{
namespace
{

// The euro sign tells Windows-1252 from Latin-1: it is byte 0x80 in the former and absent from the
// latter. "é" is 0xE9 in both.
TEST(HostWorkspace, SavesWindows1252)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "s.wdl", "string s = \"caf\xE9\";\r\n");
    Host host;
    QString error;
    ASSERT_TRUE(host.workspace().openScript(path, &error));
    auto control = host.workspace().control(path);
    EXPECT_EQ(control->line(0), QStringLiteral("string s = \"caf\u00e9\";"));
    control->setSelection({{1, 0}, {1, 0}});
    control->replaceSelection(QStringLiteral("string t = \"\u20ac\";\r\n"));
    ASSERT_TRUE(host.workspace().saveScript(path, &error)) << error.toStdString();
    EXPECT_FALSE(control->isModified());
    EXPECT_TRUE(host.log().isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("string s = \"caf\xE9\";\r\nstring t = \"\x80\";\r\n"));
}

} // namespace
} // namespace velkora::host::test
