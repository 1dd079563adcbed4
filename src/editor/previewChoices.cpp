/*
 * Carries a kind's preview options between the settings and the window, loads the picture and font
 * they call for, and builds the context menu that changes them. The menu holds no options of its
 * own: a choice asks `current` for the options in use, alters that copy and hands it to `changed`,
 * after which the check marks are read back from `current`. Failures in the two loaders become
 * causes, which ShownCauses joins into one list.
 */
#include "editor/previewChoices.h"

#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/globInfos.h"
#include "platform/settingsfile.h"
#include "platform/vocabulary.h"
#include "script/CodeInfosResources.h"

#include <QAction>
#include <QActionGroup>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace velkora
{

namespace
{

std::string Section(ObjectKind kind)
{
    return Traits(kind).languageSection;
}

// Colours of the colour dialog are 0x00BBGGRR.
QRgb FromDialogColour(uint32_t c)
{
    // Red sits in the lowest byte, so 0x000080FF becomes qRgb(255, 128, 0).
    return qRgb(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

uint32_t ToDialogColour(QRgb c)
{
    return uint32_t(qRed(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qBlue(c)) << 16;
}

QString Text(const LangText &key)
{
    return ToQString(LangString(key));
}

} // namespace

std::string HiddenAtStartTag()
{
    return LangString(texts::PreviewHiddenTag);
}

std::string StartsHiddenCause()
{
    return LangString(texts::PreviewStartsHidden);
}

// Starts from the default options and replaces a field only where a value is stored. A field read
// before a failure keeps its stored value.
PreviewOptions ReadPreviewOptions(ObjectKind kind)
{
    PreviewOptions options;
    try {
        SettingsFile &settings = Settings();
        if (const std::string name = AsStartedValueName(Section(kind)); settings.ValueExists(name))
            options.asStarted = settings.ReadInteger(name) != 0;
        if (const std::string name = BackgroundValueName(Section(kind)); settings.ValueExists(name))
            options.background =
                ParseBackground(settings.ReadString(name)).value_or(PreviewBackground{});
    } catch (const std::exception &) {
        // A value changed by hand into another type costs only the choice.
    }
    return options;
}

void WritePreviewOptions(ObjectKind kind, const PreviewOptions &options)
{
    SettingsFile &settings = Settings();
    settings.WriteInteger(AsStartedValueName(Section(kind)), options.asStarted ? 1 : 0);
    settings.WriteString(BackgroundValueName(Section(kind)), BackgroundText(options.background));
}

void LoadBackdropBmap(TGSTCommon *channel, PreviewOptions &options, Causes &causes)
{
    causes.Clear();
    // The old picture goes before any early return, so that a switch to another background cannot
    // leave it behind.
    options.bmapPicture.clear();
    if (options.background.kind != PreviewBackground::Kind::Bmap || !channel)
        return;
    // Has to live until the function returns, so that it spans the load below.
    const CollectCauses collect(causes);
    options.bmapPicture = LoadedOrTold<TRawBitmap>(
        "Velkora", [&] { return LoadBmap(*channel, options.background.bmap); });
}

void LoadPreviewFont(TGSTCommon &channel, const std::string &name, TFont &font, Causes &causes)
{
    causes.Clear();
    const CollectCauses collect(causes);
    // The lambda returns true only after LoadFont has finished; otherwise the font may be partly
    // filled, and its pixels are cleared.
    if (!LoadedOrTold<bool>("Velkora", [&] {
            LoadFont(channel, name, font);
            return true;
        }))
        font.pixels.clear();
}

std::vector<std::string> ShownCauses(bool startsHidden, std::initializer_list<const Causes *> lists)
{
    std::vector<std::string> causes;
    if (startsHidden)
        causes.push_back(StartsHiddenCause());
    for (const Causes *list : lists)
        for (std::string &c : list->Folded())
            causes.push_back(std::move(c));
    return causes;
}

// Meant to run once per target, as a second call would add a second set of actions. The actions,
// their group and the connections all hang on `target` and end with it.
void InstallPreviewMenu(QWidget *target, std::function<PreviewOptions()> current,
                        std::function<void(const PreviewOptions &)> changed)
{
    target->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto *asStarted = new QAction(Text(texts::PreviewMenuAsStarted), target);
    asStarted->setObjectName("PreviewAsStarted");
    asStarted->setCheckable(true);
    target->addAction(asStarted);
    // triggered comes from the user's click and not from setChecked, so marks set by code do not
    // call `changed`.
    QObject::connect(asStarted, &QAction::triggered, target, [=](bool on) {
        PreviewOptions o = current();
        o.asStarted = on;
        changed(o);
    });

    auto *separator = new QAction(target);
    separator->setSeparator(true);
    target->addAction(separator);

    // The group is exclusive by default, so Qt has moved the mark to the clicked action before its
    // handler runs.
    auto *group = new QActionGroup(target);
    struct Choice {
        const char *name;
        const LangText &text;
        PreviewBackground::Kind kind;
    };
    const Choice choices[] = {
        {"PreviewBackgroundStandard", texts::PreviewMenuStandard,
         PreviewBackground::Kind::Standard},
        {"PreviewBackgroundBlack", texts::PreviewMenuBlack, PreviewBackground::Kind::Black},
        {"PreviewBackgroundChecker", texts::PreviewMenuChecker,
         PreviewBackground::Kind::Checkerboard},
        {"PreviewBackgroundColour", texts::PreviewMenuColour, PreviewBackground::Kind::Colour},
        {"PreviewBackgroundBmap", texts::PreviewMenuBmap, PreviewBackground::Kind::Bmap},
    };
    for (const Choice &choice : choices) {
        auto *action = new QAction(Text(choice.text), group);
        action->setObjectName(QString::fromLatin1(choice.name));
        action->setCheckable(true);
        action->setData(int(choice.kind));
        target->addAction(action);
        const PreviewBackground::Kind kind = choice.kind;
        QObject::connect(action, &QAction::triggered, target, [=] {
            PreviewOptions o = current();
            // `o` is still unchanged here, so its kind is the one the mark must go back to.
            const auto cancelled = [&] {
                // The menu shows what is still in use.
                for (QAction *a : group->actions())
                    a->setChecked(a->data().toInt() == int(o.background.kind));
            };
            if (kind == PreviewBackground::Kind::Colour) {
                const std::optional<uint32_t> picked =
                    dialogs().PickColor(ToDialogColour(o.background.colour));
                if (!picked)
                    return cancelled();
                o.background = {kind, FromDialogColour(*picked), {}};
            } else if (kind == PreviewBackground::Kind::Bmap) {
                const std::optional<std::string> name = dialogs().InputText(
                    "Velkora", LangString(texts::PreviewBmapPrompt), o.background.bmap);
                // The name goes through the same text form as the settings, so a name the parser
                // refuses is treated like a cancelled prompt.
                const std::optional<PreviewBackground> b =
                    name ? ParseBackground("bmap:" + *name) : std::nullopt;
                if (!b)
                    return cancelled();
                o.background = *b;
            } else {
                // These kinds carry neither colour nor name, so going from a colour to black
                // forgets the colour.
                o.background = {kind, 0, {}};
            }
            changed(o);
        });
    }
    // The marks follow the options after each choice.
    const auto sync = [=] {
        const PreviewOptions o = current();
        asStarted->setChecked(o.asStarted);
        for (QAction *a : group->actions())
            a->setChecked(a->data().toInt() == int(o.background.kind));
    };
    sync();
    // Connected after the handlers above, and Qt calls slots in the order of connection, so the
    // marks are set once `changed` has run.
    for (QAction *a : target->actions())
        QObject::connect(a, &QAction::triggered, target, sync);
}

void PaintHiddenTag(QPainter &painter, const QRect &area, const QPalette &palette)
{
    const QString text = ToQString(HiddenAtStartTag());
    const QFontMetrics metrics(painter.font());
    // With area.right() at 199 and a text 50 wide the box starts at 141 and is 56 wide, so its
    // last column is 196 and three columns stay free.
    const QRect box(area.right() - metrics.horizontalAdvance(text) - 8, area.top() + 2,
                    metrics.horizontalAdvance(text) + 6, metrics.height() + 2);
    painter.save();
    painter.setPen(palette.color(QPalette::ToolTipText));
    painter.setBrush(palette.color(QPalette::ToolTipBase));
    // The pen draws one pixel beyond a rectangle's width and height, hence one less each way.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

} // namespace velkora
