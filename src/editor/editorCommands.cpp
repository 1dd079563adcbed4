/*
 * Records what an operation changed as the difference between two editor states and replays it
 * backwards or forwards. A command is built after its change was made and holds the drift from the
 * last settled state to the step's start as well as the change itself. QUndoStack calls redo as it
 * pushes a command, so that first call changes nothing. Later calls start from Settled, not from
 * the live state, because the stored differences fit only the state they were taken from.
 */
#include "editor/editorCommands.h"

#include <utility>

namespace velkora
{

// Compares part by part; a part that is equal on both sides stays empty. Of the two lists only the
// differing middle is kept: removing the third of five distinct elements gives At 2, one item in
// Before and none in After.
StateDelta StateDelta::Between(const EditorState &before, const EditorState &after)
{
    StateDelta delta;
    const EditorModel &from = before.Model;
    const EditorModel &to = after.Model;
    delta.entries_ = ListSplice<TkivValue>::Between(before.Values.Values, after.Values.Values);
    delta.kind_ = FieldChange<ObjectKind>::Between(from.Kind, to.Kind);
    delta.defaults_ = FieldChange<decltype(from.Defaults)>::Between(from.Defaults, to.Defaults);
    delta.flagsIndex_ = FieldChange<int>::Between(from.FlagsIndex, to.FlagsIndex);
    delta.records_ = FieldChange<ObjectRecords>::Between(Records(from), Records(to));
    delta.panelBitmap_ = FieldChange<TRawBitmap>::Between(from.PanelBitmap, to.PanelBitmap);
    delta.elements_ = ListSplice<TPanelSubElement>::Between(from.Elements, to.Elements);
    delta.font_ = FieldChange<TFont>::Between(from.TextFont, to.TextFont);
    delta.lines_ = FieldChange<std::string>::Between(from.TextLines, to.TextLines);
    delta.shown_ = FieldChange<int>::Between(before.ShownElement, after.ShownElement);
    delta.origin_ =
        FieldChange<std::shared_ptr<const DefinitionOrigin>>::Between(before.Origin, after.Origin);
    return delta;
}

// Expects the state to match the side being left, as a splice erases by position and count without
// comparing what it removes.
void StateDelta::Apply(EditorState &state, bool forward) const
{
    const auto apply = [forward](const auto &change, auto &target) {
        if (change)
            change->Apply(target, forward);
    };
    EditorModel &model = state.Model;
    apply(entries_, state.Values.Values);
    apply(kind_, model.Kind);
    apply(defaults_, model.Defaults);
    apply(flagsIndex_, model.FlagsIndex);
    if (records_) {
        // The records are read into a value, changed there and assigned back, since the change
        // works on an ObjectRecords and not on the model.
        ObjectRecords records = Records(std::as_const(model));
        records_->Apply(records, forward);
        Records(model) = std::move(records);
    }
    apply(panelBitmap_, model.PanelBitmap);
    apply(elements_, model.Elements);
    apply(font_, model.TextFont);
    apply(lines_, model.TextLines);
    apply(shown_, state.ShownElement);
    apply(origin_, state.Origin);
}

StateParts StateDelta::Parts() const
{
    StateParts parts;
    parts.entries = entries_.has_value();
    parts.elements = elements_.has_value();
    parts.record = records_ || panelBitmap_;
    parts.text = font_ || lines_;
    parts.shown = shown_.has_value();
    parts.other = kind_ || defaults_ || flagsIndex_ || origin_;
    return parts;
}

bool StateDelta::Empty() const
{
    return !entries_ && !kind_ && !defaults_ && !flagsIndex_ && !records_ && !panelBitmap_ &&
           !elements_ && !font_ && !lines_ && !shown_ && !origin_;
}

void EditorCommand::undo()
{
    // What changed since the history last moved (another element shown) is
    // dropped, as the step gives back the state it began with.
    EditorState &state = target_.State;
    const EditorState was = state;
    state = target_.Settled;
    Apply(state, false);
    // Taking back the drift as well gives the state the previous step left, which becomes Settled;
    // putting the drift on again shows the state this step began with.
    drift_.Apply(state, false);
    target_.Settled = state;
    drift_.Apply(state, true);
    if (target_.Restored)
        target_.Restored(StateDelta::Between(was, state).Parts());
}

void EditorCommand::redo()
{
    // The change itself has already been made when the step is pushed.
    if (!pushed_) {
        pushed_ = true;
        return;
    }
    EditorState &state = target_.State;
    const EditorState was = state;
    state = target_.Settled;
    drift_.Apply(state, true);
    Apply(state, true);
    target_.Settled = state;
    if (target_.Restored)
        target_.Restored(StateDelta::Between(was, state).Parts());
}

MoveElementCommand::Place MoveElementCommand::PlaceOf(const EditorState &state, int element)
{
    Place place;
    if (element < 0 || std::size_t(element) >= state.Model.Elements.size())
        return place;
    const TPanelSubElement &moved = state.Model.Elements[std::size_t(element)];
    place.x = moved.x;
    place.y = moved.y;
    if (state.ShownElement == element) {
        if (const int entry = state.Values.IndexOf("x"); entry > 0)
            place.xEntry = state.Values.Entry(entry).ValueText;
        if (const int entry = state.Values.IndexOf("y"); entry > 0)
            place.yEntry = state.Values.Entry(entry).ValueText;
    }
    return place;
}

// QUndoStack offers only commands with the same id, so the cast holds. A drag from x 10 to 30 and
// back to 10 ends with equal places and the step becomes obsolete, but not when it carries a
// drift, which would be lost with it.
bool MoveElementCommand::mergeWith(const QUndoCommand *other)
{
    const auto *move = static_cast<const MoveElementCommand *>(other);
    if (move->drag_ != drag_ || move->element_ != element_ || move->Drifted())
        return false;
    after_ = move->after_;
    setObsolete(!Drifted() && after_ == before_);
    return true;
}

void MoveElementCommand::Apply(EditorState &state, bool forward)
{
    const Place &place = forward ? after_ : before_;
    if (element_ < 0 || std::size_t(element_) >= state.Model.Elements.size())
        return;
    TPanelSubElement &moved = state.Model.Elements[std::size_t(element_)];
    moved.x = place.x;
    moved.y = place.y;
    if (state.ShownElement == element_) {
        if (const int entry = state.Values.IndexOf("x"); entry > 0)
            state.Values.Entry(entry).ValueText = place.xEntry;
        if (const int entry = state.Values.IndexOf("y"); entry > 0)
            state.Values.Entry(entry).ValueText = place.yEntry;
    }
}

} // namespace velkora
