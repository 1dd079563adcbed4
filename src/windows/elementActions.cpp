/*
 * Builds the element commands as QActions and keeps their enabled states in step with the editor.
 * Make wires each command so that a trigger runs it through Guarded and then calls Refresh;
 * controller signals and clipboard changes end in Refresh too, which reads the current counts and
 * sets the actions, the layout menu and the layout button. The constructor makes the keyed actions
 * once, and the same objects are then shared by the widgets that take their keys, the context menu
 * and the layout menu. Zoom entries are separate: SetZoom rebuilds them, before or after
 * AddMenuEntriesTo.
 */
#include "windows/elementActions.h"

#include "editor/editorController.h"
#include "editor/editorKind.h"
#include "editor/elementKeys.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/eventGuard.h"
#include "platform/vocabulary.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>
#include <QWidget>

namespace velkora
{

namespace
{

QString Text(const LangText &key)
{
    return ToQString(LangString(key));
}

// A tooltip names the key that does the same.
void SetHintWithKey(QAction *action)
{
    // Reads the action's shortcut, so the key must be set before this is called. An action without
    // one gets its bare text as tooltip.
    const QString key = action->shortcut().toString(QKeySequence::NativeText);
    QString text = action->text();
    // Menu texts may end in dots; a text "Delete..." gives the tooltip "Delete".
    text.remove(QStringLiteral("..."));
    action->setToolTip(key.isEmpty()
                           ? text
                           : ToQString(LangFormat(texts::EditorActionHint,
                                                  {FromQString(text), FromQString(key)})));
}

} // namespace

ElementActions::ElementActions(EditorController &controller, QWidget *window)
    : QObject(window), controller_(controller), window_(window)
{
    // The handlers below keep a reference to the controller, which therefore has to outlive their
    // last trigger.
    EditorController &c = controller_;
    SelectAll = Make("SelectAllAction", Text(texts::EditorSelectAll), QKeySequence::SelectAll,
                     [&c] { c.SelectAllElements(); });
    Cut = Make("CutAction", Text(texts::EditorCut), QKeySequence::Cut,
               [&c] { CutElements(c, *QGuiApplication::clipboard()); });
    Copy = Make("CopyAction", Text(texts::EditorCopy), QKeySequence::Copy,
                [&c] { CopyElements(c, *QGuiApplication::clipboard()); });
    Paste = Make("PasteAction", Text(texts::EditorPaste), QKeySequence::Paste, [&c] {
        std::string refusal;
        // A paste that fails without giving a reason stays silent; a message appears only when
        // refusal was filled in.
        if (!PasteClipboard(c, *QGuiApplication::clipboard(), refusal) && !refusal.empty())
            dialogs().Message(c.Title, refusal);
    });
    Duplicate = Make("DuplicateAction", Text(texts::EditorDuplicate),
                     QKeySequence(Qt::CTRL | Qt::Key_D), [&c] { DuplicateElements(c); });
    Delete = Make("DeleteAction", Text(texts::EditorDeleteElements), QKeySequence::Delete,
                  [&c] { DeleteElements(c, dialogs()); });

    struct AlignEntry {
        const char *name;
        const LangText &text;
        QKeySequence key;
        Alignment alignment;
    };
    // The table lives only as long as the constructor, so a handler may not refer into it. Its
    // order is the order of the Align vector and of the menu.
    const AlignEntry entries[] = {
        {"AlignLeftAction", texts::EditorAlignLeft,
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left), Alignment::Left},
        {"AlignRightAction", texts::EditorAlignRight,
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right), Alignment::Right},
        {"AlignTopAction", texts::EditorAlignTop, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up),
         Alignment::Top},
        {"AlignBottomAction", texts::EditorAlignBottom,
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down), Alignment::Bottom},
        {"AlignHorizontalCentresAction", texts::EditorAlignHorizontalCentres,
         QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_H), Alignment::HorizontalCentres},
        {"AlignVerticalCentresAction", texts::EditorAlignVerticalCentres,
         QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_V), Alignment::VerticalCentres},
    };
    LayoutMenu = new QMenu(Text(texts::EditorLayoutMenu), window);
    LayoutMenu->setObjectName("LayoutMenu");
    LayoutMenu->menuAction()->setObjectName("LayoutMenuAction");
    LayoutMenu->setToolTipsVisible(true);
    for (const AlignEntry &e : entries) {
        // Copied out of the entry because the handler runs long after the table is gone.
        const Alignment alignment = e.alignment;
        QAction *a = Make(e.name, Text(e.text), e.key, [&c, alignment] {
            // The count is taken again at the trigger, whatever the enabled state was: with one
            // acted element nothing happens, with two they are aligned.
            if (ActedElements(c).size() >= 2)
                c.AlignSelected(alignment);
        });
        Align.push_back(a);
        LayoutMenu->addAction(a);
    }
    LayoutMenu->addSeparator();
    // Returns a handler for one direction. The flag is captured by value, since the parameter ends
    // with this call. Fewer than three acted elements leave the trigger without effect.
    const auto distribute = [&c](bool horizontally) {
        return [&c, horizontally] {
            if (ActedElements(c).size() >= 3)
                c.DistributeSelected(horizontally);
        };
    };
    DistributeHorizontally =
        Make("DistributeHorizontallyAction", Text(texts::EditorDistributeHorizontally),
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H), distribute(true));
    DistributeVertically =
        Make("DistributeVerticallyAction", Text(texts::EditorDistributeVertically),
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V), distribute(false));
    LayoutMenu->addAction(DistributeHorizontally);
    LayoutMenu->addAction(DistributeVertically);

    // Stays empty until SetZoom fills it; an empty zoom menu has its entry hidden.
    ZoomMenu = new QMenu(Text(texts::EditorZoomMenu), window);
    ZoomMenu->setObjectName("ZoomMenu");
    ZoomMenu->menuAction()->setObjectName("ZoomMenuAction");

    connect(&c, &EditorController::ElementSelectionChanged, this, &ElementActions::Refresh);
    connect(&c, &EditorController::ElementsChanged, this, &ElementActions::Refresh);
    connect(&c, &EditorController::SelectionChanged, this, &ElementActions::Refresh);
    // Asking the clipboard may wait for the program that owns it: it is
    // asked when it changes, not on every click.
    const auto clipboardChanged = [this] {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        // Remembered for Refresh, which never asks the clipboard itself. Missing clipboard data
        // counts as no text.
        clipboardHasText_ = data && data->hasText();
        Refresh();
    };
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, clipboardChanged);
    // The signal reports later changes only, so the present content is read once here. This also
    // runs the first Refresh, which uses every action and the layout menu without a null check: it
    // has to come after all of them are made.
    clipboardChanged();
}

QAction *ElementActions::Make(const char *name, const QString &text, const QKeySequence &key,
                              std::function<void()> run)
{
    auto *action = new QAction(text, window_);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    // Having the window as parent gives an action no working key. The key acts only through
    // widgets the action was added to, which is what AttachKeysTo does.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setShortcutVisibleInContextMenu(true);
    SetHintWithKey(action);
    // Acting on a selection the keys' own selection first brings in line.
    connect(action, &QAction::triggered, this, [this, run] {
        // The states are refreshed after the command as well, so they are right even when it
        // raised none of the connected signals.
        Guarded(run);
        Refresh();
    });
    keyed_.push_back(action);
    return action;
}

void ElementActions::AttachKeysTo(QWidget *widget)
{
    // Covers the align and distribute actions too, although they are shown in a submenu. Widgets
    // share the actions, so disabling one stops its key in all of them.
    for (QAction *a : keyed_)
        widget->addAction(a);
}

void ElementActions::AddMenuEntriesTo(QWidget *target, const std::vector<QAction *> &more)
{
    target->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QAction *a : {SelectAll, Cut, Copy, Paste, Duplicate, Delete})
        target->addAction(a);
    auto *separator = new QAction(target);
    separator->setSeparator(true);
    target->addAction(separator);
    target->addAction(LayoutMenu->menuAction());
    // Kept so that a later SetZoom can show or hide the entry; if SetZoom came first, the menu is
    // already filled and the next line shows it.
    zoomEntry_ = ZoomMenu->menuAction();
    zoomEntry_->setVisible(!ZoomMenu->isEmpty());
    target->addAction(zoomEntry_);
    for (QAction *a : more)
        target->addAction(a);
    // Sets apart whatever is added to the target afterwards. With nothing behind it, the menu does
    // not draw it.
    auto *end = new QAction(target);
    end->setSeparator(true);
    target->addAction(end);
}

void ElementActions::SetZoom(const ZoomCallbacks &zoom)
{
    // Drops the entries of an earlier call, so calling again replaces them instead of adding a
    // second set.
    ZoomMenu->clear();
    struct Entry {
        const char *name;
        const LangText &text;
        QKeySequence key;
        const std::function<void()> &run;
    };
    const Entry entries[] = {
        {"ZoomInAction", texts::EditorZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal), zoom.zoomIn},
        {"ZoomOutAction", texts::EditorZoomOut, QKeySequence(Qt::CTRL | Qt::Key_Minus),
         zoom.zoomOut},
        {"ZoomFitAction", texts::EditorZoomFit, QKeySequence(Qt::CTRL | Qt::Key_0), zoom.fit},
        {"ZoomOneToOneAction", texts::EditorZoomOneToOne, QKeySequence(Qt::CTRL | Qt::Key_1),
         zoom.oneToOne},
    };
    for (const Entry &e : entries) {
        // Calling an empty std::function throws, so such an entry is not made. With all four empty
        // the menu stays empty and its entry is hidden below.
        if (!e.run)
            continue;
        // The key is shown, and stays with the view that zooms: the entry
        // lives only in the menu, whose own widget never has the focus.
        QAction *a = ZoomMenu->addAction(Text(e.text));
        a->setObjectName(QString::fromLatin1(e.name));
        a->setShortcut(e.key);
        a->setShortcutContext(Qt::WidgetShortcut);
        a->setShortcutVisibleInContextMenu(true);
        // The entry only refers to the caller's callback, which may be gone when the user picks
        // it; the handler needs its own copy.
        const std::function<void()> run = e.run;
        connect(a, &QAction::triggered, this, [run] { Guarded(run); });
    }
    // Null until AddMenuEntriesTo has run, which then sets the visibility itself.
    if (zoomEntry_)
        zoomEntry_->setVisible(!ZoomMenu->isEmpty());
}

QToolButton *ElementActions::MakeLayoutButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName("LayoutButton");
    button->setAutoRaise(true);
    // A click does not move the focus here, so the element keys, which depend on the focus, keep
    // working in the preview.
    button->setFocusPolicy(Qt::TabFocus);
    button->setText(QStringLiteral("\u2261"));
    button->setMenu(LayoutMenu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolTip(Text(texts::EditorLayoutHint));
    layoutButton_ = button;
    // The constructor's Refresh ran before this button existed, so it gets its enabled state now.
    Refresh();
    return button;
}

void ElementActions::Refresh()
{
    const bool hasElements = KindOf(controller_.Kind).HasElements();
    const int acted = int(ActedElements(controller_).size());
    const int count = int(controller_.State().Model.Elements.size());
    // The decision is made from these four values alone; the lines below only hand it out. Cut,
    // Duplicate and Delete share the flag of Copy.
    const ElementActionsEnabled on = ActionsEnabled(acted, count, hasElements, clipboardHasText_);
    SelectAll->setEnabled(on.selectAll);
    for (QAction *a : {Cut, Copy, Duplicate, Delete})
        a->setEnabled(on.copy);
    Paste->setEnabled(on.paste);
    for (QAction *a : Align)
        a->setEnabled(on.align);
    DistributeHorizontally->setEnabled(on.distribute);
    DistributeVertically->setEnabled(on.distribute);
    // The menu and its button follow the align flag alone. That fits the handlers' limits: align
    // needs two elements, distribute three, so a selection large enough to distribute can be
    // aligned too.
    LayoutMenu->menuAction()->setEnabled(on.align);
    if (layoutButton_)
        layoutButton_->setEnabled(on.align);
}

} // namespace velkora
