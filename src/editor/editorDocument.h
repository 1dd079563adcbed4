#pragma once
// What one editor window edits, and its history. Every change of the
// value-list entries, the panel record, the elements or the element shown
// goes through one of the document's operations, which makes it one named
// step that undo takes back exactly; the window and the previews follow the
// document's signals.
#include "editor/propertySets.h"
#include "model/editorModel.h"
#include "model/kivValues.h"
#include "script/objectWriter.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <cstdint>
#include <memory>
#include <vector>

namespace velkora
{

struct CommandTarget;

struct EditorState {
    TKivValues Values;
    EditorModel Model;
    // What a Panel editor's value list shows: the panel (ShowPanel) or an
    // index into Model.Elements.
    int ShownElement = ShowPanel;
    // The definition these values were read from, which the replace button
    // writes over so that what was not edited keeps its text; none for an
    // object that was not read. Shared: the steps of one read hold the same.
    std::shared_ptr<const DefinitionOrigin> Origin;

    bool operator==(const EditorState &) const = default;
};

// Which parts of the state an undo or redo changed, so that a view shows
// only those anew.
struct StateParts {
    bool entries = false;  // the value list's entries
    bool elements = false; // a panel's elements
    bool record = false;   // the object's record, a panel's bitmap
    bool text = false;     // a text's font and lines
    bool shown = false;    // the element shown
    bool other = false;    // kind, defaults, flags group, origin
    // Whether the preview draws from what changed.
    bool Drawn() const { return entries || elements || record || text; }
};

class EditorDocument : public QObject
{
    Q_OBJECT
  public:
    explicit EditorDocument(QObject *parent = nullptr);
    ~EditorDocument() override;

    EditorState State;
    QUndoStack &History() { return history_; }

    // Runs `change` on State as one step of the history named `name`. When
    // State differs afterwards, the step is recorded (and not run again) and
    // Changed is emitted; otherwise nothing is recorded. A change that throws
    // keeps what it did before the error, recorded as well. Operations run
    // from inside a change become part of its step.
    void Edit(const QString &name, const std::function<void()> &change);
    // The same for a change that has already begun: `before` is State as it
    // was before (the value list stores a typed value before its owner hears
    // of it).
    void Edit(const QString &name, EditorState before, const std::function<void()> &change);

    // The named operations.
    // Leaving entry `index` of the value list, whose earlier value was `old`.
    void LeaveEntry(int index, const std::string &old, const std::function<void()> &rules);
    void ComplexEdit(int index, const std::function<void()> &dialog);
    // Adding and deleting are steps only when the element list changes
    // (not when the user cancels).
    void AddElement(const std::function<void()> &add);
    void DeleteElement(const std::function<void()> &erase);
    // Showing the panel or an element in the value list is no step: each
    // step keeps what was shown with it.
    void ShowTarget(const std::function<void()> &show);
    // Sets the element's x and y (and the entries, when it is shown). A drag
    // moves an element in many small moves; those of one drag (the same
    // `drag` from BeginDrag) merge into one step.
    int BeginDrag();
    void MoveElement(int drag, int index, int x, int y);
    // Moves `indices` by dx, dy together; the moves of one drag of the same
    // elements merge into one step.
    void MoveElements(int drag, const std::vector<int> &indices, std::int64_t dx, std::int64_t dy);

    // Puts a new object or a read definition in place: no step of its own,
    // and the history starts afresh. When nothing changes, the history
    // stays; when `apply` fails, what it did is one step that undo takes back,
    // and what it left has no origin unless `apply` gave it one.
    void Reset(const std::function<void()> &apply);
    // Reads the object again, its definition having changed in the script:
    // one step named `name`, which undo takes back.
    void ReadAgain(const QString &name, const std::function<void()> &apply);

    // Whether State is what was last read from or written into a script (or a
    // new object as it started); undo and redo back to that point count.
    bool Written() const { return history_.isClean(); }
    void MarkWritten() { history_.setClean(); }

  signals:
    // After every recorded step, undo, redo and reset.
    void Changed();
    // Undo or redo has put another State in place, changed in `changed`;
    // a view shows those parts anew.
    void Restored(const velkora::StateParts &changed);

  private:
    CommandTarget Target();
    template <typename Command>
    void Change(const QString &name, EditorState before, const std::function<void()> &change);
    template <typename Command> void Record(const QString &name, const EditorState &before);
    // A step only when the element list has changed.
    void ElementsEdit(const QString &name, const std::function<void()> &change);

    // State as the history last left it; what changes between steps (the
    // element shown) goes with the next step, so that each step keeps only
    // what it changed and still gives back exactly what it began with.
    EditorState settled_;
    QUndoStack history_;
    int depth_ = 0;
    int drags_ = 0;
};

} // namespace velkora
