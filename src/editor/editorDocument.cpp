/*
 * Runs changes to the editor state and records what differs afterwards as undo steps. An edit
 * copies State, raises depth_ while the caller's function runs, then compares the two and pushes a
 * command built with the earlier copy. While depth_ is above zero, edits and moves called from
 * inside only alter State, so the outermost one records the whole result. settled_ is set to State
 * after each push and after a reset, so the next command is built with the state the history last
 * left.
 */
#include "editor/editorDocument.h"

#include "editor/editorCommands.h"
#include "editor/elementLayout.h"
#include "editor/moveElementsCommand.h"

#include "platform/codePage.h"
#include "platform/vocabulary.h"

#include <algorithm>
#include <utility>

namespace velkora
{

EditorDocument::EditorDocument(QObject *parent) : QObject(parent) {}

EditorDocument::~EditorDocument() = default;

CommandTarget EditorDocument::Target()
{
    // Views hear Restored first, with the parts that changed, and then the same Changed that
    // follows a recorded step.
    return {State, settled_, [this](const StateParts &changed) {
                emit Restored(changed);
                emit Changed();
            }};
}

void EditorDocument::Edit(const QString &name, const std::function<void()> &change)
{
    // A nested edit returns here before State would be copied for a comparison that the outer edit
    // makes anyway.
    if (depth_ > 0) {
        change();
        return;
    }
    Edit(name, State, change);
}

void EditorDocument::Edit(const QString &name, EditorState before,
                          const std::function<void()> &change)
{
    Change<SetPropertyCommand>(name, std::move(before), change);
}

template <typename Command>
void EditorDocument::Change(const QString &name, EditorState before,
                            const std::function<void()> &change)
{
    if (depth_ > 0) {
        change();
        return;
    }
    ++depth_;
    try {
        change();
    } catch (...) {
        // Lowered before recording, because Record emits Changed: an edit started by a listener
        // must count as outermost and get its own step.
        --depth_;
        Record<Command>(name, before);
        throw;
    }
    --depth_;
    Record<Command>(name, before);
}

template <typename Command>
void EditorDocument::Record(const QString &name, const EditorState &before)
{
    if (before == State)
        return;
    // The command is built while settled_ still holds the state of the previous step; updating
    // settled_ first would lose what changed between the steps.
    history_.push(new Command(name, Target(), before));
    settled_ = State;
    emit Changed();
}

void EditorDocument::LeaveEntry(int index, const std::string &old,
                                const std::function<void()> &rules)
{
    EditorState before = State;
    QString name = ToQString(LangString(texts::EditorStepChangeUnnamed));
    if (index >= 0 && index < before.Values.Count()) {
        // The value list has already stored the typed text, so the earlier state is rebuilt here.
        // With "10" changed to "20", State holds "20" and the copy gets "10" back; the comparison
        // then finds a difference even if the rules change nothing. An index out of range leaves
        // the copy equal to State and the step unnamed.
        before.Values.Entry(index).ValueText = old;
        name =
            ToQString(LangFormat(texts::EditorStepChange, {before.Values.Entry(index).ValueName}));
    }
    Edit(name, std::move(before), rules);
}

void EditorDocument::ComplexEdit(int index, const std::function<void()> &dialog)
{
    QString name = ToQString(LangString(texts::EditorStepEditUnnamed));
    if (index >= 0 && index < State.Values.Count())
        name = ToQString(LangFormat(texts::EditorStepEdit, {State.Values.Entry(index).ValueName}));
    Edit(name, dialog);
}

// Works as Change does, but compares the element lists before recording. If they are equal,
// whatever else the change altered stays in State with no step and no signal.
void EditorDocument::ElementsEdit(const QString &name, const std::function<void()> &change)
{
    if (depth_ > 0) {
        change();
        return;
    }
    EditorState before = State;
    ++depth_;
    // Shared by the normal and the failing path, so elements altered before an exception are still
    // recorded.
    const auto record = [&] {
        --depth_;
        // Asking and cancelling still shows another element; that alone is
        // no step.
        if (before.Model.Elements != State.Model.Elements)
            Record<ElementsCommand>(name, before);
    };
    try {
        change();
    } catch (...) {
        record();
        throw;
    }
    record();
}

void EditorDocument::AddElement(const std::function<void()> &add)
{
    ElementsEdit(ToQString(LangString(texts::EditorStepAddElement)), add);
}

void EditorDocument::DeleteElement(const std::function<void()> &erase)
{
    ElementsEdit(ToQString(LangString(texts::EditorStepDeleteElement)), erase);
}

void EditorDocument::ShowTarget(const std::function<void()> &show)
{
    // Which element is shown is no step of its own: each step keeps the one
    // shown with it, so undo shows the element it changes.
    ++depth_;
    try {
        show();
    } catch (...) {
        --depth_;
        throw;
    }
    --depth_;
}

int EditorDocument::BeginDrag()
{
    // Counts up from 1, so separate drags of this document carry different numbers.
    return ++drags_;
}

// Takes an absolute position, unlike MoveElements, which takes offsets. The state is altered even
// inside another edit; only the recording is left to the outer one.
void EditorDocument::MoveElement(int drag, int index, int x, int y)
{
    if (index < 0 || std::size_t(index) >= State.Model.Elements.size())
        return;
    EditorState before = State;
    TPanelSubElement &element = State.Model.Elements[std::size_t(index)];
    element.x = x;
    element.y = y;
    // The value list holds its own copy of the coordinates as text; without this it would go on
    // showing the old position of the shown element.
    if (State.ShownElement == index) {
        if (const int entry = State.Values.IndexOf("x"); entry > 0)
            State.Values.Entry(entry).ValueText = std::to_string(x);
        if (const int entry = State.Values.IndexOf("y"); entry > 0)
            State.Values.Entry(entry).ValueText = std::to_string(y);
    }
    if (depth_ > 0)
        return;
    // A move to the position the element already has leaves no step and sends no signal.
    if (before == State)
        return;
    history_.push(new MoveElementCommand(ToQString(LangString(texts::EditorStepMoveElement)),
                                         Target(), before, drag, index));
    settled_ = State;
    emit Changed();
}

void EditorDocument::MoveElements(int drag, const std::vector<int> &indices, std::int64_t dx,
                                  std::int64_t dy)
{
    EditorState before = State;
    // Qualified, since the bare name would find this member function instead of the free one that
    // shifts the elements.
    velkora::MoveElements(State.Model.Elements, indices, dx, dy);
    const int shown = State.ShownElement;
    if (shown >= 0 && std::size_t(shown) < State.Model.Elements.size() &&
        std::find(indices.begin(), indices.end(), shown) != indices.end()) {
        // The coordinates are read back from the element after the move, not computed again from
        // dx and dy.
        const TPanelSubElement &element = State.Model.Elements[std::size_t(shown)];
        if (const int entry = State.Values.IndexOf("x"); entry > 0)
            State.Values.Entry(entry).ValueText = std::to_string(element.x);
        if (const int entry = State.Values.IndexOf("y"); entry > 0)
            State.Values.Entry(entry).ValueText = std::to_string(element.y);
    }
    if (depth_ > 0 || before == State)
        return;
    history_.push(new MoveElementsCommand(ToQString(LangString(texts::EditorStepMoveElements)),
                                          Target(), before, drag, indices));
    settled_ = State;
    emit Changed();
}

void EditorDocument::Reset(const std::function<void()> &apply)
{
    EditorState before = State;
    // Keeps edits made inside `apply` from adding steps of their own to a history that is about to
    // be cleared.
    ++depth_;
    try {
        apply();
    } catch (...) {
        --depth_;
        // What a failed read left is kept, and one undo gives back the object
        // as it was before. Half of another object was not read from the
        // definition the earlier one came from.
        if (State.Origin == before.Origin && !(State == before))
            State.Origin.reset();
        Record<ReadObjectCommand>(ToQString(LangString(texts::EditorStepReadObject)), before);
        throw;
    }
    --depth_;
    // Nothing read (the host does not know the object): the history stays.
    if (before == State)
        return;
    // Clearing also returns the stack to its clean state, so Written() is true after a successful
    // reset.
    history_.clear();
    settled_ = State;
    emit Changed();
}

void EditorDocument::ReadAgain(const QString &name, const std::function<void()> &apply)
{
    // Unlike Reset this keeps the earlier steps, and edits made inside `apply` join the one step.
    Change<ReadObjectCommand>(name, State, apply);
}

} // namespace velkora
