#pragma once
// The plug-in's global state besides the editors: the host channel, the engine
// edition, the language file and the settings key.
#include <gst/plugin.h>

#include <cstdint>
#include <string>

#include "platform/hostChannel.h"
#include "platform/language.h"
#include "platform/settingsFile.h"

namespace velkora
{

// The directory of the plug-in's own library file, ending in "/" (the folder
// separator of this platform). Like every name inside the plug-in, a
// Windows-1252 byte string.
extern std::string PluginDir;
// 0-15, see EditionFromVersion; 10 until the start-up sets it.
extern uint8_t EngineEdition;
// 0 lower case, 1 upper case, 2 first letter upper case.
extern uint8_t CharCase;

// The property name in the case chosen in Options (CharCase): 0 lower case,
// 1 upper case, 2 first character upper case and the rest lower case. Only the
// 26 ASCII letters change.
std::string ApplyCharCase(const std::string &name);

// The option "Write as you edit": every committed edit of an editor goes into
// its script at once. Off unless the user switched it on; the setter stores it.
bool WriteAsYouEdit();
void SetWriteAsYouEdit(bool on);

// Creates the channel, reads the engine edition and the language, opens the
// language file and the settings, and reads CharCase. Replaces any earlier
// channel.
void InitGlobInfos(const std::string &name, GstHostCallback callback);
// Writes CharCase, then releases the settings, the language file and the
// channel, even when the write fails (the failure is rethrown afterwards).
void DoneGlobInfos();

// The host channel; throws when there is none.
TGSTCommon &Channel();
// The host channel, or null outside InitGlobInfos/DoneGlobInfos.
TGSTCommon *ChannelIfAny();

// The settings key. Opened by InitGlobInfos; opened at first use otherwise.
SettingsFile &Settings();

// dir + language (lower-cased) + ".ini" when that file exists (its letter
// case not significant, as on the scripts' file system), else
// dir + "english.ini". The name is returned as built; opening resolves it.
std::string ChooseLanguageFile(const std::string &dir, const std::string &language);

// The edition table: the version text, lower-cased, tested for "a4", "a5",
// "a6" and then "sta", "ex", "com", "pro".
uint8_t EditionFromVersion(const std::string &versionText);
// True when EngineEdition is 15 or its bit in `mask` is set.
bool EditionHas(uint16_t mask);

// The directory of the file that holds this code (the plug-in library, or the
// program it is linked into), ending in "/".
std::string LibraryDir();

} // namespace velkora
