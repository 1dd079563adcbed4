#pragma once
// Undo and redo in the editor window: the two actions with their keys and
// tooltips naming the step, the value list's context menu with "Write as you
// edit", and the edit box leaving those keys to the window's undo rather
// than undoing its own typing.
#include <QObject>

namespace velkora
{

class TfrmEditor;

class HistoryActions : public QObject
{
  public:
    // Makes the window's UndoAction, RedoAction and WriteAsYouEditAction.
    explicit HistoryActions(TfrmEditor &window);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void UpdateTips();

    TfrmEditor &w_;
};

} // namespace velkora
