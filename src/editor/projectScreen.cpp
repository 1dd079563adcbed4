/*
 * Reads, stores and parses the size of a project's screen, fits that screen into a view area, and
 * lists the project's panels and texts from the host. Sizes are stored as text under a name made
 * from the project folder, so what is read back goes through ParseScreenSize and its limits.
 * FitScreen fills the ScreenFit whose ToScreen later turns view points into screen pixels.
 */
#include "editor/projectScreen.h"

#include "platform/hostChannel.h"
#include "platform/numberFormat.h"
#include "platform/pluginState.h"
#include "platform/settingsFile.h"

#include <algorithm>
#include <climits>
#include <map>

namespace velkora
{

const std::vector<QSize> &StandardScreenSizes()
{
    static const std::vector<QSize> sizes = {
        {640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}};
    return sizes;
}

std::string ScreenSizeText(QSize size)
{
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

std::optional<QSize> ParseScreenSize(const std::string &text)
{
    std::string t = text;
    // The multiplication sign, in UTF-8 and in Windows-1252.
    for (const std::string sign : {std::string("\xC3\x97"), std::string("\xD7")})
        for (std::size_t at; (at = t.find(sign)) != std::string::npos;)
            t.replace(at, sign.size(), "x");
    std::transform(t.begin(), t.end(), t.begin(), [](char c) { return c == 'X' ? 'x' : c; });
    // Exactly one x is allowed, so "640x480x32" is refused.
    const std::size_t x = t.find('x');
    if (x == std::string::npos || t.find('x', x + 1) != std::string::npos)
        return std::nullopt;
    const auto side = [](std::string part) -> std::optional<int> {
        const auto blank = [](char c) { return c == ' ' || c == '\t'; };
        while (!part.empty() && blank(part.front()))
            part.erase(part.begin());
        while (!part.empty() && blank(part.back()))
            part.pop_back();
        // Digits only: a sign such as in "+640" is refused before parsing, and a number too long
        // for 32 bits after it.
        if (part.empty() ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        const std::optional<std::int32_t> n = ParseInt32(part);
        if (!n || *n < 1 || *n > MaxScreenSide)
            return std::nullopt;
        return *n;
    };
    const std::optional<int> w = side(t.substr(0, x));
    const std::optional<int> h = side(t.substr(x + 1));
    if (!w || !h)
        return std::nullopt;
    return QSize(*w, *h);
}

std::string ProjectScreenValueName(const std::string &project)
{
    std::string folder = project;
    // A trailing separator would give one folder two names: "C:/Game/" and "C:/Game" both become
    // "ScreenSize C:/Game". A lone "/" stays.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    // A value's name holds no line break: such a folder shares the one name.
    if (folder.find_first_of("\r\n") != std::string::npos)
        folder.clear();
    return "ScreenSize " + folder;
}

QSize ReadProjectScreenSize(const std::string &project)
{
    try {
        SettingsFile &settings = Settings();
        const std::string name = ProjectScreenValueName(project);
        if (settings.ValueExists(name))
            return ParseScreenSize(settings.ReadString(name)).value_or(DefaultScreenSize);
    } catch (const std::exception &) {
        // A value changed by hand into another type costs only the size.
    }
    return DefaultScreenSize;
}

void WriteProjectScreenSize(const std::string &project, QSize size)
{
    Settings().WriteString(ProjectScreenValueName(project),
                           std::to_string(size.width()) + "x" + std::to_string(size.height()));
}

ScreenFit FitScreen(QSize screen, const QRect &area)
{
    ScreenFit fit;
    fit.screen = screen;
    // An empty target tells ToScreen that there is nothing to map.
    if (screen.isEmpty() || area.isEmpty()) {
        fit.target = QRect(area.topLeft(), QSize(0, 0));
        return fit;
    }
    QSize shown = screen;
    // A 1920 x 1080 screen in a 960 x 600 area becomes 960 x 540. A very flat screen could round
    // to a height of 0, so a side is at least 1.
    if (screen.width() > area.width() || screen.height() > area.height())
        shown = screen.scaled(area.size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    fit.target = QRect(area.topLeft(), shown);
    return fit;
}

QPoint ScreenFit::ToScreen(QPoint viewPoint) const
{
    // Also keeps the divisions below from dividing by 0.
    if (target.isEmpty())
        return {};
    // The screen pixel whose square holds the point; floor also left of and above the target.
    const auto along = [](int at, int from, int shown, int full) {
        const long long offset = 0LL + at - from;
        const long long scaled = offset * full;
        // Division rounds towards zero, so negatives need their own form: offset -1 with full 1000
        // and shown 800 gives -(1799 / 800) = -2, where plain division gives -1.
        const long long q = scaled >= 0 ? scaled / shown : -((-scaled + shown - 1) / shown);
        // Points outside the target give pixels outside the screen; the clamp keeps the result
        // within int.
        return int(std::clamp<long long>(q, INT_MIN / 2, INT_MAX / 2));
    };
    return QPoint(along(viewPoint.x(), target.x(), target.width(), screen.width()),
                  along(viewPoint.y(), target.y(), target.height(), screen.height()));
}

std::vector<ScreenObject> ProjectScreenObjects(TGSTCommon &channel)
{
    struct Found {
        ScreenObject object;
        std::size_t file;
        std::int32_t line;
    };
    std::vector<Found> found;
    // The rank of each script file; emplace leaves a file already known at its first rank.
    std::map<std::string, std::size_t> files;
    // The scripts open in the host come first, in its order: a script of
    // texts only is not ranked behind the panels of one it includes. The
    // rest follow as the host lists their objects.
    std::vector<std::string> open;
    channel.GetAllScripts(open);
    for (const std::string &file : open)
        files.emplace(file, files.size());
    for (const ObjectKind kind : {ObjectKind::Panel, ObjectKind::Text}) {
        // GetItems adds to Items, so the panels must be cleared before the texts are asked for.
        channel.ClearItems();
        channel.GetItems(kind == ObjectKind::Panel ? "panel" : "text");
        for (const TGSTElement &e : channel.Items) {
            const std::size_t file = files.emplace(e.FileName, files.size()).first->second;
            found.push_back({{kind, e.Name}, file, e.Line});
        }
    }
    // The channel is left with no items, so a caller loses any it had there.
    channel.ClearItems();
    // Stable, so objects on the same line of a file keep panels ahead of texts.
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    std::vector<ScreenObject> objects;
    // An object found again is dropped, which keeps its first place in script order.
    for (const Found &f : found)
        if (std::none_of(objects.begin(), objects.end(),
                         [&](const ScreenObject &o) { return o == f.object; }))
            objects.push_back(f.object);
    return objects;
}

} // namespace velkora
