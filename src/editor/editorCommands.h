#pragma once
// The steps of an editor's history. Each keeps only the parts of the state
// that its operation changed, so a long history of small edits costs little
// and undo puts back exactly what was there.
#include "editor/editorDocument.h"

#include <QString>
#include <QUndoCommand>

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace velkora
{

// A run of items that replaced another run at the same place.
template <typename T> struct ListSplice {
    std::size_t At = 0;
    std::vector<T> Before;
    std::vector<T> After;

    static std::optional<ListSplice> Between(const std::vector<T> &before,
                                             const std::vector<T> &after)
    {
        std::size_t head = 0;
        while (head < before.size() && head < after.size() && before[head] == after[head])
            ++head;
        if (head == before.size() && head == after.size())
            return std::nullopt;
        std::size_t tail = 0;
        while (tail < before.size() - head && tail < after.size() - head &&
               before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
            ++tail;
        ListSplice splice;
        splice.At = head;
        splice.Before.assign(before.begin() + std::ptrdiff_t(head),
                             before.end() - std::ptrdiff_t(tail));
        splice.After.assign(after.begin() + std::ptrdiff_t(head),
                            after.end() - std::ptrdiff_t(tail));
        return splice;
    }
    void Apply(std::vector<T> &list, bool forward) const
    {
        const std::vector<T> &gone = forward ? Before : After;
        const std::vector<T> &come = forward ? After : Before;
        const auto at = list.begin() + std::ptrdiff_t(At);
        list.insert(list.erase(at, at + std::ptrdiff_t(gone.size())), come.begin(), come.end());
    }
};

template <typename T> struct FieldChange {
    T Before;
    T After;

    static std::optional<FieldChange> Between(const T &before, const T &after)
    {
        if (before == after)
            return std::nullopt;
        return FieldChange{before, after};
    }
    void Apply(T &field, bool forward) const { field = forward ? After : Before; }
};

// What differs between two states, part by part.
class StateDelta
{
  public:
    static StateDelta Between(const EditorState &before, const EditorState &after);
    void Apply(EditorState &state, bool forward) const;
    bool Empty() const;
    StateParts Parts() const;

  private:
    std::optional<ListSplice<TkivValue>> entries_;
    std::optional<FieldChange<ObjectKind>> kind_;
    std::optional<FieldChange<std::array<std::string, DefaultsCount>>> defaults_;
    std::optional<FieldChange<int>> flagsIndex_;
    std::optional<FieldChange<ObjectRecords>> records_;
    std::optional<FieldChange<TRawBitmap>> panelBitmap_;
    std::optional<ListSplice<TPanelSubElement>> elements_;
    std::optional<FieldChange<TFont>> font_;
    std::optional<FieldChange<std::string>> lines_;
    std::optional<FieldChange<int>> shown_;
    std::optional<FieldChange<std::shared_ptr<const DefinitionOrigin>>> origin_;
};

// Where the steps work: the document's state, the state as the history
// last left it (shown elements and the like change between steps without a
// step of their own) and what runs after each undo and redo.
struct CommandTarget {
    EditorState &State;
    EditorState &Settled;
    std::function<void(const StateParts &)> Restored;
};

// A step whose change has already been made when it is pushed. Undo gives
// back the state as it was when the step began, redo the state it made.
class EditorCommand : public QUndoCommand
{
  public:
    EditorCommand(const QString &name, const CommandTarget &target, const EditorState &before)
        : QUndoCommand(name), target_(target), drift_(StateDelta::Between(target.Settled, before))
    {
    }
    void undo() override;
    void redo() override;

  protected:
    virtual void Apply(EditorState &state, bool forward) = 0;
    // What changed between the previous step and the start of this one.
    bool Drifted() const { return !drift_.Empty(); }

  private:
    CommandTarget target_;
    StateDelta drift_;
    bool pushed_ = false;
};

// A change of what the operation touched, found by comparing the states
// before and after it.
class DeltaCommand : public EditorCommand
{
  public:
    DeltaCommand(const QString &name, const CommandTarget &target, const EditorState &before)
        : EditorCommand(name, target, before), delta_(StateDelta::Between(before, target.State))
    {
    }

  protected:
    void Apply(EditorState &state, bool forward) override { delta_.Apply(state, forward); }

  private:
    StateDelta delta_;
};

// Leaving an entry with a value, or editing it in a dialog, and what its
// rules changed along with it.
class SetPropertyCommand : public DeltaCommand
{
    using DeltaCommand::DeltaCommand;
};

// Adding or removing elements.
class ElementsCommand : public DeltaCommand
{
    using DeltaCommand::DeltaCommand;
};

// What a read that failed half-way left, over the object before it.
class ReadObjectCommand : public DeltaCommand
{
    using DeltaCommand::DeltaCommand;
};

// Moving one element: its position and, while it is shown, its x and y
// entries. The moves of one drag merge into one step.
class MoveElementCommand : public EditorCommand
{
  public:
    struct Place {
        int x = 0;
        int y = 0;
        std::string xEntry;
        std::string yEntry;
        bool operator==(const Place &) const = default;
    };
    MoveElementCommand(const QString &name, const CommandTarget &target, const EditorState &before,
                       int drag, int element)
        : EditorCommand(name, target, before), drag_(drag), element_(element),
          before_(PlaceOf(before, element)), after_(PlaceOf(target.State, element))
    {
    }
    // Where element `element` is in `state`; the entries count only while it
    // is shown.
    static Place PlaceOf(const EditorState &state, int element);

    int id() const override { return MoveId; }
    bool mergeWith(const QUndoCommand *other) override;

  protected:
    void Apply(EditorState &state, bool forward) override;

  private:
    static constexpr int MoveId = 1;
    int drag_;
    int element_;
    Place before_;
    Place after_;
};

} // namespace velkora
