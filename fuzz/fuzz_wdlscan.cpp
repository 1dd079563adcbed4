// libFuzzer target: the host's script scanner, which builds the element index
// the plug-in asks for, over script text read as Windows-1252.
#include "editorcontrol.h"
#include "platform/codePage.h"
#include "wdlscanner.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Longer scripts only repeat what short ones reach, more slowly.
    if (size > 64 * 1024)
        return 0;
    const QString text =
        velkora::ToQString(std::string_view(reinterpret_cast<const char *>(data), size));
    const velkora::host::ScanResult result = velkora::host::ScanScript(text);
    // Every line found must be a line of the script as the host splits it, and
    // every name a part of one line (the text of a comment in it blanked).
    const qsizetype lines = velkora::host::LineTable(text).starts.size();
    const auto badName = [](const QString &name) {
        return name.isEmpty() || name.contains(QLatin1Char('\r')) ||
               name.contains(QLatin1Char('\n'));
    };
    const auto badSpan = [&](velkora::host::TextSpan s) {
        return s.begin < 0 || s.end < s.begin || s.end > text.size();
    };
    for (const velkora::host::ScannedElement &e : result.elements) {
        if (badSpan(e.keyword) || badSpan(e.name) || badSpan(e.definition))
            std::abort();
        if (e.line < 0 || e.line >= lines || e.kind >= velkora::host::KindWords().size() ||
            badName(result.string(e.name)) || result.string(e, e.name) != result.string(e.name) ||
            result.string(e, e.definition) != result.string(e.definition) ||
            result.string(e.keyword) !=
                QStringView(text).sliced(e.keyword.begin, e.keyword.end - e.keyword.begin))
            std::abort();
    }
    for (const velkora::host::ScannedInclude &i : result.includes)
        if (i.line < 0 || i.line >= lines || badName(i.name))
            std::abort();
    return 0;
}
