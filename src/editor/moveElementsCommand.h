#pragma once
// Moving several elements together: one step however many moves a drag
// makes, like moving one element.
#include "editor/editorCommands.h"

#include <vector>

namespace velkora
{

class MoveElementsCommand : public EditorCommand
{
  public:
    MoveElementsCommand(const QString &name, const CommandTarget &target, const EditorState &before,
                        int drag, std::vector<int> elements);

    int id() const override { return MoveId; }
    bool mergeWith(const QUndoCommand *other) override;

  protected:
    void Apply(EditorState &state, bool forward) override;

  private:
    static constexpr int MoveId = 2;
    int drag_;
    std::vector<int> elements_;
    std::vector<MoveElementCommand::Place> before_;
    std::vector<MoveElementCommand::Place> after_;
};

} // namespace velkora
