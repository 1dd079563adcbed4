/*
 * Keeps the open editor windows in one list per object kind and runs operations over them.
 * OpenEditor adds a window and records its position in the window itself; EditorClosed uses that
 * position to remove it without a search. Script changes are passed on to the windows of each
 * kind, and the functions for unwritten edits collect, write or discard across the same lists.
 * FreeEditors deletes whatever is still listed.
 */
#include "shell/editorRegistry.h"

#include "windows/editorWindow.h"
#include "platform/eventGuard.h"
#include "platform/pluginState.h"
#include "shell/optionsDialog.h"
#include "editor/liveFollow.h"

#include <QPointer>

#include <array>

namespace velkora
{
namespace
{

// Indexed by the numeric value of the kind. A window at position i has ListIndex i, and code that
// adds, moves or removes entries must keep this true.
std::array<std::vector<TfrmEditor *>, KindCount> gEditors;

std::vector<TfrmEditor *> *ListOf(ObjectKind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    return index < gEditors.size() ? &gEditors[index] : nullptr;
}

} // namespace

// A reference has to refer to something, so a kind without a list of its own gets the first list.
// Code that must tell the difference asks ListOf for null.
std::vector<TfrmEditor *> &EditorList(ObjectKind kind)
{
    std::vector<TfrmEditor *> *list = ListOf(kind);
    return list ? *list : gEditors[0];
}

TfrmEditor *OpenEditor(ObjectKind kind, bool forceNew)
{
    std::vector<TfrmEditor *> *list = ListOf(kind);
    if (!list)
        return nullptr;
    BusyScope busy(ChannelIfAny());
    if (forceNew || list->empty()) {
        auto *editor = new TfrmEditor(nullptr);
        list->push_back(editor);
        // Kind and ListIndex are what EditorClosed looks the window up by, so both are set before
        // the window is shown. With two windows already listed, the new one gets index 2.
        editor->OnClosed = EditorClosed;
        editor->Kind = kind;
        editor->ListIndex = static_cast<int32_t>(list->size() - 1);
    }
    // This is the last list entry, not necessarily the newest window: closing A in A, B, C leaves
    // C, B, and B is then raised.
    TfrmEditor *editor = list->back();
    // Brought to the front also from the task bar: a minimised editor is restored first.
    if (editor->isMinimized())
        editor->setWindowState((editor->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}

void EditorClosed(TfrmEditor *editor)
{
    if (!editor)
        return;
    std::vector<TfrmEditor *> *list = ListOf(editor->Kind);
    if (!list)
        return;
    int32_t index = editor->ListIndex;
    // A second close notification of the same window, or a window the registry
    // does not hold, must not remove another editor.
    if (index < 0 || size_t(index) >= list->size() || (*list)[size_t(index)] != editor)
        return;
    // The last entry fills the gap, so only one index changes: closing A in A, B, C puts C at 0
    // with ListIndex 0, while B stays at 1. Closing the last window just overwrites it with itself
    // before the pop.
    TfrmEditor *last = list->back();
    (*list)[size_t(index)] = last;
    last->ListIndex = index;
    list->pop_back();
}

void ShowOptions()
{
    // Becomes null when the dialog is destroyed during exec, which makes the test afterwards
    // possible.
    QPointer<TfrmOptionen> dialog = new TfrmOptionen(nullptr);
    dialog->exec();
    // The dialog destroys itself on close; one that did not close is not left behind.
    if (dialog && !dialog->testAttribute(Qt::WA_DeleteOnClose))
        delete dialog.data();
}

void ScriptChangedOnDisk(const std::string &file)
{
    for (ObjectKind kind : AllKinds) {
        // A copy: answering may close windows and change the list.
        const std::vector<TfrmEditor *> editors = EditorList(kind);
        for (TfrmEditor *editor : editors) {
            QPointer<TfrmEditor> alive(editor);
            Guarded([&] {
                if (alive)
                    alive->ScriptChangedOnDisk(file);
            });
        }
    }
}

void ScriptEditedInHost(const std::string &item)
{
    // Parsed once for all windows; an item that does not parse reaches none of them.
    const std::optional<ScriptEdit> edit = ParseScriptEditItem(item);
    if (!edit)
        return;
    for (ObjectKind kind : AllKinds) {
        const std::vector<TfrmEditor *> editors = EditorList(kind);
        for (TfrmEditor *editor : editors) {
            QPointer<TfrmEditor> alive(editor);
            Guarded([&] {
                if (alive)
                    alive->Controller().FollowScriptEdit(*edit);
            });
        }
    }
}

std::vector<TfrmEditor *> UnwrittenEditors()
{
    std::vector<TfrmEditor *> unwritten;
    for (ObjectKind kind : AllKinds)
        for (TfrmEditor *editor : EditorList(kind))
            if (editor->HasUnwrittenEdits())
                unwritten.push_back(editor);
    return unwritten;
}

std::vector<TfrmEditor *> WriteUnwrittenEditors()
{
    std::vector<TfrmEditor *> failed;
    for (TfrmEditor *editor : UnwrittenEditors()) {
        // Stays false unless WriteIntoScript returns true, so a write cut short by an exception
        // counts as failed too.
        bool written = false;
        Guarded([&] { written = editor->WriteIntoScript(); });
        if (!written)
            failed.push_back(editor);
    }
    return failed;
}

void DiscardUnwrittenEditors()
{
    // Walks the live lists, not copies, so DiscardUnwritten must not open or close an editor.
    for (ObjectKind kind : AllKinds)
        for (TfrmEditor *editor : EditorList(kind))
            editor->DiscardUnwritten();
}

void FreeEditors()
{
    for (ObjectKind kind : AllKinds) {
        std::vector<TfrmEditor *> list;
        // The shared list is empty before the first delete, so a close notice arriving meanwhile
        // finds its index out of range and leaves the list being walked alone.
        list.swap(*ListOf(kind));
        for (TfrmEditor *editor : list)
            delete editor;
    }
}

} // namespace velkora
