/*
 * Creates the undo, redo and "write as you edit" actions, stores them in the window's members and
 * ties them to the document's QUndoStack. Triggers go through Guarded to the window or the option;
 * the stack's signals come back as enabled states and tooltips. An event filter on the value list
 * and its text field refreshes the check mark and claims the undo keys. The value list and its
 * Editor must exist before this object is made.
 */
#include "windows/historyActions.h"

#include "controls/kivValueList.h"
#include "controls/toolIcons.h"
#include "platform/codePage.h"
#include "platform/eventGuard.h"
#include "platform/pluginState.h"
#include "platform/vocabulary.h"
#include "windows/editorWindow.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace velkora
{

HistoryActions::HistoryActions(TfrmEditor &window) : QObject(&window), w_(window)
{
    TKivValueList *list = w_.KivValueList1;
    QAction *undo = w_.UndoAction = new QAction(MakeToolIcon(ToolIcon::Undo),
                                                ToQString(LangString(texts::EditorUndo)), &window);
    undo->setObjectName("UndoAction");
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction *redo = w_.RedoAction = new QAction(MakeToolIcon(ToolIcon::Redo),
                                                ToQString(LangString(texts::EditorRedo)), &window);
    redo->setObjectName("RedoAction");
    // The first key is the one shortcut() returns and the tooltip names; the event filter accepts
    // both.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction *action : {undo, redo}) {
        action->setShortcutContext(Qt::WindowShortcut);
        // The stack signals only changes, so the actions start in the state that fits a history
        // without steps.
        action->setEnabled(false);
        // Added to the window for the keys and to the list for its context menu.
        window.addAction(action);
        list->addAction(action);
    }
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    QAction *writeAsYouEdit = w_.WriteAsYouEditAction =
        new QAction(ToQString(LangString(texts::OptionenWriteAsYouEdit)), list);
    writeAsYouEdit->setObjectName("WriteAsYouEditAction");
    writeAsYouEdit->setCheckable(true);
    list->addAction(writeAsYouEdit);
    list->installEventFilter(this);
    // Uses triggered, not toggled: the filter's setChecked emits only the latter, so bringing the
    // mark up to date does not write the option back.
    connect(writeAsYouEdit, &QAction::triggered, this,
            [](bool on) { Guarded([&] { SetWriteAsYouEdit(on); }); });
    connect(undo, &QAction::triggered, this, [this] { Guarded([&] { w_.UndoClick(); }); });
    connect(redo, &QAction::triggered, this, [this] { Guarded([&] { w_.RedoClick(); }); });

    QUndoStack &history = w_.Controller().Document.History();
    connect(&history, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&history, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    // Can-undo stays true from the second step on, while the step's name in the tooltip changes;
    // hence the tips follow the index.
    connect(&history, &QUndoStack::indexChanged, this, [this] { UpdateTips(); });
    connect(&history, &QUndoStack::cleanChanged, this, [this] { UpdateTips(); });
    UpdateTips();

    list->Editor->installEventFilter(this);
}

void HistoryActions::UpdateTips()
{
    const QUndoStack &history = w_.Controller().Document.History();
    // Without a step to undo or redo, the step name is left out and only the key is filled in.
    const auto tip = [](const QAction *action, bool can, const QString &step, const LangText &some,
                        const LangText &none) {
        const std::string key = FromQString(action->shortcut().toString(QKeySequence::NativeText));
        return ToQString(can ? LangFormat(some, {FromQString(step), key})
                             : LangFormat(none, {key}));
    };
    w_.UndoAction->setToolTip(tip(w_.UndoAction, history.canUndo(), history.undoText(),
                                  texts::EditorUndoHint, texts::EditorUndoNothingHint));
    w_.RedoAction->setToolTip(tip(w_.RedoAction, history.canRedo(), history.redoText(),
                                  texts::EditorRedoHint, texts::EditorRedoNothingHint));
}

bool HistoryActions::eventFilter(QObject *watched, QEvent *event)
{
    TKivValueList *list = w_.KivValueList1;
    // The Options dialog may have changed the option since the menu was last shown.
    if (watched == list && event->type() == QEvent::ContextMenu)
        w_.WriteAsYouEditAction->setChecked(WriteAsYouEdit());
    // Qt first offers a shortcut key to the focused widget, and a text field would take Ctrl+Z for
    // its own undo. Leaving the event ignored and hiding it from the field lets the window's
    // action have the key. While the action is disabled the event passes on, so the field can
    // still undo its typing.
    if (watched == list->Editor && event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction *action : {w_.UndoAction, w_.RedoAction})
            if (action->isEnabled() && action->shortcuts().contains(pressed)) {
                event->ignore();
                return true;
            }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velkora
