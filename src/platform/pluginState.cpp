/*
 * Holds the state shared by the whole plug-in and brings it up and down: the host channel, the
 * settings, the engine edition, the language file and the letter case for names. InitGlobInfos
 * builds these in an order where later steps use earlier ones, with host answers choosing the
 * edition and the language. DoneGlobInfos saves the letter case and takes things down again. In
 * between, other code reaches the channel and settings through the accessors. Failed reads of the
 * stored options are reported and leave defaults in force.
 */
#include "platform/pluginState.h"

#include "platform/vocabulary.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/filePath.h"
#include "platform/textCase.h"

#include <QFileInfo>
#include <QString>

#include <dlfcn.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace velkora
{

// Ends in "/" once InitGlobInfos has set it, so file names can be appended directly.
std::string PluginDir;
// A number from EditionFromVersion, used as a bit position by EditionHas.
uint8_t EngineEdition = 10;
// 0 is lower case, 1 upper case, 2 a capital first letter with the rest lower.
uint8_t CharCase = 0;

std::string ApplyCharCase(const std::string &name)
{
    std::string out = name;
    switch (CharCase) {
    case 0:
        out = AsciiLowerCopy(name);
        break;
    case 1:
        for (char &c : out)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        break;
    case 2:
        // The first byte is raised only if it is a letter from a to z, so a name starting with a
        // digit gets no capital.
        out = AsciiLowerCopy(name);
        if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
            out[0] = char(out[0] - 'a' + 'A');
        break;
    default:
        break;
    }
    return out;
}

namespace
{

std::unique_ptr<TGSTCommon> gChannel;
std::optional<SettingsFile> gSettings;
bool gWriteAsYouEdit = false;
constexpr const char *kWriteAsYouEditName = "WriteAsYouEdit";

std::string Lower(const std::string &s)
{
    return FromQString(ToQString(s).toLower());
}

bool Contains(const std::string &s, const char *part)
{
    return s.find(part) != std::string::npos;
}

// Reports a start-up or shutdown problem that must not stop the plug-in.
void Report(const std::string &what)
{
    // Logged first, since that needs no channel. An exception from the host call is dropped, so
    // that reporting a problem does not raise another.
    LogText("Velkora: " + what);
    if (gChannel) {
        try {
            gChannel->Debug(what);
        } catch (...) {
        }
    }
}

} // namespace

bool WriteAsYouEdit()
{
    return gWriteAsYouEdit;
}

void SetWriteAsYouEdit(bool on)
{
    // Set before writing, so the choice holds in memory whatever happens to the file.
    gWriteAsYouEdit = on;
    if (gSettings)
        gSettings->WriteInteger(kWriteAsYouEditName, on ? 1 : 0);
}

// The first match wins, so the order of the tests matters: "A5 sta" gives 3, a bare "A5" falls
// through to 6. Text without a4, a5 or a6 gives 11 to 14 by its word, or 15 when nothing matches,
// as with an empty reply.
uint8_t EditionFromVersion(const std::string &versionText)
{
    std::string v = Lower(versionText);
    if (Contains(v, "a4")) {
        if (Contains(v, "sta"))
            return 0;
        if (Contains(v, "com"))
            return 1;
        return 2;
    }
    if (Contains(v, "a5")) {
        if (Contains(v, "sta"))
            return 3;
        if (Contains(v, "ex"))
            return 4;
        if (Contains(v, "com"))
            return 5;
        return 6;
    }
    if (Contains(v, "a6")) {
        if (Contains(v, "sta"))
            return 7;
        if (Contains(v, "ex"))
            return 8;
        if (Contains(v, "com"))
            return 9;
        return 10;
    }
    if (Contains(v, "sta"))
        return 11;
    if (Contains(v, "ex"))
        return 12;
    if (Contains(v, "com"))
        return 13;
    if (Contains(v, "pro"))
        return 14;
    return 15;
}

bool EditionHas(uint16_t mask)
{
    // 15, the unrecognised version, counts as having everything.
    if (EngineEdition == 15)
        return true;
    // Bit n of `mask` stands for edition n: 0x0480 holds editions 7 and 10. The range test comes
    // first because shifting by the width of the promoted type or more is undefined.
    return EngineEdition < 16 && ((mask >> EngineEdition) & 1u) != 0;
}

std::string LibraryDir()
{
    Dl_info info{};
    std::string dir;
    // Looks up the address of this very function, which finds the library that contains it rather
    // than the host program. If the lookup fails, the result is "/".
    if (dladdr(reinterpret_cast<void *>(&LibraryDir), &info) && info.dli_fname)
        dir = FromQString(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath());
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

std::string ChooseLanguageFile(const std::string &dir, const std::string &language)
{
    // "German" looks for "german.ini" in `dir`, which must end in "/". The English path is
    // returned without checking that it exists.
    std::string candidate = dir + Lower(language) + ".ini";
    if (FileExists(candidate))
        return candidate;
    return dir + "english.ini";
}

TGSTCommon &Channel()
{
    if (!gChannel)
        throw std::logic_error("The host channel does not exist (the plug-in is not initialised)");
    return *gChannel;
}

// Null before InitGlobInfos and after DoneGlobInfos, for callers that can do without a channel.
TGSTCommon *ChannelIfAny()
{
    return gChannel.get();
}

SettingsFile &Settings()
{
    // Made on demand, without the write-failure handler that InitGlobInfos installs. A reference
    // from here lasts only until InitGlobInfos or DoneGlobInfos replaces or drops the object.
    if (!gSettings)
        gSettings.emplace(SettingsFile::DefaultPath(), SettingsFile::DefaultKey);
    return *gSettings;
}

void InitGlobInfos(const std::string &name, GstHostCallback callback)
{
    // The old channel is gone before the new one is built; assignment alone would have both alive
    // for a moment.
    gChannel.reset();
    gChannel = std::make_unique<TGSTCommon>(name);
    // Has to precede the questions below: without a callback they get empty replies.
    gChannel->Callback = callback;

    EngineEdition = EditionFromVersion(gChannel->GetBuilderValue("engineversion").ToText());

    PluginDir = LibraryDir();
    std::string language = gChannel->GetBuilderValue("language").ToText();
    SetLanguageFilePath(ChooseLanguageFile(PluginDir, language));

    gSettings.emplace(SettingsFile::DefaultPath(), SettingsFile::DefaultKey);
    gSettings->RemoveStaleTemporaries();
    // A folder that cannot be written (read-only, full, or a file in its place)
    // is told once per start; the editors go on with their values in memory.
    gSettings->SetWriteFailureHandler([told = false](const SettingsError &e) mutable {
        if (told)
            return;
        // Set before the notice is shown, so another failure arriving while it is open does not
        // show a second one.
        told = true;
        Report(e.what());
        dialogs().Notice("Velkora",
                         std::string(e.what()) + "\n" + LangString(texts::FilesSettingsInMemory));
    });

    // Set back first, so a failed read does not leave the value of an earlier start.
    CharCase = 0;
    try {
        if (!gSettings->ValueExists("CharCase"))
            gSettings->WriteInteger("CharCase", CharCase);
        uint8_t stored = static_cast<uint8_t>(gSettings->ReadInteger("CharCase") & 0xFF);
        // Only a hand edit stores anything else; the rest of the plug-in knows
        // just the three cases.
        CharCase = stored <= 2 ? stored : 0;
    } catch (const std::exception &e) {
        Report(e.what());
    }
    gWriteAsYouEdit = false;
    // Has its own try, so trouble with CharCase does not keep this option from being read. A
    // missing entry means off and is not written.
    try {
        gWriteAsYouEdit = gSettings->ValueExists(kWriteAsYouEditName) &&
                          gSettings->ReadInteger(kWriteAsYouEditName) != 0;
    } catch (const std::exception &e) {
        Report(e.what());
    }
}

void DoneGlobInfos()
{
    // Holds a failed save until the end, so that the rest is still taken down before the caller
    // hears of it.
    std::exception_ptr failure;
    if (gSettings) {
        try {
            gSettings->WriteInteger("CharCase", CharCase);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Goes before the language path and the channel, which its write-failure handler uses.
    gSettings.reset();
    SetLanguageFilePath("");
    gChannel.reset();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace velkora
