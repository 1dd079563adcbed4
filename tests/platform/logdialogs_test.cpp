// Without a window toolkit the plug-in's messages go to Qt's log, where the
// host picks them up as UTF-8.
#include "platform/dialogs.h"
#include "platform/language.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <functional>

using namespace velkora;

namespace
{

// Shared with Capture, because a Qt message handler is a plain function and cannot carry state of
// its own.
QStringList gLogged;

void Capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    gLogged << message;
}

TEST(LogDialogs, WriteWindows1252TextsAsUtf8AndDeclineQuestions)
{
    // With both dialog pointers null, dialogs() falls back to the variant that writes to the log.
    SetLanguageFilePath("");
    SetDialogs(nullptr);
    SetDefaultDialogs(nullptr);
    // Some literals are split because a hex escape takes all hex digits that follow: "\xDFer"
    // would read the e as part of the escape. "L\xF6schen" needs no split, as s is no hex digit.
    const struct {
        std::function<void()> request;
        QString logged;
    } cases[] = {
        {[] {
             dialogs().Message("Velkora",
                               "Die Datei \x84x\x93 ist gr\xF6\xDF"
                               "er",
                               "Pr\xFC"
                               "fen");
         },
         QString::fromUtf8("Velkora: Die Datei „x“ ist größer. Prüfen")},
        {[] { dialogs().Message("Velkora", "Nicht gefunden.", "Gesucht: /a"); },
         QString::fromUtf8("Velkora: Nicht gefunden. Gesucht: /a")},
        {[] { dialogs().Message("Velkora", "5 \x80"); }, QString::fromUtf8("Velkora: 5 €")},
        {[] { dialogs().Error("Unerwartet: \xE4"); }, QString::fromUtf8("Unerwartet: ä")},
        {[] { EXPECT_FALSE(dialogs().AskYesNo("Velkora", "L\xF6schen?")); },
         QString::fromUtf8("Velkora: Löschen? (answered No: nobody can answer here)")},
    };
    for (const auto &c : cases) {
        gLogged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(Capture);
        c.request();
        // Put back before the comparison, so later messages go to the earlier handler again.
        qInstallMessageHandler(previous);
        EXPECT_EQ(gLogged, QStringList{c.logged});
    }
}

} // namespace
