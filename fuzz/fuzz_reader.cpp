// libFuzzer target: the object reader over a script held by the host core,
// without a window: the reader and the loading of the bitmaps and fonts it
// names are GUI-free. The input's first line picks the object: its first
// character the kind ('p' panel, 'v' view, anything else text), the rest the
// name to pick (blank: the first definition of that kind the host lists). The
// rest of the input is the active script, read as Windows-1252.
#include "platform/hostChannel.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "platform/numberFormat.h"
#include "platform/silentAbort.h"
#include "script/objectLookup.h"
#include "script/definitionParser.h"
#include "script/definitionWriter.h"
#include "script/objectReader.h"

#include <host.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace
{

using namespace velkora;

char **Arguments()
{
    static char name[] = "fuzz_reader";
    static char *argv[] = {name, nullptr};
    return argv;
}

// One application, settings folder, host and open script for all runs.
struct Environment {
    Environment()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!config.isValid() || !scripts.isValid())
            std::abort();
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        app = std::make_unique<QGuiApplication>(argc, Arguments());
        const QString path = scripts.filePath("main.wdl");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.close();
        host.makeCurrent();
        QString error;
        if (!host.workspace().openScript(path, &error))
            std::abort();
        control = host.workspace().control(host.workspace().activeScript());
        if (!control)
            std::abort();
        InitGlobInfos("Velkora", host::Host::callback());
        SetLanguageFilePath("");
        SetDecimalSeparatorForTesting('.');
    }

    int argc = 1;
    QTemporaryDir config;
    QTemporaryDir scripts;
    // Measuring TrueType faces needs the GUI application, not the widgets.
    std::unique_ptr<QGuiApplication> app;
    host::Host host;
    std::shared_ptr<host::EditorControl> control;
    ScriptedDialogs dialogs;
};

ObjectKind KindOf(char c)
{
    if (c == 'p' || c == 'P')
        return ObjectKind::Panel;
    if (c == 'v' || c == 'V')
        return ObjectKind::View;
    return ObjectKind::Text;
}

std::string Trimmed(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return std::string(text);
}

// Every live statement as a property of its keyword, the last one counting.
DefinitionContent StatementsOf(const SourceDefinition &source)
{
    DefinitionContent c;
    c.name = source.name;
    for (const SourceStatement &st : source.statements) {
        if (st.role != StatementRole::Property || !st.active || !st.terminated || st.key.empty())
            continue;
        const std::string key = StatementPropertyKey(st);
        const WrittenStatement written{key, st.value, key + " = " + st.value + ";", -1};
        auto it = std::find_if(c.properties.begin(), c.properties.end(),
                               [&](const WrittenStatement &p) { return p.key == key; });
        if (it == c.properties.end())
            c.properties.push_back(written);
        else
            *it = written;
    }
    return c;
}

std::vector<std::string> Live(const SourceDefinition &source, const std::string &without = {})
{
    std::vector<std::string> live;
    for (const SourceStatement &st : source.statements)
        if (st.role == StatementRole::Property && st.active && st.terminated && !st.key.empty() &&
            StatementPropertyKey(st) != without)
            live.push_back(st.key + "=" + st.value);
    return live;
}

// The round trip: written back unchanged a definition is its own bytes and
// reads as itself; with one property taken out (when the writer does not
// refuse) it reads as the same statements less that one.
void CheckRoundTrip(const SourceDefinition &source, ObjectKind kind)
{
    const DefinitionContent read = StatementsOf(source);
    if (WriteDefinition(source, read, read) != source.text)
        std::abort();
    const SourceDefinition again = ParseDefinition(source.text, 0, Traits(kind).word);
    if (Live(again) != Live(source) || again.name != source.name || !again.closed)
        std::abort();
    if (read.properties.empty())
        return;
    DefinitionContent edited = read;
    const std::string removed = edited.properties.front().key;
    edited.properties.erase(edited.properties.begin());
    std::string written;
    try {
        written = WriteDefinition(source, read, edited);
    } catch (const DefinitionRefused &) {
        return;
    }
    const SourceDefinition after = ParseDefinition(written, 0, Traits(kind).word);
    if (Live(after) != Live(source, removed) || after.name != source.name || !after.closed)
        std::abort();
}

} // namespace

// The font lookup of a TrueType face keeps a cache in the system's font
// configuration library that it never frees.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Longer scripts only repeat what short ones reach, more slowly.
    if (size == 0 || size > 64 * 1024)
        return 0;
    static Environment env;
    env.dialogs.requests.clear();

    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t lineEnd = std::min(input.find('\n'), input.size());
    const ObjectKind kind = KindOf(input[0]);
    std::string entry = lineEnd > 0 ? Trimmed(input.substr(1, lineEnd - 1)) : std::string();
    env.control->setText(ToQString(input.substr(std::min(lineEnd + 1, input.size()))));

    TGSTCommon &channel = Channel();
    if (entry.empty()) {
        channel.ClearItems();
        channel.GetItems(Traits(kind).word, "");
        if (channel.Items.empty())
            return 0;
        entry = channel.Items.front().Name;
    }

    // What the reader reports through a runtime_error or a silent abort is bad
    // input told to the user; a logic_error (out_of_range from a substr, ...)
    // or bad_alloc escapes and is a fault.
    try {
        const std::optional<ParsedDefinition> parsed = ReadDefinition(channel, kind, entry);
        if (!parsed)
            return 0;
        // Only panels have elements, and every resource belongs to an element
        // and to one of its type's fields.
        if (kind != ObjectKind::Panel && (!parsed->elements.empty() || !parsed->resources.empty()))
            std::abort();
        for (const ParsedResource &resource : parsed->resources) {
            if (resource.element >= parsed->elements.size())
                std::abort();
            const auto fields =
                ElementFields(parsed->elements[resource.element].element.elementType);
            if (std::none_of(fields.begin(), fields.end(), [&](const ElementFieldRow &row) {
                    return row.field == resource.field;
                }))
                std::abort();
        }
        for (std::size_t i = 0; i < parsed->elements.size(); ++i) {
            TPanelSubElement element = parsed->elements[i].element;
            LoadElementResources(channel, *parsed, i, element);
        }
        if (parsed->source.closed)
            CheckRoundTrip(parsed->source, kind);
    } catch (const SilentAbort &) {
    } catch (const std::runtime_error &) {
    }
    return 0;
}
