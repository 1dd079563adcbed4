/*
 * Keeps the places of several elements before and after a drag, and writes one set or the other
 * into the editor state. The element list and both place lists run in parallel: position k in each
 * concerns the same element. Merging keeps the first command's starting places and takes over the
 * later command's end places.
 */
#include "editor/moveElementsCommand.h"

#include <utility>

namespace velkora
{

MoveElementsCommand::MoveElementsCommand(const QString &name, const CommandTarget &target,
                                         const EditorState &before, int drag,
                                         std::vector<int> elements)
    : EditorCommand(name, target, before), drag_(drag), elements_(std::move(elements))
{
    for (int e : elements_) {
        before_.push_back(MoveElementCommand::PlaceOf(before, e));
        after_.push_back(MoveElementCommand::PlaceOf(target.State, e));
    }
}

bool MoveElementsCommand::mergeWith(const QUndoCommand *other)
{
    // Qt offers only commands with the same id for merging, which the cast relies on.
    const auto *move = static_cast<const MoveElementsCommand *>(other);
    if (move->drag_ != drag_ || move->elements_ != elements_ || move->Drifted())
        return false;
    after_ = move->after_;
    // A drag that ends where it began leaves nothing to undo, so the undo stack may drop the step.
    setObsolete(!Drifted() && after_ == before_);
    return true;
}

void MoveElementsCommand::Apply(EditorState &state, bool forward)
{
    const std::vector<MoveElementCommand::Place> &places = forward ? after_ : before_;
    for (std::size_t k = 0; k < elements_.size(); ++k) {
        const int element = elements_[k];
        if (element < 0 || std::size_t(element) >= state.Model.Elements.size())
            continue;
        TPanelSubElement &moved = state.Model.Elements[std::size_t(element)];
        moved.x = places[k].x;
        moved.y = places[k].y;
        // The value list holds the texts of the shown element only, so only that one's entries
        // follow the move.
        if (state.ShownElement == element) {
            if (const int entry = state.Values.IndexOf("x"); entry > 0)
                state.Values.Entry(entry).ValueText = places[k].xEntry;
            if (const int entry = state.Values.IndexOf("y"); entry > 0)
                state.Values.Entry(entry).ValueText = places[k].yEntry;
        }
    }
}

} // namespace velkora
