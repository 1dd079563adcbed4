#pragma once
// What an editor does, without its window: it owns the edited object and its
// history, the software preview and where the object was read from, and
// offers the operations a user performs. The window lends what it shows
// through the three window interfaces and follows the signals.
#include "editor/propertyRules.h"
#include "editor/editorDocument.h"
#include "editor/elementLayout.h"
#include "editor/liveFollow.h"
#include "editor/objectIO.h"
#include "editor/panelElements.h"
#include "editor/previewSettings.h"
#include "editor/snapping.h"
#include "model/objectKind.h"
#include "preview/softwarePreview.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace velkora
{

class Dialogs;

class EditorController : public QObject
{
    Q_OBJECT
  public:
    EditorController(EditWindow &edit, ReaderWindow &reader, ElementWindow &elements,
                     QObject *parent = nullptr);

    ObjectKind Kind = ObjectKind::Text;
    EditorDocument Document;
    // The software preview of a Text or Panel editor.
    SoftwarePreview Preview;
    // The chooser's text of the object last read, and the text of its
    // definition as last seen (read, or declined to read again).
    std::string ReadEntry;
    std::string SeenDefinition;

    EditorState &State() { return Document.State; }

    // Whether the preview is switched on and a View's preview fogged; how the
    // preview shows hidden objects and on which background.
    bool PreviewOn = false;
    bool Fog = false;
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

    // The software preview made `area` large on the colour `face`.
    void SizePreview(QSize area, QRgb face);
    // The Text's font, read anew for the preview.
    void LoadFont();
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

    // A new object of the kind, with a fresh preview and history.
    void NewObject();
    // Reads the object `entry` of the kind; true when the host had it. A
    // reading again (`reload`) keeps ReadEntry as it is.
    bool Pick(TGSTCommon &channel, const std::string &entry, bool initialising, bool reload);
    // Entry `index` left with `newValue` over `old`: the rules as one step.
    void LeaveEntry(int index, std::string &newValue, const std::string &old, bool &leave,
                    bool initialising);
    // The "..." button of entry `index`.
    void ComplexEdit(int index, std::string &newValue, bool initialising);
    // The add button `tag` and the delete button, as undoable steps.
    void AddElement(int tag, Dialogs &dialogs);
    void DeleteElement(Dialogs &dialogs);
    // A drag moves element `index` in many small moves; those of one drag
    // (the same number from BeginDrag) are one step, written as you edit
    // once EndDrag tells it is over.
    int BeginDrag() { return mouseDrag_ = Document.BeginDrag(); }
    void MoveElement(int drag, int index, int x, int y);
    // The window has committed the pending edit first.
    void Undo();
    void Redo();
    // The object's text for the script, over its definition when it was read;
    // the window has committed the pending edit.
    std::string FormatObject();

    // Several elements at once. The selection is apart from the element the
    // value list shows, and from the history: an index no element has any
    // more is dropped when it is read.
    std::vector<int> SelectedElements() const;
    void SelectElements(std::vector<int> indices);
    void ToggleElement(int index);
    void SelectAllElements();
    // The rubber band, in panel pixels; `add` keeps what was selected.
    void SelectElementsInRect(const QRect &band, bool add);
    // Moves the selection by dx, dy; the moves of one drag are one step, as
    // is each arrow key given a drag of its own.
    void MoveSelected(int drag, int dx, int dy);
    // Where moving the selection by dx, dy would snap to, and its guides.
    SnapResult SnapSelected(int dx, int dy, const SnapSettings &settings) const;
    void AlignSelected(Alignment alignment);
    void DistributeSelected(bool horizontally);
    // The fields the selection shares, and entering one for all of them
    // through each element's rules, as one step.
    std::vector<SharedField> SharedValues() const;
    void SetSharedValue(const std::string &name, const std::string &value);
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

  signals:
    // The rules have run on entry `index`.
    void PropertyChanged(int index);
    void SelectionChanged();
    void LiveNoteChanged();

  private:
    EditContext Context(bool initialising);
    void SetLiveNote(const std::string &note);
    void AfterChange();
    // What the script itself brought, and what the editor is writing: no
    // write follows the one, and no read the other.
    bool following_ = false;
    bool writing_ = false;
    bool picking_ = false;
    bool undoing_ = false;
    int mouseDrag_ = 0;
    bool holding_ = false;
    bool heldWrite_ = false;

    EditWindow &edit_;
    ReaderWindow &reader_;
    ElementWindow &elements_;
    std::vector<int> selected_;
    // Appends `added` to the elements and the element selector.
    void AppendElements(std::vector<TPanelSubElement> added);
    // Removes `indices` from the elements and the selector; the panel shown.
    void RemoveElements(std::vector<int> indices);
    // The x and y entries of the element shown, when it is one of `indices`.
    void ShowPlaceOfShown(const std::vector<int> &indices);
};

} // namespace velkora
