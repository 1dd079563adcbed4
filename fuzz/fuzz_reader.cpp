// libFuzzer target: the object reader over a script held by the host core.
// The input's first line picks the object: its first character the kind ('p'
// panel, 'v' view, anything else text), the rest the name to pick (blank: the
// first definition of that kind the host lists). The rest of the input is the
// active script, read as Windows-1252.
#include "controls/kivvaluelist.h"
#include "editor/editRules.h"
#include "editor/objectIO.h"
#include "editor/propertySets.h"
#include "platform/GSTCommon.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/eventguard.h"
#include "platform/globInfos.h"
#include "platform/numberformat.h"
#include "script/CodeInfos.h"

#include <host.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace
{

using namespace velkora;

class Window : public EditWindow, public ReaderWindow
{
  public:
    void ClearSelector() override { items = 0; }
    void AddSelectorItem(const std::string &, int) override { ++items; }
    void SetSelectorCaption(int, const std::string &) override {}
    void PanelShown() override {}
    void SelectorToFirst() override {}
    void SetSelectButtonEnabled(bool enabled) override { selectEnabled = enabled; }
    bool PreviewOn() const override { return false; }
    void Redraw() override {}
    void Compose() override {}
    void PaintPreview() override {}
    std::string Caption() const override { return "Editor"; }

    int items = 1;
    bool selectEnabled = false;
};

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
        app = std::make_unique<QApplication>(argc, Arguments());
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
    std::unique_ptr<QApplication> app;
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
        channel.GetItems(KindWord(kind), "");
        if (channel.Items.empty())
            return 0;
        entry = channel.Items.front().Name;
    }

    EditorModel model;
    model.Kind = kind;
    TKivValueList list;
    Window window;
    SetUpNewObject(model, list);
    list.OnObjectLeave = [&](TKivValueList *, int index, std::string &newValue,
                             const std::string &old, bool &leave) {
        LeaveEntry({model, list, kind, ShowPanel, false, ChannelIfAny(), window}, index, newValue,
                   old, leave);
    };
    // What the reader reports through a runtime_error or a silent abort is bad
    // input told to the user; a logic_error (out_of_range from a substr, ...)
    // or bad_alloc escapes and is a fault.
    try {
        ReadObject(channel, model, list, kind, entry, window);
    } catch (const SilentAbort &) {
    } catch (const std::runtime_error &) {
    }
    if (!window.selectEnabled)
        std::abort();
    // The element selector lists the panel and then each element.
    if (kind == ObjectKind::Panel && std::size_t(window.items) != model.Elements.size() + 1)
        std::abort();
    return 0;
}
