/*
 * Keeps an editor window's controls in step with its controller by connecting the controller's
 * signals to small update methods. The constructor makes the connections and fills the element
 * selector once; later changes arrive as signals. The object chooser is different: no signal fills
 * it, so FillObjectChooser has to be called with the names. The element selector is updated in
 * place with its signals blocked, so that following the controller does not set off further
 * changes.
 */
#include "windows/controllerBinding.h"

#include "controls/kivValueList.h"
#include "editor/editorKind.h"
#include "platform/codePage.h"
#include "platform/eventGuard.h"
#include "windows/editorCaptions.h"
#include "windows/editorGeometry.h"
#include "windows/editorWindow.h"
#include "windows/previewViewport.h"
#include "windows/unwrittenMarks.h"
#include "windows/viewPreviewSurface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace velkora
{

// The window is the QObject parent, so the binding is destroyed along with it, and the connections
// that have the binding as context end at that point.
ControllerBinding::ControllerBinding(TfrmEditor &window, UnwrittenMarks &marks)
    : QObject(&window), w_(window), marks_(marks)
{
    EditorController &c = w_.Controller();
    TKivValueList *list = w_.KivValueList1;
    // A rule may change other entries than the one left (the colour dialog
    // fills all three).
    connect(&c.Document, &EditorDocument::Changed, list, qOverload<>(&QWidget::update));
    connect(&c.Document, &EditorDocument::Changed, this, [this, &c] {
        // Whichever way a change came (a rule, a dialog, a read), the preview
        // shows it; a drag draws each of its moves itself.
        if (!c.Dragging() && !w_.Initialising && w_.CheckBox1->isChecked() &&
            KindOf(w_.Kind).DrawsPicture())
            Guarded([this, &c] {
                c.Redraw();
                w_.PaintBox1->update();
            });
    });

    connect(&c, &EditorController::CommitRequested, this, [list] { list->CommitValue(); });
    // The entries are renewed first, so that ShowFrom works on the new rows.
    connect(&c, &EditorController::EntriesShown, this, [this, list](int from) {
        ShowRestoredEntries();
        list->ShowFrom(from);
    });
    // The value's editor has a text of its own, so a repaint alone would leave the old value in
    // it.
    connect(&c, &EditorController::EntriesUpdated, this, [list] {
        list->SetEditorText(list->GetValue(list->SelectedIndex));
        list->update();
    });
    connect(&c, &EditorController::EntriesReset, this, [this] { ShowRestoredEntries(); });
    connect(&c, &EditorController::ElementsChanged, this, [this] { ShowSelectorItems(); });
    connect(&c, &EditorController::SelectionChanged, this,
            [this](int item) { ShowSelection(item); });
    connect(&c, &EditorController::PictureChanged, this, [this] { w_.Viewport->RepaintPicture(); });
    connect(&c, &EditorController::TimingChanged, this,
            [this](EditorController::Timing which, int ms) {
                QLabel *label = which == EditorController::Timing::Drawing ? w_.Label2 : w_.Label1;
                ShowDrawingTime(label, ms);
                // The object chooser after the drawing time's label makes room for it.
                if (label == w_.Label2 && !w_.Initialising)
                    w_.Geometry->FollowSplit();
            });
    connect(&c, &EditorController::NoteChanged, this, [this] { ShowDescription(); });
    connect(&c, &EditorController::UnwrittenChanged, this, [this] { marks_.Show(); });
    connect(&c, &EditorController::SelectableChanged, w_.Button2, &QWidget::setEnabled);
    connect(w_.Viewport, &PreviewViewport::ZoomChanged, this, [this](int percent) {
        if (w_.ViewPreview)
            w_.ViewPreview->SetZoomPercent(percent);
    });
    // Nothing emitted before these connections reached the selector, so it is filled once by hand.
    ShowSelectorItems();
}

void ControllerBinding::FillObjectChooser(const std::vector<std::string> &names)
{
    QComboBox *chooser = w_.ComboBox1;
    chooser->clear();
    // The name stays in the item's data: the text shown may carry the "*" of unwritten edits.
    for (const std::string &name : names)
        chooser->addItem(ToQString(name), ToQString(name));
    // Qt makes the first added item current; -1 undoes that. The marks are shown last because the
    // items were just rebuilt with plain names.
    chooser->setCurrentIndex(-1);
    marks_.Show();
}

void ControllerBinding::ShowRestoredEntries()
{
    TKivValueList &list = *w_.KivValueList1;
    EditorController &c = w_.Controller();
    // The list refers to the entries through a pointer. Comparing the addresses sets it anew only
    // when the controller shows another set of entries.
    if (&list.Values() != &c.ShownEntries())
        list.SetValues(&c.ShownEntries());
    // The selected entry is kept if its index still exists: with 7 selected and 5 entries left, 0
    // is taken. Below, an entry that has no row falls back to 0 too.
    const int selected =
        list.SelectedIndex >= 0 && list.SelectedIndex < list.Count() ? list.SelectedIndex : 0;
    list.Resize();
    if (list.Count() > 0) {
        list.SelectRow(list.RowOfEntry(selected) >= 0 ? selected : 0, true);
        list.SetEditorText(list.GetValue(list.SelectedIndex));
    }
    list.update();
}

void ControllerBinding::ShowSelectorItems()
{
    const EditorController &c = w_.Controller();
    const std::vector<EditorController::SelectorItem> &items = c.SelectorItems();
    QComboBox *selector = w_.ComboBoxEx1;
    const std::vector<QIcon> &images = w_.ImageList1;
    QSignalBlocker quiet(selector);
    // Surplus items go from the end, so the rest keep their indexes: with 5 items shown and 3
    // wanted, items 4 and 3 go, and 0 to 2 are then changed only where they differ.
    while (selector->count() > int(items.size()))
        selector->removeItem(selector->count() - 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const EditorController::SelectorItem &item = items[i];
        const int k = int(i);
        const QIcon icon = item.image >= 0 && std::size_t(item.image) < images.size()
                               ? images[std::size_t(item.image)]
                               : QIcon();
        const QString caption = ToQString(item.caption);
        if (k >= selector->count()) {
            selector->addItem(icon, caption, item.image);
        } else {
            if (selector->itemText(k) != caption)
                selector->setItemText(k, caption);
            // The item's data holds the image number, which can be compared where icons cannot.
            if (selector->itemData(k).toInt() != item.image) {
                selector->setItemIcon(k, icon);
                selector->setItemData(k, item.image);
            }
        }
        // A role that was not set reads as 0, so a new item without indent needs no write.
        if (selector->itemData(k, TfrmEditor::SelectorIndentRole).toInt() != item.indent)
            selector->setItemData(k, item.indent, TfrmEditor::SelectorIndentRole);
    }
    if (selector->currentIndex() != c.SelectedItem())
        selector->setCurrentIndex(c.SelectedItem());
    w_.Geometry->ChooserNamesChanged();
}

void ControllerBinding::ShowSelection(int item)
{
    QComboBox *selector = w_.ComboBoxEx1;
    // An item past the end is ignored and the old selection stays; -1 passes and clears the
    // selection.
    if (selector->currentIndex() == item || item >= selector->count())
        return;
    QSignalBlocker quiet(selector);
    selector->setCurrentIndex(item);
}

void ControllerBinding::ShowDescription()
{
    w_.beschreibung->setText(
        ToQString(w_.Controller().Description(w_.KivValueList1->SelectedIndex)));
}

} // namespace velkora
