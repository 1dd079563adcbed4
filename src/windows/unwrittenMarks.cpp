/*
 * Puts a " *" after the window's caption and the chooser's entry while the controller has
 * unwritten edits. Show builds both texts from the bare caption and the names in the item data, so
 * it can run any number of times without stars piling up, and a mark vanishes once the edits are
 * written.
 */
#include "windows/unwrittenMarks.h"

#include "controls/kivValueList.h"
#include "editor/editorController.h"
#include "platform/codePage.h"

#include <QComboBox>
#include <QWidget>

namespace velkora
{

std::string MarkedCaption(const std::string &caption, bool unwritten)
{
    if (caption.empty() || !unwritten)
        return caption;
    return caption + " *";
}

QString MarkedName(const QString &name, const QString &readEntry, bool unwritten)
{
    // The test for an empty readEntry keeps a nameless entry unmarked while no object is read.
    return unwritten && !readEntry.isEmpty() && name == readEntry ? name + QStringLiteral(" *")
                                                                  : name;
}

// Text counts as typed when it differs from the selected entry's value; without a valid selection
// there is none.
bool HoldsTypedText(const TKivValueList &list)
{
    const int selected = list.SelectedIndex;
    return selected >= 0 && selected < list.Count() &&
           list.EditorText() != list.Entry(selected).ValueText;
}

UnwrittenMarks::UnwrittenMarks(QWidget &window, QComboBox &chooser, EditorController &controller)
    : window_(window), chooser_(chooser), controller_(controller)
{
}

void UnwrittenMarks::SetTitle(const std::string &caption)
{
    title_ = caption;
    controller_.Title = caption;
    Show();
}

void UnwrittenMarks::Show()
{
    const bool unwritten = controller_.HasUnwrittenEdits();
    if (!title_.empty())
        window_.setWindowTitle(ToQString(MarkedCaption(title_, unwritten)));
    const QString read = ToQString(controller_.ReadEntry);
    for (int i = 0; i < chooser_.count(); ++i)
        chooser_.setItemText(i, MarkedName(chooser_.itemData(i).toString(), read, unwritten));
}

} // namespace velkora
