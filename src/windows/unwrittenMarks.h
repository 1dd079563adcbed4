#pragma once
// The marks of unwritten edits: a " *" after the window's caption and after
// the object chooser's name of the object they belong to.
#include <QString>

#include <string>

class QComboBox;
class QWidget;

namespace velkora
{

class EditorController;
class TKivValueList;

// The caption shown for `caption`; none while the caption is not known yet.
std::string MarkedCaption(const std::string &caption, bool unwritten);
// The chooser's text of the object `name` while `readEntry` is the one read.
QString MarkedName(const QString &name, const QString &readEntry, bool unwritten);

// Whether the value list holds typed text not yet left: it counts as an edit.
bool HoldsTypedText(const TKivValueList &list);

class UnwrittenMarks
{
  public:
    // The chooser keeps each object's name in its item data.
    UnwrittenMarks(QWidget &window, QComboBox &chooser, EditorController &controller);

    // The window's caption from the language file; the controller's
    // questions take it as their title.
    void SetTitle(const std::string &caption);
    void Show();

  private:
    QWidget &window_;
    QComboBox &chooser_;
    EditorController &controller_;
    std::string title_;
};

} // namespace velkora
