/*
 * Checks the plugin's process-wide state: the edition number read from the engine's version text,
 * the choice and reading of language files, the letter case setting, and the start-up and shutdown
 * that load and save them. EngineEdition, CharCase and the language file path are globals shared
 * by the tests, so the plain tests save and restore what they change. The fixture instead runs
 * InitGlobInfos and DoneGlobInfos against a scripted host, with settings kept in a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/pluginState.h"
#include "scriptedHost.h"

using namespace velkora;
using velkora::testhost::HostAnswer;
using velkora::testhost::ScriptedHost;

namespace
{

// ASSERT_TRUE needs a void function and on failure leaves only this helper, so the calling test
// carries on without the file. Closing happens when f goes out of scope, before the caller reads
// it.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(EditionTest, Table)
{
    // Letter case is ignored and words may be shortened, as in "sta" or "ex". A4 covers 0 to 2, A5
    // 3 to 6, A6 7 to 10, and an edition word alone 11 to 14; 15 means nothing was recognised. The
    // mixed rows fix which word wins: "A6 sta com" is 7, so standard beats commercial, and "a4 a6
    // com" is 1, so A4 beats A6.
    const std::vector<std::pair<const char *, int>> cases = {
        {"A4 Standard", 0}, {"a4 COM", 1},   {"A4 Pro", 2},        {"a4", 2},
        {"A5 Standard", 3}, {"A5 Extra", 4}, {"a5 Commercial", 5}, {"A5 Pro", 6},
        {"A6 sta", 7},      {"A6 Extra", 8}, {"A6 Commercial", 9}, {"a6 professional", 10},
        {"standard", 11},   {"extra", 12},   {"commercial", 13},   {"Pro", 14},
        {"", 15},           {"free", 15},    {"A6 sta com", 7},    {"a4 a6 com", 1},
        {"a5 a6 ex", 4},
    };
    for (const auto &[text, edition] : cases)
        EXPECT_EQ(EditionFromVersion(text), edition) << text;
}

TEST(EditionTest, EditionHas)
{
    struct Case {
        uint8_t edition;
        uint16_t mask;
        bool has;
    };
    // Bit n of the mask admits edition n: 0x4000 is bit 14 and admits 14, while 0x3FFF stops at
    // bit 13 and does not. A mask of zero passes although it has no bit set, as the first row
    // shows with edition 15.
    const Case cases[] = {
        {15, 0x0000, true}, {3, 1u << 3, true}, {3, 1u << 4, false}, {0, 0x0001, true},
        {0, 0xFFFE, false}, {14, 0x4000, true}, {14, 0x3FFF, false}, {9, 0xFFFF, true},
    };
    uint8_t saved = EngineEdition;
    for (const Case &c : cases) {
        EngineEdition = c.edition;
        EXPECT_EQ(EditionHas(c.mask), c.has) << int(c.edition) << " " << c.mask;
    }
    EngineEdition = saved;
}

TEST(LanguageTest, ChoosesTheLowerCasedFileOrEnglish)
{
    QTemporaryDir dir;
    std::string d = dir.path().toStdString() + "/";
    WriteFile(dir.filePath("deutsch.ini"), "[Editor]\nclose=&Schliessen\n");
    EXPECT_EQ(ChooseLanguageFile(d, "Deutsch"), d + "deutsch.ini");
    EXPECT_EQ(ChooseLanguageFile(d, "DEUTSCH"), d + "deutsch.ini");
    EXPECT_EQ(ChooseLanguageFile(d, "klingon"), d + "english.ini");
    EXPECT_EQ(ChooseLanguageFile(d, ""), d + "english.ini");
    // An empty language name leads to the file name ".ini", so it falls back to English only as
    // long as no such file exists.
    WriteFile(dir.filePath(".ini"), "");
    EXPECT_EQ(ChooseLanguageFile(d, ""), d + ".ini");
}

// Language files written for a file system without letter case: "Francais.ini"
// and "English.ini" still serve the lower-cased names.
TEST(LanguageTest, FileNamesMatchWithoutRegardToCase)
{
    QTemporaryDir dir;
    std::string d = dir.path().toStdString() + "/";
    WriteFile(dir.filePath("Francais.ini"), "[Editor]\nclose=&Fermer\n");
    WriteFile(dir.filePath("English.ini"), "[Editor]\nclose=&Shut\n");
    std::string saved = LanguageFilePath();
    // "klingon" has no file of its own, and the english.ini it falls back to must then be found as
    // "English.ini".
    const std::pair<const char *, const char *> cases[] = {
        {"FRANCAIS", "&Fermer"}, {"francais", "&Fermer"}, {"klingon", "&Shut"}};
    for (const auto &[language, text] : cases) {
        SetLanguageFilePath(ChooseLanguageFile(d, language));
        EXPECT_EQ(LangString("Editor", "close", "&Close"), text) << language;
    }
    SetLanguageFilePath(saved);
}

TEST(LanguageTest, LangStringFallsBackToTheDefault)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("deutsch.ini"), "[Editor]\nclose=&Schliessen\nhilfe=\n");
    std::string saved = LanguageFilePath();
    SetLanguageFilePath(dir.filePath("deutsch.ini").toStdString());
    EXPECT_EQ(LangString("editor", "CLOSE", "&Close"), "&Schliessen");
    // A key that is present with an empty value gives the empty text; the default is used only
    // when the key is missing.
    EXPECT_EQ(LangString("Editor", "hilfe", "Eigenschaftsbeschreibung:"), "");
    EXPECT_EQ(LangString("Editor", "Vorschau", "Preview:"), "Preview:");
    // This file was never written, and a missing file gives the default just as a missing key
    // does.
    SetLanguageFilePath(dir.filePath("english.ini").toStdString());
    EXPECT_EQ(LangString("Editor", "close", "&Close"), "&Close");
    SetLanguageFilePath(saved);
}

// Start-up and shutdown against a scripted host, each with its own settings folder.
class GlobInfosTest : public ::testing::Test
{
  protected:
    GlobInfosTest()
    {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }
    ~GlobInfosTest() override
    {
        // Tests that end with their own shutdown leave no channel. For the others this runs while
        // XDG_CONFIG_HOME still points to the temporary folder, so the write at shutdown lands
        // there.
        if (ChannelIfAny())
            DoneGlobInfos();
        qputenv("XDG_CONFIG_HOME", saved_);
    }
    SettingsFile File()
    {
        return SettingsFile(SettingsFile::DefaultPath(), SettingsFile::DefaultKey);
    }
    QTemporaryDir config;
    ScriptedHost host;

  private:
    QByteArray saved_;
};

TEST_F(GlobInfosTest, StartUpAsksTheHostAndWritesCharCaseOnFirstStart)
{
    host.SetSetting("engineversion", "A5 Standard");
    host.SetSetting("language", "Deutsch");
    InitGlobInfos("Velkora", ScriptedHost::Callback());
    // Compares the whole list, so an extra question to the builder or a changed order fails too.
    EXPECT_EQ(host.Commands("builder"),
              (std::vector<std::string>{"get:engineversion", "get:language"}));
    EXPECT_EQ(EngineEdition, 3);
    EXPECT_EQ(PluginName, "Velkora");
    EXPECT_EQ(&Channel(), ChannelIfAny());
    EXPECT_EQ(PluginDir, QCoreApplication::applicationDirPath().toStdString() + "/");
    EXPECT_EQ(LanguageFilePath(), PluginDir + "deutsch.ini") << "the German file shipped beside it";
    EXPECT_EQ(File().ReadInteger("CharCase"), 0);
    EXPECT_EQ(CharCase, 0);

    CharCase = 2;
    EXPECT_EQ(File().ReadInteger("CharCase"), 0) << "written only at shutdown";
    DoneGlobInfos();
    EXPECT_EQ(File().ReadInteger("CharCase"), 2);
    EXPECT_EQ(ChannelIfAny(), nullptr);
    EXPECT_THROW(Channel(), std::logic_error);

    // Reset by hand, so that the 2 found after the second start can only have come from the
    // settings file.
    CharCase = 0;
    InitGlobInfos("Velkora", ScriptedHost::Callback());
    EXPECT_EQ(CharCase, 2);
}

TEST_F(GlobInfosTest, UnusableStoredCharCase)
{
    SettingsFile f = File();
    // An integer outside the values start-up accepts is treated as 0.
    f.WriteInteger("CharCase", 7);
    InitGlobInfos("Velkora", ScriptedHost::Callback());
    EXPECT_EQ(CharCase, 0);
    DoneGlobInfos();

    // Key names match without regard to case: this replaces the "CharCase" entry, now with a text
    // in place of an integer.
    f.WriteString("charcase", "upper");
    InitGlobInfos("Velkora", ScriptedHost::Callback());
    EXPECT_EQ(CharCase, 0);
    EXPECT_EQ(f.ReadString("CharCase"), "upper") << "a value of the wrong type is not overwritten";
    // The count spans both start-ups of this test, so exactly one message is allowed in total.
    EXPECT_EQ(host.Commands("debug").size(), 1u) << "the problem is told to the host";
}

TEST_F(GlobInfosTest, AHostThatAnswersNothing)
{
    host.answerNothing = true;
    InitGlobInfos("Velkora", ScriptedHost::Callback());
    // No answer reads as an empty version text, which the edition table maps to 15; an empty
    // language likewise ends at English.
    EXPECT_EQ(EngineEdition, 15);
    EXPECT_EQ(LanguageFilePath(), PluginDir + "english.ini");
    EXPECT_TRUE(EditionHas(0));
}

TEST(CharCaseTest, ApplyCharCase)
{
    struct Case {
        uint8_t charCase;
        const char *in;
        const char *out;
    };
    // 0 lowers, 1 raises, and 2 raises the first character and lowers the rest, so "_a" stays as
    // it is because its first character has no case. Only A to Z and a to z change; bytes such as
    // \xE4 and \xC4 pass through untouched.
    const Case cases[] = {
        {0, "Center_X", "center_x"},
        {1, "center_x", "CENTER_X"},
        {2, "cENTER_X", "Center_x"},
        {2, "_a", "_a"},
        {2, "", ""},
        {1, "\xE4ok\xC4", "\xE4OK\xC4"},
        {0, "\xC4Z", "\xC4z"},
    };
    uint8_t saved = CharCase;
    for (const Case &c : cases) {
        CharCase = c.charCase;
        EXPECT_EQ(ApplyCharCase(c.in), c.out) << int(c.charCase) << " " << c.in;
    }
    CharCase = saved;
}

} // namespace
