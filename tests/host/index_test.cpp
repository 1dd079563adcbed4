/*
 * Checks which definitions the host finds in WDL scripts and what it reports about input it cannot
 * fully read. A table of small scripts covers the parsing rules: each script is written to a
 * temporary folder, opened in a fresh Host, and the decoded "getitem:" reply is compared with the
 * expected entries. Later tests use several files to cover includes, search folders, encodings,
 * aliases and refused scripts. Call takes no host, so a test makes its own host current before it
 * sends a request. Lines count from 0 in replies and from 1 in messages.
 */
#include "escape.h"
#include "hosttestutil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace velkora::host::test
{
namespace
{

// The reply of "getitem:" read back as "name|second|line|definition" entries.
QStringList Query(const QString &kind, const QString &filter = QString())
{
    // An empty filter sends no third part: "getitem:bmap" asks for the whole kind,
    // "getitem:bmap:b" for the entries of that name.
    const Reply r = Call(QStringLiteral("element"),
                         QStringLiteral("getitem:") + kind +
                             (filter.isEmpty() ? QString() : QStringLiteral(":") + filter));
    QStringList out;
    // Nothing found comes back as an empty value, not as an empty string, so a row that expects no
    // entries compares with an empty list.
    if (r.type == GST_VT_EMPTY)
        return out;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(r.type, GST_VT_BSTR);
    EXPECT_TRUE(r.text.endsWith(QLatin1String("\r\n")));
    // Only CR LF ends an entry. A bare LF inside a definition, as in a string over several lines,
    // does not split it.
    const QStringList lines = r.text.split(QLatin1String("\r\n"), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // A colon within a field arrives as "#58", so a plain split gives exactly five fields:
        // name, keyword, definition, line and file.
        const QStringList f = line.split(QLatin1Char(':'));
        EXPECT_EQ(f.size(), 5) << line.toStdString();
        if (f.size() != 5)
            continue;
        // The line moves ahead of the definition, and the file is dropped because the temporary
        // folder differs on each run. One arg() call with four strings fills the places in a
        // single pass, so a "%1" inside a definition stays as it is.
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(DecodeText(f[0]), DecodeText(f[1]), f[3], DecodeText(f[2]));
    }
    return out;
}

// One row of the table: a script, the request made of it and the entries it must give, in order.
struct IndexCase {
    const char *label;
    // Bytes as they go to disk. Beyond ASCII they are Windows-1252, where "\xE4" is one letter.
    const char *script;
    const char *kind;
    const char *filter;
    // UTF-8, unlike the script: the letter written "\xE4" there is "\xC3\xA4" here. The line
    // counts from 0.
    std::vector<const char *> expected; // name|keyword|line|definition
};

class IndexTest : public ::testing::TestWithParam<IndexCase>
{
};

TEST_P(IndexTest, ListsDefinitions)
{
    const IndexCase &c = GetParam();
    QTemporaryDir dir;
    Host host;
    host.makeCurrent();
    QString error;
    ASSERT_TRUE(host.workspace().openScript(WriteFile(dir, "s.wdl", c.script), &error))
        << error.toStdString();
    QStringList expected;
    for (const char *e : c.expected)
        expected << QString::fromUtf8(e);
    // Whole lists are compared, so a missing, extra or misplaced entry fails as well as a wrong
    // text.
    EXPECT_EQ(Query(QString::fromLatin1(c.kind), QString::fromLatin1(c.filter)), expected);
}

const char *const kAllKinds = "BMAP b1 = <b1.pcx>;\n"
                              "bmap b2 = \"b2.bmp\", 0, 0, 16, 16;\n"
                              "FONT ttf = \"Arial\", 20, 3;\n"
                              "FONT digits = <digits.pcx>, 12, 16;\n"
                              "STRING s1 = \"hello\";\n"
                              "VAR v1 = 5;\n"
                              "PATH \"images\\\\sub\";\n"
                              "TEXT t1 { pos_x 10; }\n"
                              "PANEL p1\n"
                              "{\n"
                              "  pos_x = 4;\n"
                              "}\n"
                              "VIEW camera { pos_x 0; }\n"
                              "DATAVIEW dv1 { }\n"
                              "ENTITY e1 { }\n"
                              "FUNCTION f1() { return; }\n"
                              "ACTION a1 { wait(1); }\n"
                              "FONT quoted_pic = \"small.pcx\", 8, 8;\n";

const char *const kAliasScript = "DEFINE menu_font, mid_font;\n"
                                 "DEFINE mid_font, standard_font;\n"
                                 "FONT standard_font = \"Arial\", 20;\n"
                                 "DEFINE b, c;\n"
                                 "bmap b = <b.pcx>;\n"
                                 "bmap c = <c.pcx>;\n"
                                 "DEFINE go, start_game;\n"
                                 "function start_game() { }\n"
                                 "DEFINE t_alias, t1;\n"
                                 "text t1 { }\n"
                                 "DEFINE loop_a, loop_b;\n"
                                 "DEFINE loop_b, loop_c;\n"
                                 "DEFINE loop_c, LOOP_A;\n"
                                 "DEFINE into_loop, loop_b;\n";

const char *const kCommentsInside = "bmap/* c */b = /* big */ <b.pcx>;\n"
                                    "panel p { // note\n}\n"
                                    "panel q { /* x */ } bmap c = <c.pcx>; // tail\n"
                                    "FONT f = /* <x> */ \"Arial\", 10;\n"
                                    "path <a/*x*/b>;\n";

INSTANTIATE_TEST_SUITE_P(
    Scripts, IndexTest,
    ::testing::Values(
        IndexCase{"bmap",
                  kAllKinds,
                  "bmap",
                  "",
                  {"b1|BMAP|0|= <b1.pcx>;", "b2|bmap|1|= \"b2.bmp\", 0, 0, 16, 16;"}},
        IndexCase{"font", kAllKinds, "font", "", {"ttf|FONT|2|= \"Arial\", 20, 3;"}},
        IndexCase{
            "fnt",
            kAllKinds,
            "fnt",
            "",
            {"digits|FONT|3|= <digits.pcx>, 12, 16;", "quoted_pic|FONT|17|= \"small.pcx\", 8, 8;"}},
        IndexCase{"fnt keyword",
                  "FONT big = \"Arial\", 30, 0;\nFNT small = <small.pcx>, 6, 8;\n",
                  "fnt",
                  "",
                  {"small|FNT|1|= <small.pcx>, 6, 8;"}},
        IndexCase{"string", kAllKinds, "string", "", {"s1|STRING|4|= \"hello\";"}},
        IndexCase{"var", kAllKinds, "var", "", {"v1|VAR|5|= 5;"}},
        IndexCase{"path", kAllKinds, "path", "", {"images\\\\sub|PATH|6|;"}},
        IndexCase{"one-line block", kAllKinds, "text", "", {"t1|TEXT|7|{ pos_x 10; }"}},
        IndexCase{"brace on next line", kAllKinds, "panel", "", {"p1|PANEL|8|"}},
        IndexCase{"view", kAllKinds, "view", "", {"camera|VIEW|12|{ pos_x 0; }"}},
        IndexCase{"dataview", kAllKinds, "dataview", "", {"dv1|DATAVIEW|13|{ }"}},
        IndexCase{"entity", kAllKinds, "entity", "", {"e1|ENTITY|14|{ }"}},
        IndexCase{"function and action",
                  kAllKinds,
                  "function",
                  "",
                  {"f1|FUNCTION|15|() { return; }", "a1|ACTION|16|{ wait(1); }"}},
        IndexCase{"kind and filter ignore case",
                  "Panel P_One { }\npanel p_two { }\n",
                  "PANEL",
                  "p_ONE",
                  {"P_One|Panel|0|{ }"}},
        IndexCase{"comments hide definitions",
                  "// panel h1 { }\n/* panel h2 { }\npanel h3 { } */\n  # panel h4 { }\n"
                  "panel shown { } // panel h5 { }\n",
                  "panel",
                  "",
                  {"shown|panel|4|{ }"}},
        IndexCase{"string over several lines, with ; { and an escaped quote",
                  "STRING s = \"one; {\ntwo \\\" three\";\nSTRING after = \"x\";\n",
                  "string",
                  "",
                  {"s|STRING|0|= \"one; {\ntwo \\\" three\";", "after|STRING|2|= \"x\";"}},
        IndexCase{"conditionals are not evaluated; several statements a line",
                  "ifdef hi; bmap b = <hi.pcx>; ifelse; bmap b = <lo.pcx>; endif;\n",
                  "bmap",
                  "",
                  {"b|bmap|0|= <hi.pcx>;", "b|bmap|0|= <lo.pcx>;"}},
        IndexCase{"duplicates keep script order",
                  "panel dup { pos_x 1; }\npanel other { }\npanel dup { pos_x 2; }\n",
                  "panel",
                  "dup",
                  {"dup|panel|0|{ pos_x 1; }", "dup|panel|2|{ pos_x 2; }"}},
        IndexCase{"a filter beyond ASCII ignores case; other kinds and names stay out",
                  "BMAP b\xE4r = <a.pcx>;\npanel B\xC4R { }\nbmap bar = <c.pcx>;\n"
                  "bmap B\xC4R = <d.pcx>;\nbmap b\xE4rn = <e.pcx>;\n",
                  "bmap",
                  "B\xC4R",
                  {"b\xC3\xA4r|BMAP|0|= <a.pcx>;", "B\xC3\x84R|bmap|3|= <d.pcx>;"}},
        IndexCase{"properties inside blocks are no definitions",
                  "panel p {\n  bmap back;\n  font f;\n  string s;\n}\n",
                  "bmap",
                  "",
                  {}},
        IndexCase{"a function without a body is no definition",
                  "function later;\nfunction later() { }\n",
                  "function",
                  "",
                  {"later|function|1|() { }"}},
        IndexCase{"pointer declarations",
                  "PANEL* hud = { pos_x = 0; }\nBMAP* sky = \"sky.tga\";\n",
                  "bmap",
                  "",
                  {"sky|BMAP|1|= \"sky.tga\";"}},
        IndexCase{"CR LF line ends",
                  "bmap a = <a.pcx>;\r\n\r\nbmap b = <b.pcx>;\r\n",
                  "bmap",
                  "",
                  {"a|bmap|0|= <a.pcx>;", "b|bmap|2|= <b.pcx>;"}},
        IndexCase{
            "lone CR and mixed line ends",
            "bmap a = <a.pcx>;\rbmap b = <b.pcx>;\r\n\nbmap c = <c.pcx>;\r\r\rbmap d = <d.pcx>;",
            "bmap",
            "",
            {"a|bmap|0|= <a.pcx>;", "b|bmap|1|= <b.pcx>;", "c|bmap|3|= <c.pcx>;",
             "d|bmap|6|= <d.pcx>;"}},
        IndexCase{"Windows-1252 bytes",
                  "STRING euro = \"\x80 5\";\n",
                  "string",
                  "",
                  {"euro|STRING|0|= \"\xE2\x82\xAC 5\";"}},
        IndexCase{"letters beyond ASCII belong to the word",
                  "bmap\xE9 x = <a.pcx>;\nBMAP b\xE4r = <b.pcx>;\nPAN\xC9L p { }\n",
                  "bmap",
                  "",
                  {"b\xC3\xA4r|BMAP|1|= <b.pcx>;"}},
        IndexCase{"unterminated comment hides the rest",
                  "panel a { }\n/* panel b { }\n",
                  "panel",
                  "",
                  {"a|panel|0|{ }"}},
        // A comment inside a definition stands as blanks in its text.
        IndexCase{"comments inside statements",
                  kCommentsInside,
                  "bmap",
                  "",
                  {"b|bmap|0|=           <b.pcx>;", "c|bmap|3|= <c.pcx>;"}},
        IndexCase{"comments on a block's header line",
                  kCommentsInside,
                  "panel",
                  "",
                  {"p|panel|1|{", "q|panel|3|{         } bmap c = <c.pcx>;"}},
        IndexCase{"a commented angle bracket makes no font picture",
                  kCommentsInside,
                  "font",
                  "",
                  {"f|FONT|4|=           \"Arial\", 10;"}},
        IndexCase{"path in angle brackets around a comment",
                  kCommentsInside,
                  "path",
                  "",
                  {"a     b|path|5|;"}},
        IndexCase{"unterminated string runs to the end",
                  "bmap a = <a.pcx>;\nstring s = \"open;\nbmap b = <b.pcx>;\n",
                  "string",
                  "",
                  {"s|string|1|= \"open;\nbmap b = <b.pcx>;"}},
        IndexCase{"spaces beyond ASCII separate; a # after code is no comment",
                  "\xA0"
                  "bmap\xA0"
                  "a = <a.pcx>; # bmap b = <b.pcx>;\n",
                  "bmap",
                  "",
                  {"a|bmap|0|= <a.pcx>;"}},
        IndexCase{
            "define",
            "DEFINE menu_font, standard_font;\nDEFINE debug;\ndefine width, 640;\n",
            "define",
            "",
            {"menu_font|DEFINE|0|, standard_font;", "debug|DEFINE|1|;", "width|define|2|, 640;"}},
        IndexCase{"a font asked for by its alias, through a chain",
                  kAliasScript,
                  "font",
                  "MENU_FONT",
                  {"MENU_FONT|FONT|2|= \"Arial\", 20;"}},
        IndexCase{"a bitmap's own definition comes before an alias of that name",
                  kAliasScript,
                  "bmap",
                  "b",
                  {"b|bmap|4|= <b.pcx>;"}},
        IndexCase{"a function asked for by its alias",
                  kAliasScript,
                  "function",
                  "go",
                  {"go|function|7|() { }"}},
        IndexCase{"lists hold no aliases",
                  kAliasScript,
                  "font",
                  "",
                  {"standard_font|FONT|2|= \"Arial\", 20;"}},
        IndexCase{"texts, panels and views follow no alias", kAliasScript, "text", "t_alias", {}},
        IndexCase{"an alias in a circle finds nothing", kAliasScript, "bmap", "loop_a", {}},
        IndexCase{"lone CRs in comments and strings end lines",
                  "/* a\r b */ string s = \"x\ry\";\rbmap z = <z.pcx>;",
                  "bmap",
                  "",
                  {"z|bmap|3|= <z.pcx>;"}}),
    [](const ::testing::TestParamInfo<IndexCase> &info) {
        // GoogleTest allows no spaces or punctuation in these names, so "fnt keyword" becomes
        // "fnt_keyword". Labels must still differ after that, as duplicate names are refused.
        std::string name;
        for (const char *p = info.param.label; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// A circle of DEFINEs is told once, with its names, by the first of them
// read; a name that only leads into it is not told.
TEST(IndexWorkspace, ACircleOfDefinesIsToldOnce)
{
    QTemporaryDir dir;
    Host host;
    host.makeCurrent();
    QString error;
    ASSERT_TRUE(host.workspace().openScript(WriteFile(dir, "s.wdl", kAliasScript), &error));
    const QStringList problems = host.workspace().diagnostics();
    ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains("line 11"));
    EXPECT_TRUE(problems[0].contains("loop_a -> loop_b -> loop_c -> LOOP_A"))
        << problems[0].toStdString();
    QStringList chain;
    // No target gives an empty result. The chain then holds just the circle, from the first name
    // met twice to its return, and into_loop itself is left out.
    EXPECT_EQ(host.workspace().resolveAlias("into_loop", &chain), QString());
    EXPECT_EQ(chain, QStringList({"loop_b", "loop_c", "LOOP_A", "loop_b"}));
    // The list is passed again and must hold only the new walk afterwards. A chain that ends
    // somewhere includes its start.
    EXPECT_EQ(host.workspace().resolveAlias("menu_font", &chain), "standard_font");
    EXPECT_EQ(chain, QStringList({"menu_font", "mid_font", "standard_font"}));
}

TEST(EscapeTest, DecodingUndoesEncoding)
{
    // Several of these contain "#" themselves: unless "#" is escaped too, "#58 is not a colon"
    // would come back with a colon in front. "#5" and a "#" at the end look like escapes cut
    // short.
    const QStringList texts = {QString(),
                               QStringLiteral("plain"),
                               QStringLiteral("C:\\a:b"),
                               QStringLiteral("#58 is not a colon"),
                               QStringLiteral("##::#"),
                               QStringLiteral("two\r\nlines\n"),
                               QStringLiteral("#5"),
                               QStringLiteral("ends in #")};
    for (const QString &t : texts) {
        const QString encoded = EncodeText(t);
        EXPECT_FALSE(encoded.contains(QLatin1Char(':'))) << t.toStdString();
        EXPECT_EQ(DecodeText(encoded), t) << t.toStdString();
    }
    // The numbers are the decimal ASCII codes of the two characters, 58 for the colon and 35 for
    // "#".
    EXPECT_EQ(EncodeText(QStringLiteral("a:b#c")), QStringLiteral("a#58b#35c"));
    // "#58" gives ":", "#35" gives "#", and "#99" is no known escape and stays. The "#" just
    // decoded is not read again together with what follows it.
    EXPECT_EQ(DecodeText(QStringLiteral("x#58y#35#99")), QStringLiteral("x:y##99"));
}

TEST(IndexReply, EscapesFieldsAndNamesTheFile)
{
    QTemporaryDir dir;
    Host host;
    host.makeCurrent();
    QString error;
    const QString path = WriteFile(dir, "a#b.wdl", "FONT f = \"Sans:Bold\", 12;\n");
    ASSERT_TRUE(host.workspace().openScript(path, &error));
    // The capital F finds f, and the reply spells the name as the script does. The definition
    // starts at "=" and keeps its semicolon; the line, 0, and the escaped path follow it.
    const Reply r = Call("element", "getitem:font:F");
    EXPECT_EQ(r.text, QStringLiteral("f:FONT:= \"Sans#58Bold\", 12;:0:") + EncodeText(path) +
                          QStringLiteral("\r\n"));
    // A known kind without a match and a kind that does not exist answer alike, with an empty
    // value.
    EXPECT_EQ(Call("element", "getitem:font:nothing").type, GST_VT_EMPTY);
    EXPECT_EQ(Call("element", "getitem:nokind").type, GST_VT_EMPTY);
}

TEST(IndexWorkspace, FollowsIncludesAndEditsAndReportsBadInput)
{
    QTemporaryDir dir;
    // Includes its own includer, which makes the cycle. The name on disk differs in case and
    // separator from the include in main.wdl and still has to be found.
    WriteFile(dir, "sub/Second.WDL", "include <main.wdl>;\npanel second { }\n");
    WriteFile(dir, "third.wdl", "panel third { }\n/* never closed\n");
    const QString main = WriteFile(dir, "main.wdl",
                                   "include <sub\\second.wdl>;\ninclude \"third.wdl\";\n"
                                   "include <missing.wdl>;\npanel first { }\n");
    Host host;
    host.makeCurrent();
    QString error;
    ASSERT_TRUE(host.workspace().openScript(main, &error));
    // The open script's own definitions come first and those of its includes follow in include
    // order, although the include lines stand above "panel first".
    EXPECT_EQ(Query("panel"),
              QStringList({"first|panel|3|{ }", "second|panel|1|{ }", "third|panel|0|{ }"}));
    const QStringList problems = host.workspace().diagnostics();
    // Messages come in the order of reading: the cycle in second.wdl, the open comment in
    // third.wdl, then the missing file. A bad include does not stop the ones after it.
    ASSERT_EQ(problems.size(), 3) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains("include cycle"));
    EXPECT_TRUE(problems[1].contains("third.wdl") && problems[1].contains("comment not closed"));
    EXPECT_TRUE(problems[2].contains("missing.wdl") && problems[2].contains("does not exist"));

    // An edit in the open script is seen by the next request.
    auto control = host.workspace().control(main);
    control->setSelection({{3, 0}, {3, 0}});
    control->replaceSelection("view added { }\n");
    EXPECT_EQ(Query("view"), QStringList({"added|view|3|{ }"}));

    // A file changed on disk is read again on refresh.
    WriteFile(dir, "third.wdl", "panel renamed { }\n");
    // The old contents still answer here, which shows that the file is not read again for each
    // request.
    EXPECT_EQ(Query("panel", "renamed"), QStringList());
    Call("refresh", QString(), nullptr, true);
    EXPECT_EQ(Query("panel", "renamed"), QStringList({"renamed|panel|0|{ }"}));
}

// A FIFO would block the read and a folder is no script; both are told apart
// from a missing file.
TEST(IndexWorkspace, AnIncludeThatIsNoRegularFileIsReportedAsSuch)
{
    QTemporaryDir dir;
    // The include asks for "PIPE.wdl" but the file is "pipe.wdl", so the lookup ignores case,
    // while the message keeps the include's spelling.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe.wdl")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.wdl"));
    const QString main = WriteFile(dir, "main.wdl",
                                   "include <PIPE.wdl>;\ninclude <folder.wdl>;\n"
                                   "include <gone.wdl>;\npanel first { }\n");
    Host host;
    host.makeCurrent();
    QString error;
    // Opening succeeds all the same: a bad include is a message, not a failure of the script that
    // names it.
    ASSERT_TRUE(host.workspace().openScript(main, &error)) << error.toStdString();
    const QStringList problems = host.workspace().diagnostics();
    ASSERT_EQ(problems.size(), 3) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains("PIPE.wdl") && problems[0].contains("not a regular file"));
    EXPECT_TRUE(problems[1].contains("folder.wdl") && problems[1].contains("not a regular file"));
    EXPECT_TRUE(problems[2].contains("gone.wdl") && problems[2].contains("does not exist"));
    EXPECT_EQ(Query("panel"), QStringList({"first|panel|3|{ }"}));
}

TEST(IndexWorkspace, SearchesIncludesAlongPathFoldersReadBeforeThem)
{
    QTemporaryDir dir;
    // Found only through PATH, as neither the script's folder nor the project folder holds it. Its
    // name also differs in case from the include.
    WriteFile(dir, "wdl/Io.WDL", "panel io { }\n");
    WriteFile(dir, "late/late.wdl", "panel late { }\n");
    const QString main = WriteFile(dir, "main.wdl",
                                   "path \"images\";\npath \"..\\\\wdl\";\ninclude <IO.wdl>;\n"
                                   "include <late.wdl>;\npath \"late\";\n");
    Host host;
    host.makeCurrent();
    // Differs from the script's folder, so the message below can tell which of the two a PATH
    // starts from: "images" becomes sub/images, and the second PATH climbs from sub to wdl.
    host.workspace().setProjectFolder(QDir(dir.path()).filePath("sub"));
    QDir(dir.path()).mkpath("sub");
    QString error;
    ASSERT_TRUE(host.workspace().openScript(main, &error));
    // Panel late is missing although its file exists, since the PATH to it comes after the
    // include.
    EXPECT_EQ(Query("panel"), QStringList({"io|panel|0|{ }"}));
    const QStringList problems = host.workspace().diagnostics();
    ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
    // The message names every folder tried, in order; the PATH that follows
    // the include is not among them.
    const QString root = QDir::cleanPath(dir.path());
    // The order is the script's folder, the project folder, then the PATH folders as read. A
    // folder that was never made, sub/images, is named as well.
    EXPECT_TRUE(problems[0].contains(QStringLiteral("\"late.wdl\" does not exist in any folder "
                                                    "searched: %1, %1/sub, %1/sub/images, %1/wdl")
                                         .arg(root)))
        << problems[0].toStdString();
}

// Editors that save UTF-8 put a byte-order mark first; read as Windows-1252 it
// made the first word "\xEF\xBB\xBFpanel", and the first definition was lost.
TEST(IndexWorkspace, AUtf8ScriptWithItsMarkIsReadAsUtf8AndSavedWithIt)
{
    QTemporaryDir dir;
    // The two letters after "gr" take two bytes each in UTF-8; the plain file below holds the same
    // letters as single Windows-1252 bytes, \xFC and \xDF.
    const QString marked =
        WriteFile(dir, "marked.wdl", "\xEF\xBB\xBFpanel first { }\r\n// gr\xC3\xBC\xC3\x9F\r\n");
    const QString plain = WriteFile(dir, "plain.wdl", "panel second { }\r\n// gr\xFC\xDF\r\n");
    Host host;
    host.makeCurrent();
    QString error;
    ASSERT_TRUE(host.workspace().openScript(marked, &error)) << error.toStdString();
    ASSERT_TRUE(host.workspace().openScript(plain, &error)) << error.toStdString();
    EXPECT_EQ(Query("panel"), QStringList({"first|panel|0|{ }", "second|panel|0|{ }"}));
    const QString expected = QString::fromUtf8("// gr\xC3\xBC\xC3\x9F");
    for (const QString &path : {marked, plain}) {
        const QString text = host.workspace().control(path)->text();
        // The mark is kept out of the editor's text, so the saved file can have it only if
        // saveScript puts it back.
        EXPECT_FALSE(text.startsWith(QChar(0xFEFF))) << path.toStdString();
        EXPECT_TRUE(text.contains(expected)) << text.toStdString();
        host.workspace().control(path)->setText(text + "view added { }\r\n");
        ASSERT_TRUE(host.workspace().saveScript(path, &error)) << error.toStdString();
    }
    QFile markedFile(marked), plainFile(plain);
    // The files are read back as bytes. Each keeps its own encoding, and the CR LF line ends are
    // neither doubled nor cut to LF.
    ASSERT_TRUE(markedFile.open(QIODevice::ReadOnly) && plainFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(markedFile.readAll(),
              QByteArray("\xEF\xBB\xBFpanel first { }\r\n// gr\xC3\xBC\xC3\x9F\r\n"
                         "view added { }\r\n"));
    EXPECT_EQ(plainFile.readAll(),
              QByteArray("panel second { }\r\n// gr\xFC\xDF\r\nview added { }\r\n"));
}

TEST(IndexWorkspace, RefusesMissingAndBinaryScripts)
{
    QTemporaryDir dir;
    Host host;
    QString error;
    EXPECT_FALSE(host.workspace().openScript(QDir(dir.path()).filePath("none.wdl"), &error));
    EXPECT_TRUE(error.contains("does not exist")) << error.toStdString();
    // The length is given because the zero bytes would otherwise end the data after "BM".
    const QString binary = WriteFile(dir, "pic.wdl", QByteArray("BM\0\0\x01\x02", 6));
    EXPECT_FALSE(host.workspace().openScript(binary, &error));
    EXPECT_TRUE(error.contains("binary")) << error.toStdString();
    EXPECT_TRUE(host.workspace().openScripts().isEmpty());

    // Unlike a binary file, a script with an open string is still opened: the string runs to the
    // end and swallows panel p, which the empty list below shows.
    const QString open = WriteFile(dir, "open.wdl", "string s = \"never closed;\npanel p { }\n");
    ASSERT_TRUE(host.workspace().openScript(open, &error));
    EXPECT_TRUE(host.workspace().elements("panel").isEmpty());
    ASSERT_EQ(host.workspace().diagnostics().size(), 1);
    EXPECT_TRUE(host.workspace().diagnostics()[0].contains("line 1: string not closed"));
}

} // namespace
} // namespace velkora::host::test

namespace velkora::host::test
{
namespace
{

// Runs on the demo project in the source tree, so a change to its scripts or pictures has to be
// matched in the lists here.
TEST(DemoProject, DefinesEveryKindAndFindsItsFiles)
{
    const QString demo = QStringLiteral(VELKORA_SOURCE_DIR "/examples/demo");
    HostSettings settings;
    settings.projectFolder = demo;
    Host host(settings);
    host.makeCurrent();
    QString error;
    ASSERT_TRUE(host.workspace().openScript(demo + "/main.wdl", &error)) << error.toStdString();
    EXPECT_EQ(host.workspace().diagnostics(), QStringList());
    // One script is opened, so the second file comes in through an include.
    EXPECT_EQ(host.workspace().loadedFiles().size(), 2);

    const auto names = [&](const char *kind) {
        QStringList out;
        for (const Element &e : host.workspace().elements(kind))
            out << e.name;
        return out;
    };
    EXPECT_EQ(names("panel"), QStringList({"main_panel", "status_panel"}));
    EXPECT_EQ(names("text"), QStringList({"title_text", "help_text"}));
    EXPECT_EQ(names("view"), QStringList({"camera", "map_view"}));
    EXPECT_EQ(names("fnt"), QStringList({"digit_font"}));
    EXPECT_EQ(names("font"), QStringList({"sans_font"}));
    EXPECT_EQ(names("function"), QStringList({"start_game", "spinner"}));
    EXPECT_EQ(names("string"), QStringList({"title_str", "help_str", "score_str"}));
    EXPECT_EQ(names("path"), QStringList({"images"}));

    // Every picture is found in the project folder or in its PATH folder.
    QStringList files;
    for (const Element &e : host.workspace().elements("bmap") + host.workspace().elements("fnt")) {
        // For "= <b.pcx>;" the brackets are at 2 and 8, so five characters from 3 on give "b.pcx".
        const qsizetype open = e.definition.indexOf('<');
        const QString file = e.definition.mid(open + 1, e.definition.indexOf('>') - open - 1);
        files << file;
        EXPECT_TRUE(QFile::exists(demo + "/" + file) || QFile::exists(demo + "/images/" + file))
            << file.toStdString();
    }
    // Each format must occur at least once among the demo's pictures.
    for (const char *ext : {".bmp", ".tga", ".pcx"})
        EXPECT_FALSE(files.filter(ext).isEmpty()) << ext;
}

} // namespace
} // namespace velkora::host::test
