#pragma once
// The editor window following what its controller reports: the entries, the
// element selector and its selection, the picture, the drawing times, the
// description and the marks of unwritten edits.
#include <QObject>

#include <string>
#include <vector>

namespace velkora
{

class TfrmEditor;
class UnwrittenMarks;

class ControllerBinding : public QObject
{
  public:
    ControllerBinding(TfrmEditor &window, UnwrittenMarks &marks);

    // Fills the object chooser with the names of the editor's kind; no item is chosen.
    void FillObjectChooser(const std::vector<std::string> &names);
    // The element selector shows the controller's items and selection.
    void ShowSelectorItems();
    // The selected property's description, after what the last edit is to tell.
    void ShowDescription();

  private:
    void ShowSelection(int item);
    // The value list shows the entries anew after undo or redo.
    void ShowRestoredEntries();

    TfrmEditor &w_;
    UnwrittenMarks &marks_;
};

} // namespace velkora
