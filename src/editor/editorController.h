#pragma once
// What an editor does, without its window: it owns the edited object and its
// history, the element selector's items and selection, the software preview
// and where the object was read from, and offers the operations a user
// performs. A view shows what the signals report and forwards what the user
// does; nothing here waits for a widget.
#include "editor/editorDocument.h"
#include "editor/elementLayout.h"
#include "editor/liveFollow.h"
#include "editor/objectIO.h"
#include "editor/panelElements.h"
#include "editor/previewSettings.h"
#include "editor/propertyRules.h"
#include "editor/snapping.h"
#include "model/kivValues.h"
#include "model/objectKind.h"
#include "preview/softwarePreview.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkora
{

class Dialogs;

class EditorController : public QObject,
                         private EditWindow,
                         private ReaderWindow,
                         private ElementWindow
{
    Q_OBJECT
  public:
    explicit EditorController(QObject *parent = nullptr);

    ObjectKind Kind = ObjectKind::Text;
    EditorDocument Document;
    // The software preview of a Text or Panel editor.
    SoftwarePreview Preview;
    // The chooser's text of the object last read, and the text of its
    // definition as last seen (read, or declined to read again).
    std::string ReadEntry;
    std::string SeenDefinition;
    // The title of the editor's questions and messages.
    std::string Title;
    // The colours a preview is drawn in: the face around the object and the
    // text of its captions. The application's until a view sets its own.
    QRgb Face = 0;
    QRgb TextColour = 0;

    EditorState &State() { return Document.State; }
    const EditorState &State() const { return Document.State; }

    // --- the object --------------------------------------------------------

    // A new object of the kind, with a fresh preview and history.
    void NewObject();
    // The names of the kind's objects the host knows ("NULL" without a host).
    std::vector<std::string> ObjectNames() const;
    // The names anew, and the entries' choice lists with them; a Text's
    // preview is drawn again, since its fonts may have been renamed. The
    // entries' values stay as they are.
    std::vector<std::string> RefreshLists();
    // Reads the object `entry` of the kind; true when the host had it. A
    // reading again (`reload`) keeps ReadEntry as it is.
    bool Pick(TGSTCommon &channel, const std::string &entry, bool initialising, bool reload);
    // The user chose `entry`: unwritten edits (`typing`: a text typed and not
    // yet left) are settled first, then the object is read with what it
    // lacks told. False when the user kept the edits: the chooser goes back
    // to ReadEntry.
    bool Choose(const std::string &entry, bool typing);
    // The host tells that another program changed `file`: when the object read
    // is defined there and its definition is another now, the user is offered
    // to read it again.
    void ScriptChangedOnDisk(const std::string &file);

    // --- entries -----------------------------------------------------------

    // Entry `index` left with `newValue` over `old`: the rules as one step.
    void LeaveEntry(int index, std::string &newValue, const std::string &old, bool &leave,
                    bool initialising);
    // The "..." button of entry `index`.
    void ComplexEdit(int index, std::string &newValue, bool initialising);
    // Why the value left in entry `index` is not what was typed, or why a key
    // was refused; None forgets the last note.
    void SetValueNote(int index, ValueNote note, const std::string &typed);
    // What the description box shows with entry `selected` selected: what
    // the object lacks, what the last edit is to tell, the property's text.
    std::string Description(int selected) const;

    // --- elements ----------------------------------------------------------

    // The element selector: item 0 is the panel, item k the element k - 1.
    struct SelectorItem {
        std::string caption;
        int image = 0;  // 0 the panel's picture, then one per element type
        int indent = 0; // levels
        bool operator==(const SelectorItem &) const = default;
    };
    const std::vector<SelectorItem> &SelectorItems() const { return selector_; }
    // -1 when none is selected.
    int SelectedItem() const override { return selected_; }
    // Selects `item` and shows what it stands for in the entries; the pending
    // edit reaches what was shown before.
    void SelectElement(int item);
    // The add button `tag` and the delete button, as undoable steps.
    void AddElement(int tag, Dialogs &dialogs);
    void DeleteElement(Dialogs &dialogs);
    // The preview's mouse at paint-box pixel (x, y): a press selects what it
    // hits and takes hold of it (a left press starts a drag), a move with
    // the button held drags it, the release ends the drag. One drag is one step.
    void Press(int x, int y, bool left);
    void DragTo(int x, int y);
    void Release();
    bool Dragging() const { return drag_ >= 0; }
    // Whether a press at (x, y) would take hold of an element.
    bool OverElement(int x, int y) const;
    // Moves the selected element by (dx, dy) as a step of its own; false when
    // the kind has no elements to move.
    bool Nudge(int dx, int dy);
    // A drag moves element `index` in many small moves; those of one drag
    // (the same number from BeginDrag) are one step, written as you edit
    // once EndDrag tells it is over.
    int BeginDrag() { return mouseDrag_ = Document.BeginDrag(); }
    void MoveElement(int drag, int index, int x, int y);
    // The shown element's rectangle as picking sees it, in paint-box pixels.
    std::optional<QRect> SelectedElementOutline() const;
    // The same for element `index`; none for no such element.
    std::optional<QRect> ElementOutline(int index) const;

    // --- history and script ------------------------------------------------

    void Undo();
    void Redo();
    // The object's text for the script, over its definition when it was read.
    std::string FormatObject();
    // Replaces the script's selection by the object; false when the object
    // cannot be written (the user has been told why).
    bool Write();
    // Selects the object's definition in its script.
    bool SelectInScript();
    // Whether the object differs from what was last read from or written
    // into the script; `typing` counts as an edit.
    bool HasUnwrittenEdits(bool typing = false) const;
    // What the user knows the edited object by: the editor and the object's name.
    std::string UnwrittenDescription() const;
    // Before the edits would be lost: asks whether to write them, discard
    // them or cancel. True when the edits may go.
    bool SettleUnwritten(bool typing);
    // Selects the definition and replaces it; false when it was not written.
    bool WriteIntoScript();
    // The host was told to drop the edits: nothing asks about them again.
    void DiscardUnwritten();

    // --- several elements at once ------------------------------------------

    // The selection is apart from the element the value list shows, and from
    // the history: an index no element has any more is dropped when it is read.
    std::vector<int> SelectedElements() const;
    void SelectElements(std::vector<int> indices);
    void ToggleElement(int index);
    void SelectAllElements();
    // The rubber band, in panel pixels; `add` keeps what was selected.
    void SelectElementsInRect(const QRect &band, bool add);
    // Moves the selection by dx, dy; the moves of one drag are one step, as
    // is each arrow key given a drag of its own. A drag from BeginDrag is
    // written as you edit once EndDrag tells it is over.
    void MoveSelected(int drag, int dx, int dy);
    // Where moving the selection by dx, dy would snap to, and its guides.
    SnapResult SnapSelected(int dx, int dy, const SnapSettings &settings) const;
    void AlignSelected(Alignment alignment);
    void DistributeSelected(bool horizontally);
    // The fields the selection shares, and entering one for all of them
    // through each element's rules, as one step.
    std::vector<SharedField> SharedValues() const;
    void SetSharedValue(const std::string &name, const std::string &value);
    // The entries the value list shows: while more than one element is
    // selected the fields they share (a field that differs empty, leaving
    // it empty changes nothing), else the object's own. Which of them it is
    // changes before EntriesShown or EntriesReset tells of it.
    TKivValues &ShownEntries() { return showsShared_ ? shared_ : State().Values; }
    bool ShowsSharedEntries() const { return showsShared_; }
    // Deletes the selection after one question; true when it did.
    bool DeleteSelected(Dialogs &dialogs);
    // The clipboard's text of the selection; cutting also removes it.
    std::string CopySelected() const;
    std::string CutSelected();
    // Appends the elements of `text` (names made unique) and selects them;
    // false, with `refusal` set, when the text holds no element statements.
    bool PasteElements(const std::string &text, std::string *refusal = nullptr);
    // Copies of the selection 8 pixels right and down, selected.
    void DuplicateSelected();

    // --- live editing ------------------------------------------------------

    // The script the object was read from, as the host names it, and the
    // line its definition begins on, when known.
    std::string SeenFile;
    std::optional<int> SeenLine;
    // What live editing has to tell, one line for the note line; empty
    // when all is well.
    std::string LiveNote;
    // The script changed at `edit`: when that touched the object's
    // definition and it reads whole, the editor takes it as one step; else
    // it keeps what it shows and says why. True when the object changed.
    bool FollowScriptEdit(const ScriptEdit &edit);
    // The object into its script now, over its definition there (only what
    // differs, one undo step of the script); true when the script holds it.
    // With "Write as you edit" every committed edit, undo and redo does this.
    bool WriteAsEdited();
    // The mouse let go of the element dragged since BeginDrag.
    void EndDrag();

    // --- preview -----------------------------------------------------------

    bool PreviewOn() const override { return previewOn_; }
    // Switches the preview; a Text reads its font, and a switched-on preview
    // is drawn (once SizePreview gave it its size).
    void SetPreviewOn(bool on);
    // Whether a View's preview is fogged.
    bool Fog = false;
    // How the preview shows hidden objects and on which background.
    PreviewOptions PreviewChoice;
    // What the object lacks, as met while it was read, its font loaded and
    // its background loaded.
    Causes ReadCauses;
    Causes FontCauses;
    Causes BackdropCauses;

    // The kind's stored preview options, with their background loaded.
    void LoadPreviewOptions();
    // The options a user picks, stored for the kind.
    void SetPreviewOptions(const PreviewOptions &options);
    bool StartsHidden() const;
    std::vector<std::string> ObjectCauses() const;

    // The software preview made `area` large on the colour Face.
    void SizePreview(QSize area);
    // The Text's font, read anew for the preview.
    void LoadFont();
    // Draws the object image and composes the picture from it.
    void Redraw() override;
    // Composes the picture from the object image as it is.
    void Compose() override;
    // The object drawn into the object image; the milliseconds it took, none
    // for a View or before the preview has a size.
    std::optional<int> RenderObjectImage();
    // The object image composed into the preview's picture; the milliseconds
    // a Text's composing took.
    std::optional<int> ComposePreview(QRgb face, QRgb text);

    struct Picture {
        QImage image;
        // Why nothing could be drawn.
        QString error;
    };
    // What the preview shows `area` large, as a switched-on preview draws it
    // in a window of the application's colours; a View at frame `tick`.
    Picture RenderPicture(QSize area, int tick);

    // True while PictureChanged tells of a compose: the preview's picture
    // changed only in Preview.ComposedArea() (and the outline may have moved).
    bool PictureFromCompose() const { return pictureFromCompose_; }

    // Which of the two drawing times TimingChanged tells.
    enum class Timing { Drawing, Composing };

  signals:
    // The rules have run on entry `index`.
    void PropertyChanged(int index);
    // The entries were filled anew; shown from entry `from`.
    void EntriesShown(int from);
    // The entries changed in place: the selected one is shown anew.
    void EntriesUpdated();
    // Undo or redo put other entries in place: shown anew, keeping the
    // selected entry where it still exists.
    void EntriesReset();
    // The selector's items (their number, captions or pictures) changed.
    void ElementsChanged();
    void SelectionChanged(int item);
    // The preview is to be painted anew: its picture or its outline changed.
    void PictureChanged();
    void TimingChanged(Timing which, int ms);
    // The description box's text changed (a note, the causes).
    void NoteChanged();
    // Whether there are unwritten edits may have changed.
    void UnwrittenChanged();
    // The select-in-script button becomes usable or not.
    void SelectableChanged(bool enabled);
    // A view holding typed text not yet left is to leave it now.
    void CommitRequested();
    // The elements selected together changed.
    void ElementSelectionChanged();
    void LiveNoteChanged();

  private:
    EditContext Context(bool initialising);
    void ShowTarget(int target);
    void MoveElementTo(int drag, int index, QPoint at);
    // Each element's caption follows what it is and where it stands.
    void RenewCaptions();
    void Restored(const StateParts &changed);
    void SetLiveNote(const std::string &note);
    void AfterChange();
    // Appends `added` to the elements and the element selector.
    void AppendElements(std::vector<TPanelSubElement> added);
    // Removes `indices` from the elements and the selector; the panel shown.
    void RemoveElements(std::vector<int> indices);
    // The x and y entries of the element shown, when it is one of `indices`.
    void ShowPlaceOfShown(const std::vector<int> &indices);
    // The shared entries follow the selection and every change.
    void RenewSharedEntries();
    void LeaveSharedEntry(int index, std::string &newValue, const std::string &old);

    // The parts the edit rules, the reader and the element operations play.
    void SetSelectorCaption(int item, const std::string &caption) override;
    void SelectorToFirst() override;
    void SetSelectButtonEnabled(bool enabled) override;
    void PaintPreview() override;
    std::string Caption() const override;
    void Note(const std::string &text) override;
    void ClearSelector() override;
    void AddSelectorItem(const std::string &caption, int image) override;
    void SelectorFillBegins() override { filling_ = true; }
    void SelectorFillEnds() override;
    void PanelShown() override;
    void EntriesChanged() override;
    int SelectorCount() const override { return int(selector_.size()); }
    void RemoveSelectorItem(int item) override;
    void SelectAndShow(int item) override;
    void CommitPendingEdit() override;

    std::vector<SelectorItem> selector_;
    int selected_ = 0;
    bool filling_ = false;
    bool previewOn_ = false;
    bool discarded_ = false;
    std::string note_;
    int drag_ = -1; // the drag under way, -1 for none
    // Where the last press that hit an element took hold of it, from the
    // element's top left corner.
    std::int64_t grabX_ = 0;
    std::int64_t grabY_ = 0;
    // The elements selected together.
    std::vector<int> together_;
    TKivValues shared_;
    bool showsShared_ = false;
    // What the script itself brought, and what the editor is writing: no
    // write follows the one, and no read the other.
    bool following_ = false;
    bool writing_ = false;
    bool picking_ = false;
    bool undoing_ = false;
    int mouseDrag_ = 0;
    bool holding_ = false;
    bool heldWrite_ = false;
    bool pictureFromCompose_ = false;
};

} // namespace velkora
