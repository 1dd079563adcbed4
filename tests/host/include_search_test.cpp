// Where includes are found, what they may reach, and that a folder's listing
// follows the folder.
#include "hosttestutil.h"
#include "workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace velkora::host::test
{
namespace
{

// Keeps the order in which the workspace lists the elements, which the comparisons below depend
// on.
QStringList Names(Workspace &ws, const char *kind)
{
    QStringList names;
    for (const Element &e : ws.elements(kind))
        names << e.name;
    return names;
}

bool AnyContains(const QStringList &lines, const QString &text)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString &line) { return line.contains(text); });
}

TEST(IncludeSearch, AFolderListedOnceStillFollowsItsChanges)
{
    QTemporaryDir dir;
    for (int i = 0; i < 200; ++i)
        WriteFile(dir, QStringLiteral("lib/file%1.wdl").arg(i), "var v;\n");
    // Written in another letter case than the include that asks for it, so it is found only if
    // case is ignored.
    WriteFile(dir, "lib/Found.WDL", "panel found { }\n");
    const QString main =
        WriteFile(dir, "main.wdl", "path \"lib\";\ninclude <found.wdl>;\ninclude <LATE.wdl>;\n");
    // Past the time in which a folder's time stamp cannot yet be trusted, so
    // the listing is kept and only a change of the folder renews it.
    QThread::msleep(200);
    Workspace ws;
    QString error;
    ASSERT_TRUE(ws.openScript(main, &error));
    EXPECT_EQ(Names(ws, "panel"), QStringList({"found"}));
    EXPECT_TRUE(AnyContains(ws.diagnostics(), "\"LATE.wdl\" does not exist"));

    WriteFile(dir, "lib/late.wdl", "panel late { }\n");
    QThread::msleep(200);
    // The workspace is told to look again after the change on disk; the new file must then be
    // found although its folder was listed before.
    ws.invalidate();
    EXPECT_EQ(Names(ws, "panel"), QStringList({"found", "late"}));
    EXPECT_FALSE(AnyContains(ws.diagnostics(), "does not exist"));

    // A rename changes the folder but not the main script. A listing kept from before would still
    // offer the old name.
    ASSERT_TRUE(QFile::rename(QDir(dir.path()).filePath("lib/late.wdl"),
                              QDir(dir.path()).filePath("lib/gone.wdl")));
    ws.invalidate();
    EXPECT_EQ(Names(ws, "panel"), QStringList({"found"}));
    EXPECT_TRUE(AnyContains(ws.diagnostics(), "\"LATE.wdl\" does not exist"));
}

TEST(IncludeSearch, AnIncludeOutsideTheProjectAndItsPathFoldersIsLogged)
{
    QTemporaryDir outside;
    const QString elsewhere = WriteFile(outside, "shared/lib.wdl", "panel shared { }\n");
    WriteFile(outside, "stray.wdl", "panel stray { }\n");
    struct Case {
        QByteArray script;
        bool logged;
    };
    const QByteArray sharedFolder = QFileInfo(elsewhere).absolutePath().toUtf8();
    const QByteArray strayFile = QDir(outside.path()).filePath("stray.wdl").toUtf8();
    // A folder named by PATH counts as allowed even outside the project, so the second case is not
    // logged. The last case lies in the project by name, but its link leads out, and what counts
    // is where it leads.
    for (const Case &c : {
             Case{"include <sub/in.wdl>;\n", false},
             Case{"path \"" + sharedFolder + "\";\ninclude <lib.wdl>;\n", false},
             Case{"include <" + strayFile + ">;\n", true},
             Case{"include </etc/passwd>;\n", true},
             Case{"include <sub/link.wdl>;\n", true},
         }) {
        SCOPED_TRACE(c.script.toStdString());
        QTemporaryDir project;
        WriteFile(project, "sub/in.wdl", "panel in { }\n");
        ASSERT_TRUE(QFile::link(QString::fromUtf8(strayFile),
                                QDir(project.path()).filePath("sub/link.wdl")));
        const QString main = WriteFile(project, "main.wdl", c.script);
        Workspace ws;
        QString error;
        // Opening succeeds in all five cases; an include that reaches outside shows in the
        // diagnostics, not as a failed open.
        ASSERT_TRUE(ws.openScript(main, &error));
        EXPECT_EQ(AnyContains(ws.diagnostics(), "outside the project folder and its PATH folders"),
                  c.logged)
            << ws.diagnostics().join('\n').toStdString();
    }
}

TEST(IncludeSearch, AnIncludeThatCannotBeReadIsNamed)
{
    // On Linux this file exists, but reading it from the start fails, even for root. That reaches
    // the read error rather than the report of a missing file, which removing permissions would
    // not do for root.
    QTemporaryDir project;
    const QString main = WriteFile(project, "main.wdl", "include </proc/self/mem>;\n");
    Workspace ws;
    QString error;
    ASSERT_TRUE(ws.openScript(main, &error));
    EXPECT_TRUE(AnyContains(ws.diagnostics(), "\"/proc/self/mem\" cannot be read"))
        << ws.diagnostics().join('\n').toStdString();
}

} // namespace
} // namespace velkora::host::test
