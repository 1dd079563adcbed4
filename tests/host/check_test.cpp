// gst-builder --check on a project with one case of each problem it finds,
// started as a CI job starts it.
#include "scriptcheck.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace velkora::host::test
{
namespace
{

// What one run left behind. The status stays -1 when the builder crashed, a value that can't be
// mistaken for the 0, 1 and 2 the tests expect.
struct BuilderRun {
    int status = -1;
    QStringList out;
    QString err;
};

const QString kGame = QStringLiteral(VELKORA_SOURCE_DIR "/tests/data/checkgame");

// Runs the builder on one script of the check project and waits for it to end. The options in
// `more` go between --check and --project, so a test names only what differs from the plain run.
BuilderRun Check(const QStringList &more, const QString &script = QStringLiteral("main.wdl"))
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets a copy of this process's environment, so a platform or display set on a
    // developer's machine would reach it and the run would differ from one in a CI job.
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(GST_BUILDER_PATH),
                  QStringList{"--check"} + more +
                      QStringList{"--project", kGame, kGame + u'/' + script});
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void. After a timeout the run is still returned, with the failure recorded.
    EXPECT_TRUE(process.waitForFinished(60000));
    BuilderRun run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Output ends in a newline, which would leave an empty last entry. Skipping empty parts makes
    // the list comparable with ExpectedLines() and leaves a silent run with an empty list.
    run.out = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Splits the file just as Check() splits the output, so the two lists can be compared entry by
// entry, order included.
QStringList ExpectedLines()
{
    QFile f(kGame + QStringLiteral("/expected.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Takes the id from the brackets that end a line: "... [off-screen]" gives "off-screen". A line
// without such an ending gives an empty string.
QString IdOf(const QString &line)
{
    static const QRegularExpression id(QStringLiteral("\\[([a-z-]+)\\]$"));
    return id.match(line).captured(1);
}

TEST(Check, TheCheckGameGivesItsExpectedLinesAndTheCleanScriptNone)
{
    const QStringList expected = ExpectedLines();
    const BuilderRun run = Check({});
    EXPECT_EQ(run.out, expected) << run.err.toStdString();
    EXPECT_EQ(run.status, 1);
    // The form is path, line, column, severity, message and id. It is checked apart from the
    // expected text, so a malformed line copied into expected.txt still fails.
    static const QRegularExpression form(
        QStringLiteral("^[\\w./]+\\.wdl:\\d+:\\d+: (error|warning): .+ \\[[a-z-]+\\]$"));
    for (const QString &line : run.out)
        EXPECT_TRUE(form.match(line).hasMatch()) << line.toStdString();
    // Every id has its case, with the severity the list gives it.
    for (const CheckKind &kind : CheckKinds()) {
        // Goes from the known kinds to the lines, not the other way round: a kind added to
        // CheckKinds() fails here until the project holds a case of it.
        const auto it = std::find_if(run.out.begin(), run.out.end(),
                                     [&](const QString &l) { return IdOf(l) == kind.id; });
        // Fatal, since the next check dereferences the iterator.
        ASSERT_NE(it, run.out.end()) << "no case of " << kind.id;
        EXPECT_TRUE(it->contains(kind.severity == Severity::Error ? ": error: " : ": warning: "))
            << it->toStdString();
    }

    const BuilderRun clean = Check({}, QStringLiteral("clean.wdl"));
    EXPECT_EQ(clean.out, QStringList()) << clean.err.toStdString();
    EXPECT_EQ(clean.status, 0);
}

TEST(Check, OptionsLeaveOutIdsChangeTheScreenAndCountWarnings)
{
    const QStringList expected = ExpectedLines();
    QStringList errorIds;
    // Makes an --ignore pair for each kind of error, which leaves only warnings to report.
    for (const CheckKind &kind : CheckKinds())
        if (kind.severity == Severity::Error)
            errorIds << QStringLiteral("--ignore") << QLatin1String(kind.id);
    struct Case {
        QStringList args;
        int status;
        QStringList absentIds; // the lines of these ids go, the rest stay
    };
    // The status follows the errors that remain: with some left it is 1, with all ignored it is 0
    // although warnings are still printed, and --werror turns that same output into 1. The 800x600
    // screen removes the off-screen lines without ignoring their id.
    const Case cases[] = {
        {{"--ignore", "off-screen"}, 1, {"off-screen"}},
        {{"--ignore", "include-cycle", "--ignore", "file-case"}, 1, {"include-cycle", "file-case"}},
        {{"--size", "800x600"}, 1, {"off-screen"}},
        {errorIds, 0, {}},
        {errorIds + QStringList{"--werror"}, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const BuilderRun run = Check(c.args);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        QStringList want;
        for (const QString &line : expected) {
            const QString id = IdOf(line);
            // A line goes if its id is listed as absent or is itself an argument after --ignore.
            // The second half serves the errorIds rows, whose absentIds are empty.
            if (c.absentIds.contains(id) || (c.args.contains(id) && c.args.contains("--ignore")))
                continue;
            want << line;
        }
        EXPECT_EQ(run.out, want);
    }
    // A smaller screen finds more off it.
    const BuilderRun small = Check({"--size", "300x200"});
    EXPECT_GT(small.out.filter(QStringLiteral("[off-screen]")).size(),
              expected.filter(QStringLiteral("[off-screen]")).size());
}

// Status 2 keeps a wrong call apart from 1, problems found. The rows are an unknown id, a size
// without a height, a zero width, and --list, which clashes with the --check that Check() puts
// first. Standard output must stay empty, so usage messages can't be taken for findings.
TEST(Check, WrongUsageExitsWithTwo)
{
    for (const QStringList &args :
         {QStringList{"--ignore", "no-such-id"}, QStringList{"--size", "640"},
          QStringList{"--size", "0x480"}, QStringList{"--list"}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const BuilderRun run = Check(args);
        EXPECT_EQ(run.status, 2) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
} // namespace velkora::host::test
