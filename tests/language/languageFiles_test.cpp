// The language files shipped beside the plug-in: every text the plug-in reads
// and a description of every property that an editor can show.
#include "controls/kivValueList.h"
#include "windows/editorWindow.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "platform/language.h"
#include "platform/profileReader.h"
#include "platform/textCase.h"
#include "platform/vocabulary.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace velkora
{
namespace
{

// The files as the build puts them beside the plug-in.
const char *const kLanguageFiles[] = {"english.ini", "deutsch.ini"};

std::string Shipped(const char *name)
{
    return LibraryDir() + name;
}

std::set<std::string> Placeholders(const std::string &text)
{
    std::set<std::string> found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
            found.insert(text.substr(i, 2));
    return found;
}

TEST(LanguageFiles, HoldEveryTextThePluginReadsWithTheSamePlaceholders)
{
    for (const char *file : kLanguageFiles) {
        SCOPED_TRACE(file);
        const std::string path = Shipped(file);
        ASSERT_TRUE(QFile::exists(QString::fromStdString(path)));
        for (const LangText &text : texts::Vocabulary()) {
            SCOPED_TRACE(std::string(text.section) + "/" + text.key);
            const std::optional<std::string> value = ReadProfileValue(path, text.section, text.key);
            ASSERT_TRUE(value.has_value());
            EXPECT_FALSE(value->empty());
            // A message that loses its placeholder no longer names the file or object.
            EXPECT_EQ(Placeholders(*value), Placeholders(text.fallback));
        }
    }
    // The German file is UTF-8; inside the plug-in it reads as Windows-1252.
    EXPECT_EQ(ReadProfileString(Shipped("deutsch.ini"), "Editor", "close", ""), "&Schlie\xDF"
                                                                                "en");
}

// The vocabulary lists the texts the code names by identifier; a lookup with
// its section and key written in place, or a text put through Qt's own
// translation, would pass the test above unseen. The sources are searched
// for both.
TEST(LanguageFiles, HoldEveryKeyTheSourcesLookUpInPlaceAndNoTextGoesThroughQt)
{
    const QRegularExpression inPlace(
        QStringLiteral(R"re(\bLang(?:String|Format)\(\s*"([^"]*)"\s*,\s*"([^"]*)")re"));
    const QRegularExpression qtTranslation(QStringLiteral(R"re(\btr\(\s*")re"));
    int files = 0;
    QDirIterator it(QStringLiteral(VELKORA_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(f.readAll());
        ++files;
        for (auto m = inPlace.globalMatch(source); m.hasNext();) {
            const QRegularExpressionMatch lookup = m.next();
            for (const char *file : kLanguageFiles)
                EXPECT_TRUE(ReadProfileValue(Shipped(file), lookup.captured(1).toStdString(),
                                             lookup.captured(2).toStdString())
                                .has_value())
                    << file << " lacks " << lookup.captured(0).toStdString();
        }
        const QRegularExpressionMatch translated = qtTranslation.match(source);
        EXPECT_FALSE(translated.hasMatch())
            << "a text outside the language files at offset " << translated.capturedStart();
    }
    EXPECT_GT(files, 50) << "the sources were not found";
}

// Sections and keys of a language file, compared without regard to case.
struct IniOutline {
    std::vector<std::string> sections;
    std::map<std::string, std::set<std::string>> keys;
};

IniOutline Outline(const std::string &path)
{
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    IniOutline outline;
    std::string section;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed().remove(QChar(0xFEFF));
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            section = AsciiLowerCopy(line.mid(1, line.indexOf(']') - 1).toStdString());
            outline.sections.push_back(section);
        } else if (line.contains('=')) {
            outline.keys[section].insert(
                AsciiLowerCopy(line.left(line.indexOf('=')).trimmed().toStdString()));
        }
    }
    return outline;
}

TEST(LanguageFiles, EachSectionOnceAndTheSameKeysInBoth)
{
    // The profile reader looks only in the first section of a name, so a
    // second [TextEditor] beside [Texteditor] would hide every key in it.
    std::map<std::string, std::set<std::string>> keysOf[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(kLanguageFiles[i]);
        const IniOutline outline = Outline(Shipped(kLanguageFiles[i]));
        const std::set<std::string> distinct(outline.sections.begin(), outline.sections.end());
        EXPECT_EQ(distinct.size(), outline.sections.size());
        keysOf[i] = outline.keys;
    }
    EXPECT_EQ(keysOf[0], keysOf[1]);
}

// What a person reads in each shipped file, decoded here on its own (UTF-8,
// with or without a mark), must be what the plug-in hands to Qt.
TEST(LanguageFiles, EveryTextReachesTheScreenAsWritten)
{
    for (const char *file : kLanguageFiles) {
        SCOPED_TRACE(file);
        const std::string path = Shipped(file);
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        const QString text = QString::fromUtf8(bytes);
        ASSERT_EQ(text.toUtf8(), bytes) << "not UTF-8";
        SetLanguageFilePath(path);
        std::set<QString> seenSections, seenKeys;
        QString section;
        bool firstOfItsName = false;
        int checked = 0, beyondAscii = 0;
        for (QString line : text.split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            const QString t = line.trimmed();
            if (t.startsWith(QLatin1Char('['))) {
                section = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
                firstOfItsName = seenSections.insert(section.toCaseFolded()).second;
                continue;
            }
            const qsizetype eq = t.indexOf(QLatin1Char('='));
            if (!firstOfItsName || t.startsWith(QLatin1Char(';')) || eq < 0)
                continue;
            const QString key = t.left(eq).trimmed();
            if (!seenKeys.insert(section.toCaseFolded() + QLatin1Char('/') + key.toCaseFolded())
                     .second)
                continue;
            QString value = t.mid(eq + 1).trimmed();
            if (value.size() >= 2 &&
                (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
                value.back() == value.front())
                value = value.mid(1, value.size() - 2);
            SCOPED_TRACE((section + QLatin1Char('/') + key).toStdString());
            const std::string shown =
                LangString(FromQString(section), FromQString(key), "\x01missing");
            EXPECT_EQ(ToQString(shown), value);
            ++checked;
            beyondAscii +=
                std::any_of(value.begin(), value.end(), [](QChar c) { return c.unicode() > 127; });
        }
        EXPECT_GT(checked, 100);
        EXPECT_GT(beyondAscii, 0) << "the file holds no text that shows a wrong decoding";
    }
    SetLanguageFilePath("");
}

// Language files written for an earlier set of keys lack the keys split off
// since; the older key's text serves before the built-in English.
TEST(LanguageFiles, AWindowElementAsksWithTheButtonPromptOfAnOlderFile)
{
    QTemporaryDir dir;
    struct Case {
        const char *file;
        const char *expected;
    };
    const Case cases[] = {
        {"[Paneleditor]\nnewButton=Name des neuen Knopfes\n", "Name des neuen Knopfes"},
        {"[Paneleditor]\nnewWindow=Fenstername\nnewButton=Knopfname\n", "Fenstername"},
        {"[Paneleditor]\nnewWindow=\nnewButton=Knopfname\n", ""},
        {"[Paneleditor]\nnewDigit=Ziffern\n", texts::PaneleditorNewWindow.fallback},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(QString::number(&c - cases) + QStringLiteral(".ini"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.file);
        f.close();
        SetLanguageFilePath(path.toStdString());
        EXPECT_EQ(LangString(texts::PaneleditorNewWindow), c.expected);
    }
    SetLanguageFilePath("");
}

// The names of every property an editor of `kind` shows under the edition
// now set: a Panel editor's for the panel and for one element of each type.
std::set<std::string> PropertyNamesShown(ObjectKind kind)
{
    ScriptedDialogs dialogs;
    auto w = std::make_unique<TfrmEditor>();
    w->Kind = kind;
    w->show();
    std::set<std::string> names;
    auto collect = [&] {
        for (int i = 0; i < w->KivValueList1->Count(); ++i)
            names.insert(AsciiLowerCopy(w->KivValueList1->Entry(i).ValueName));
    };
    collect();
    if (kind == ObjectKind::Panel) {
        for (QToolButton *add : w->AddButtons()) {
            dialogs.inputAnswers.push_back(std::string("e"));
            add->click();
            collect();
        }
    }
    EXPECT_EQ(dialogs.Count("error"), 0);
    return names;
}

TEST(LanguageFiles, DescribeEveryPropertyOfEveryKindAndEdition)
{
    SetLanguageFilePath("");
    std::remove(Settings().Path().c_str());
    const uint8_t savedEdition = EngineEdition;
    struct Kind {
        ObjectKind kind;
        const char *section;
        std::set<std::string> names;
    };
    Kind kinds[] = {{ObjectKind::Text, "TextEditor", {}},
                    {ObjectKind::Panel, "PanelEditor", {}},
                    {ObjectKind::View, "ViewEditor", {}}};
    for (int edition = 0; edition <= 15; ++edition) {
        EngineEdition = uint8_t(edition);
        for (Kind &k : kinds)
            for (const std::string &name : PropertyNamesShown(k.kind))
                k.names.insert(name);
    }
    EngineEdition = savedEdition;

    // Every property of the sets, so the walk above reached them all.
    EXPECT_EQ(kinds[0].names.size(), 22u);
    EXPECT_EQ(kinds[1].names.size(), 32u);
    EXPECT_EQ(kinds[2].names.size(), 27u);
    for (const char *file : kLanguageFiles) {
        for (const Kind &k : kinds) {
            for (const std::string &name : k.names) {
                SCOPED_TRACE(std::string(file) + " " + k.section + "/" + name);
                const std::optional<std::string> text =
                    ReadProfileValue(Shipped(file), k.section, name);
                ASSERT_TRUE(text.has_value());
                EXPECT_FALSE(text->empty());
            }
        }
    }
}

} // namespace
} // namespace velkora
