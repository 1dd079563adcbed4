/*
 * Builds a widget's context menu from checkable actions and paints the small tag over a picture.
 * The menu keeps no options of its own: a choice asks `current` for a fresh copy, alters one part
 * of it and hands the copy to `changed`. A second handler on the same signal then asks `current`
 * again and sets the check marks from the answer. So `changed` must have stored the new options by
 * the time it returns, or the marks fall back to the old ones.
 */
#include "windows/previewChoices.h"

#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "platform/settingsFile.h"
#include "platform/vocabulary.h"
#include "script/resourceLookup.h"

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

// Colours of the colour dialog are 0x00BBGGRR.
QRgb FromDialogColour(uint32_t c)
{
    // Red sits in the lowest byte, the reverse of QRgb: 0x000080ff becomes red 255, green 128,
    // blue 0.
    return qRgb(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

uint32_t ToDialogColour(QRgb c)
{
    // The alpha of the QRgb is dropped and the top byte stays zero, so 0xffff8000 becomes
    // 0x000080ff.
    return uint32_t(qRed(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qBlue(c)) << 16;
}

QString Text(const LangText &key)
{
    return ToQString(LangString(key));
}

} // namespace

void InstallPreviewMenu(QWidget *target, std::function<PreviewOptions()> current,
                        std::function<void(const PreviewOptions &)> changed)
{
    // Under this policy Qt builds the menu from the widget's own actions, so the order of the
    // addAction calls below is the order of the entries.
    target->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto *asStarted = new QAction(Text(texts::PreviewMenuAsStarted), target);
    asStarted->setObjectName("PreviewAsStarted");
    asStarted->setCheckable(true);
    target->addAction(asStarted);
    QObject::connect(asStarted, &QAction::triggered, target, [=](bool on) {
        PreviewOptions o = current();
        o.asStarted = on;
        changed(o);
    });

    auto *separator = new QAction(target);
    separator->setSeparator(true);
    target->addAction(separator);

    // The group is exclusive by default: checking one background unchecks the one before it.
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
            // When `triggered` arrives, the exclusive group has already moved the mark to the
            // clicked entry, so giving up has to move it back.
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
                // Leaving the input box and typing a name that ParseBackground turns down both end
                // as an empty optional, so in both cases `changed` is not called.
                const std::optional<PreviewBackground> b =
                    name ? ParseBackground("bmap:" + *name) : std::nullopt;
                if (!b)
                    return cancelled();
                o.background = *b;
            } else {
                o.background = {kind, 0, {}};
            }
            changed(o);
        });
    }
    // The marks follow the options after each choice.
    const auto sync = [=] {
        // setChecked emits `toggled` but not `triggered`, so setting the marks here does not run
        // the handlers again.
        const PreviewOptions o = current();
        asStarted->setChecked(o.asStarted);
        for (QAction *a : group->actions())
            a->setChecked(a->data().toInt() == int(o.background.kind));
    };
    sync();
    // Connected after the handlers above, and Qt calls slots in the order of connection, so
    // `changed` has returned before the marks are read.
    for (QAction *a : target->actions())
        QObject::connect(a, &QAction::triggered, target, sync);
}

void PaintHiddenTag(QPainter &painter, const QRect &area, const QPalette &palette)
{
    const QString text = ToQString(HiddenAtStartTag());
    const QFontMetrics metrics(painter.font());
    // With a text 40 wide and area.right() at 199, the box starts at 151, is 46 wide and ends at
    // 196, three columns short of the area's edge.
    const QRect box(area.right() - metrics.horizontalAdvance(text) - 8, area.top() + 2,
                    metrics.horizontalAdvance(text) + 6, metrics.height() + 2);
    painter.save();
    painter.setPen(palette.color(QPalette::ToolTipText));
    painter.setBrush(palette.color(QPalette::ToolTipBase));
    // A pen one pixel wide draws its right and bottom lines just outside the rectangle given, so
    // it is shrunk by one to keep the border within the box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

} // namespace velkora
