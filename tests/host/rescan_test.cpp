// Scanning again only the definition an edit lies in gives what a scan of
// the whole script gives, whatever the edit.
#include "rescan.h"
#include "workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace velkora::host
{
namespace
{

// Checks that RescanEdited, given an earlier scan, the edited text and the line of the edit,
// either gives what ScanScript gives for the whole text or gives nothing. One test throws seeded
// random edits at the demo scripts and feeds each result into the next step, one pins down edits
// that must give nothing, and the last edits an open tab and compares the workspace's elements
// with those of a fresh Workspace. ExpectSame compares scans field by field for the first two; its
// asserts on the sizes stand before the loops that index by them.
void ExpectSame(const ScanResult &got, const ScanResult &want, const std::string &trace)
{
    ASSERT_EQ(got.text, want.text) << trace;
    ASSERT_EQ(got.elements.size(), want.elements.size()) << trace;
    for (std::size_t i = 0; i < want.elements.size(); ++i) {
        const ScannedElement &g = got.elements[i], &w = want.elements[i];
        EXPECT_EQ(g.kind, w.kind) << trace << " #" << i;
        EXPECT_EQ(g.commented, w.commented) << trace << " #" << i;
        EXPECT_EQ(g.line, w.line) << trace << " #" << i;
        EXPECT_EQ(std::tie(g.keyword.begin, g.keyword.end, g.name.begin, g.name.end,
                           g.definition.begin, g.definition.end),
                  std::tie(w.keyword.begin, w.keyword.end, w.name.begin, w.name.end,
                           w.definition.begin, w.definition.end))
            << trace << " #" << i;
    }
    ASSERT_EQ(got.includes.size(), want.includes.size()) << trace;
    for (qsizetype i = 0; i < want.includes.size(); ++i) {
        EXPECT_EQ(got.includes[i].name, want.includes[i].name) << trace;
        EXPECT_EQ(got.includes[i].line, want.includes[i].line) << trace;
    }
    EXPECT_EQ(got.problems, want.problems) << trace;
    ASSERT_EQ(got.comments.size(), want.comments.size()) << trace;
    for (std::size_t i = 0; i < want.comments.size(); ++i)
        EXPECT_EQ(std::tie(got.comments[i].begin, got.comments[i].end),
                  std::tie(want.comments[i].begin, want.comments[i].end))
            << trace;
}

int LineOf(const QString &text, qsizetype at)
{
    // A CR LF pair counts once, at the LF: in "a\r\nb" with at = 3 the CR is passed over because
    // an LF follows, and the LF makes the result 1. A lone CR counts by itself, also as the last
    // character of the text.
    int line = 0;
    for (qsizetype i = 0; i < at; ++i)
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')))
            ++line;
    return line;
}

TEST(RescanEdited, AgreesWithAWholeScanAfterEveryRandomEditOfTheDemo)
{
    QString script;
    for (const char *name : {"main.wdl", "interface.wdl"}) {
        QFile f(QStringLiteral(VELKORA_SOURCE_DIR "/examples/demo/") + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        script += QString::fromUtf8(f.readAll());
    }
    // Openers and closers come singly, so an insertion can start a comment or string that swallows
    // later definitions, or end one early.
    const char *const pieces[] = {"x",  ";",  "\n", "\r\n", "{",  "}", "/*", "*/", "//",
                                  "\"", "#",  " ",  "text q { a = 1; }", "include <a.wdl>;",
                                  "panel", "ifdef a;"};
    // The fixed seed gives the same edits in every run of the test, so a failure can be repeated.
    std::mt19937 random(7);
    int rescanned = 0;
    for (int run = 0; run < 1000; ++run) {
        QString text = script;
        ScanResult old = ScanScript(text);
        std::string trace;
        for (int step = 0; step < 15; ++step) {
            // The remainder is below the size, so an insertion goes before an existing character.
            // The text must not be empty here; 15 steps take away at most 45 characters.
            const qsizetype at = qsizetype(random() % unsigned(text.size()));
            if (random() % 3 == 0) {
                const qsizetype length = std::min<qsizetype>(1 + random() % 3, text.size() - at);
                text.remove(at, length);
                trace += " del@" + std::to_string(at);
            } else {
                const char *piece = pieces[random() % std::size(pieces)];
                text.insert(at, QString::fromLatin1(piece));
                trace += " '" + std::string(piece) + "'@" + std::to_string(at);
            }
            const ScanResult whole = ScanScript(text);
            // The line is counted in the edited text, up to where the edit begins.
            if (const std::optional<ScanResult> quick = RescanEdited(old, text, LineOf(text, at))) {
                ++rescanned;
                // A fatal failure inside ExpectSame only returns from that function; this macro
                // ends the test too, so old is not set from such a result.
                ASSERT_NO_FATAL_FAILURE(ExpectSame(*quick, whole, trace));
                // The next step rescans from this result and not from the whole scan, so an error
                // in it would be carried on and show later.
                old = *quick;
            } else {
                old = whole;
            }
        }
    }
    // Most edits land inside some definition's stretch.
    EXPECT_GT(rescanned, 0);
}

TEST(RescanEdited, AnEditOnAKeywordLineOrBeforeTheFirstDefinitionScansAll)
{
    const QString text = QStringLiteral("// head\ntext a { x = 1; }\ntext b {\n  y = 2;\n}\n");
    const ScanResult old = ScanScript(text);
    QString edited = text;
    edited.insert(text.indexOf("y = 2"), "z = 3; ");
    const std::optional<ScanResult> inside = RescanEdited(old, edited, 3);
    ASSERT_TRUE(inside);
    ExpectSame(*inside, ScanScript(edited), "inside");
    EXPECT_FALSE(RescanEdited(old, edited, 1));
    EXPECT_FALSE(RescanEdited(old, edited, 0));
    // A line given too late is caught by the text before it.
    QString early = text;
    early.insert(text.indexOf("x = 1"), "w = 0; ");
    EXPECT_FALSE(RescanEdited(old, early, 3));
    QString renamed = text;
    renamed.replace("text b", "text c");
    EXPECT_FALSE(RescanEdited(old, renamed, 2));
}

TEST(RescanEdited, TheIndexOfAnOpenScriptFollowsEditsAsAFreshIndexWould)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.wdl");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("text a {\n  x = 1;\n}\ntext b { y = 2; }\nvar v = 1;\n");
    f.close();
    Workspace workspace;
    QString error;
    ASSERT_TRUE(workspace.openScript(path, &error));
    // The result is dropped: asking once before the edits means the later answers have to follow
    // them.
    workspace.elements("text");
    EditorControl &control = *workspace.control(path);
    const struct {
        TextPos at;
        const char *text;
    } edits[] = {
        {{1, 8}, "\n  z = 3;"}, // inside a: what follows moves down
        {{2, 2}, "/* c */"},
        {{1, 2}, "text c { }"}, // a new definition inside a's stretch
        {{0, 0}, "\n"},        // before everything
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.text);
        control.setSelection({e.at, e.at});
        control.replaceSelection(QString::fromLatin1(e.text));
        const QString now = control.text();
        QTemporaryDir other;
        QFile copy(other.filePath("a.wdl"));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(now.toUtf8());
        copy.close();
        // The fresh workspace reads the same text from another folder, so the file names differ
        // and are left out of the comparison.
        Workspace fresh;
        ASSERT_TRUE(fresh.openScript(other.filePath("a.wdl"), &error));
        for (const char *kind : {"text", "var"}) {
            const QList<Element> got = workspace.elements(kind), want = fresh.elements(kind);
            ASSERT_EQ(got.size(), want.size()) << kind;
            for (qsizetype i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].name, want[i].name);
                EXPECT_EQ(got[i].definition, want[i].definition);
                EXPECT_EQ(got[i].line, want[i].line) << got[i].name.toStdString();
            }
        }
    }
}

} // namespace
} // namespace velkora::host
