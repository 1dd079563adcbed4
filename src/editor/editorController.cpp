/*
 * Drives one object's editor between a document with its history, the value list, the element
 * selector, the preview and the host's script. User actions arrive as method calls, change the
 * state inside a Document call and go out as signals. Reading runs from Choose to Pick; writing
 * runs through Write or, as the user edits, from AfterChange to WriteAsEdited. The flags picking_,
 * following_, writing_ and undoing_ keep AfterChange from writing while one of those operations is
 * under way. Selector item 0 is the panel and item n stands for element n - 1, so selector and
 * element list must change together.
 */
#include "editor/editorController.h"

#include "editor/elementClipboard.h"
#include "editor/editorKind.h"
#include "editor/propertySets.h"
#include "editor/sharedEntries.h"
#include "platform/dialogs.h"
#include "platform/eventGuard.h"
#include "platform/hostChannel.h"
#include "platform/codePage.h"
#include "platform/numberFormat.h"
#include "platform/pluginState.h"
#include "platform/textCase.h"
#include "platform/vocabulary.h"
#include "preview/hitRectangles.h"
#include "preview/viewFrameRender.h"
#include "script/objectLookup.h"
#include "script/objectWriter.h"
#include "script/roundTrip.h"

#include "editor/liveWrite.h"
#include "model/causes.h"
#include "platform/codePage.h"
#include "platform/vocabulary.h"
#include "script/roundTrip.h"

#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QPalette>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>

namespace velkora
{

// Puts the panel's item into the selector at once, so that item 0 exists before an object is read.
// Qt calls direct slots in the order they were connected, so on Changed the script write comes
// before the renewal of the shared entries.
EditorController::EditorController(QObject *parent) : QObject(parent)
{
    const QPalette palette = QGuiApplication::palette();
    Face = palette.color(QPalette::Button).rgb();
    TextColour = palette.color(QPalette::WindowText).rgb();
    selector_.push_back({"Panel NoNamePanel", 0, 0});
    connect(&Document, &EditorDocument::Changed, this, &EditorController::UnwrittenChanged);
    connect(&Document.History(), &QUndoStack::cleanChanged, this,
            &EditorController::UnwrittenChanged);
    connect(&Document, &EditorDocument::Restored, this,
            [this](const StateParts &changed) { Guarded([&] { Restored(changed); }); });
    connect(&Document, &EditorDocument::Changed, this, [this] { AfterChange(); });
    connect(&Document, &EditorDocument::Changed, this, [this] { RenewSharedEntries(); });
}

EditContext EditorController::Context(bool initialising)
{
    return {State().Model, State().Values, Kind, State().ShownElement,
            initialising,  ChannelIfAny(), *this};
}

// Clears the origin inside the reset, so that a later write passes on no earlier definition, and
// marks the result written, so that an untouched new object raises no question about unwritten
// edits.
void EditorController::NewObject()
{
    State().Model.Kind = Kind;
    Preview = SoftwarePreview();
    State().ShownElement = ShowPanel;
    Document.Reset([this] {
        KindOf(Kind).SetUpNew(State(), [this] { PanelShown(); });
        State().Origin.reset();
    });
    Document.MarkWritten();
}

std::vector<std::string> EditorController::ObjectNames() const
{
    if (TGSTCommon *channel = ChannelIfAny())
        return velkora::ObjectNames(*channel, Traits(Kind).word);
    return {"NULL"};
}

std::vector<std::string> EditorController::RefreshLists()
{
    std::vector<std::string> names = RefreshObjectLists(Channel(), Kind, State().Values);
    if (KindOf(Kind).RedrawsOnRefresh() && previewOn_)
        Redraw();
    return names;
}

// A reading runs no edit rules, so it is the same while the window initialises.
bool EditorController::Pick(TGSTCommon &channel, const std::string &entry, bool, bool reload)
{
    // The indices would name the elements of another object.
    if (!reload)
        SelectElements({});
    bool read = false;
    // Keeps AfterChange from writing the object just read straight back into the script.
    const QScopedValueRollback quiet(picking_, true);
    Document.Reset([&] {
        if (std::optional<DefinitionOrigin> origin =
                ReadObject(channel, State().Model, State().Values, Kind, entry, *this)) {
            if (!reload)
                ReadEntry = entry;
            // The text is copied out before the next line moves from origin.
            SeenDefinition = origin->source.text;
            State().Origin = std::make_shared<const DefinitionOrigin>(std::move(*origin));
            read = true;
        }
    });
    if (read) {
        // Looked up under ReadEntry, which by now is the new name, or still the old one on a
        // reload. Without a record the file is empty and the line none.
        const std::optional<TGSTElement> record = FindDefinitionRecord(channel, Kind, ReadEntry);
        SeenFile = record ? record->FileName : std::string();
        SeenLine = record ? std::optional<int>(record->Line) : std::nullopt;
        SetLiveNote({});
    }
    return read;
}

// Returns false only when unwritten edits were not settled. An entry that cannot be read still
// returns true, and the causes collected on the way are left for Description to show.
bool EditorController::Choose(const std::string &entry, bool typing)
{
    TGSTCommon *channel = ChannelIfAny();
    // Without a host no object is found.
    if (!channel) {
        emit SelectableChanged(true);
        return true;
    }
    if (!SettleUnwritten(typing))
        return false;
    discarded_ = false;
    WaitCursor wait;
    note_.clear();
    ReadCauses.Clear();
    FontCauses.Clear();
    std::optional<CollectCauses> collect(std::in_place, ReadCauses);
    const bool read = Pick(*channel, entry, false, false);
    collect.reset();
    emit NoteChanged();
    if (read)
        Document.MarkWritten();
    emit UnwrittenChanged();
    return true;
}

// Does nothing when the definition cannot be read, lies in another file or still has the text last
// seen. WriteAsEdited stores the text it wrote as that last seen text, so a notice of the editor's
// own write ends here too.
void EditorController::ScriptChangedOnDisk(const std::string &file)
{
    TGSTCommon *channel = ChannelIfAny();
    if (!channel || ReadEntry.empty())
        return;
    const std::optional<ParsedDefinition> now = ReadDefinition(*channel, Kind, ReadEntry);
    if (!now || now->fileName != file || now->source.text == SeenDefinition)
        return;
    // Asked once for each change: answered No, the editor keeps its object.
    SeenDefinition = now->source.text;
    if (!dialogs().AskYesNo(Title, LangFormat(texts::EditorReloadChanged, {ReadEntry, file})))
        return;
    WaitCursor wait;
    const std::string entry = ReadEntry;
    if (Pick(*channel, entry, false, true))
        Document.MarkWritten();
}

// Sends an edit of the shared list to all selected elements; otherwise runs the entry's rules
// inside a document operation. The qualified call reaches the free function, as the plain name
// would find this method again.
void EditorController::LeaveEntry(int index, std::string &newValue, const std::string &old,
                                  bool &leave, bool initialising)
{
    if (showsShared_) {
        LeaveSharedEntry(index, newValue, old);
        return;
    }
    const EditContext context = Context(initialising);
    Document.LeaveEntry(index, old, [&] {
        velkora::LeaveEntry(context, index, newValue, old, leave);
        // The list stores what the rules leave once this returns; the step
        // must hold it already.
        TKivValues &values = State().Values;
        if (index >= 0 && index < values.Count())
            values.Entry(index).ValueText = CutToLimit(newValue, TkivValue::MaxTextLength);
    });
    // An entry's edit can rename or move an element.
    if (KindOf(Kind).HasElements())
        RenewCaptions();
    emit PropertyChanged(index);
}

void EditorController::ComplexEdit(int index, std::string &newValue, bool initialising)
{
    // An index into the shared list would name a different row of the state's own entries.
    if (showsShared_)
        return;
    const EditContext context = Context(initialising);
    Document.ComplexEdit(index, [&] { ComplexEditEntry(context, index, newValue); });
}

// Builds the note from the entry's name, the text typed and the value now held, so the entry must
// already hold its final value. An index out of range or ValueNote::None leaves the note empty,
// and NoteChanged is sent in either case.
void EditorController::SetValueNote(int index, ValueNote note, const std::string &typed)
{
    note_.clear();
    const TKivValues &values = showsShared_ ? shared_ : State().Values;
    if (index >= 0 && index < values.Count()) {
        const TkivValue &entry = values.Entry(index);
        const std::string &name = entry.ValueName;
        switch (note) {
        case ValueNote::None:
            break;
        case ValueNote::NoInteger:
            note_ = LangFormat(texts::EditorNoteNoInteger, {name, typed, entry.ValueText});
            break;
        case ValueNote::NoReal:
            note_ = LangFormat(texts::EditorNoteNoReal, {name, typed, entry.ValueText});
            break;
        case ValueNote::Rounded:
            note_ = LangFormat(texts::EditorNoteRounded, {name, typed, entry.ValueText});
            break;
        case ValueNote::NoTruthValue:
            note_ = LangFormat(texts::EditorNoteNoTruthValue, {name, typed, entry.ValueText});
            break;
        case ValueNote::KeyNotInteger:
            note_ = LangFormat(texts::EditorNoteKeyNotInteger, {name});
            break;
        case ValueNote::KeyNotReal:
            note_ =
                LangFormat(texts::EditorNoteKeyNotReal, {name, std::string(1, DecimalSeparator())});
            break;
        }
    }
    emit NoteChanged();
}

// Builds the text from the bottom up, each step putting its part in front: the causes come first,
// then the live note, the note and last the property's description, with a blank line between
// those that are not empty.
std::string EditorController::Description(int selected) const
{
    const TKivValues &values = showsShared_ ? shared_ : State().Values;
    std::string text = selected >= 0 && selected < values.Count()
                           ? PropertyDescription(Kind, values.Entry(selected).ValueName)
                           : std::string();
    if (!note_.empty())
        text = text.empty() ? note_ : note_ + "\n\n" + text;
    if (!LiveNote.empty())
        text = text.empty() ? LiveNote : LiveNote + "\n\n" + text;
    std::string causes;
    for (const std::string &c : ObjectCauses())
        causes += (causes.empty() ? "" : "\n") + c;
    if (!causes.empty())
        text = text.empty() ? causes : causes + "\n\n" + text;
    return text;
}

void EditorController::Note(const std::string &text)
{
    note_ = note_.empty() ? text : note_ + "\n" + text;
    emit NoteChanged();
}

// --- elements ---------------------------------------------------------------

void EditorController::SelectElement(int item)
{
    // The pending edit belongs to what the entries have been showing. A
    // pending panel name puts the selector back on the panel; the pick stands.
    emit CommitRequested();
    selected_ = item;
    emit SelectionChanged(item);
    Document.ShowTarget([&] {
        if (item == 0)
            ShowTarget(ShowPanel);
        else if (item >= 1)
            ShowTarget(item - 1);
    });
}

void EditorController::ShowTarget(int target)
{
    EditorState &state = State();
    if (target == ShowPanel) {
        ShowProperties(state.Model, state.Values, ShowPanel, [this] { PanelShown(); });
        return;
    }
    if (target < 0 || std::size_t(target) >= state.Model.Elements.size())
        return;
    // An element of unknown type is not shown, and the entries stay.
    if (state.Model.Elements[std::size_t(target)].elementType > etDigits)
        return;
    const int from = ShowProperties(state.Model, state.Values, target);
    // ShowProperties fills the state's own entries even while the shared list is on view. The row
    // in from means nothing in that other list, so 0 is sent then.
    emit EntriesShown(showsShared_ ? 0 : from);
    state.ShownElement = target;
    emit PictureChanged();
}

void EditorController::AddElement(int tag, Dialogs &dialogs)
{
    Document.AddElement([&] { velkora::AddElement(State().Model, *this, dialogs, tag); });
}

void EditorController::DeleteElement(Dialogs &dialogs)
{
    Document.DeleteElement(
        [&] { DeleteSelectedElement(State().Model, State().Values, *this, dialogs); });
}

// Picks what lies under the pointer and remembers where it was taken hold of. The commit comes
// first, because it can change the element's position, and the grab offset must be measured from
// the final one: a pointer at 50 and an element at 42 give 8, taken in 64 bits so that the
// difference cannot overflow.
void EditorController::Press(int x, int y, bool left)
{
    if (!KindOf(Kind).HasElements())
        return;
    const EditorModel &model = State().Model;
    const std::optional<QPoint> p = PanelPoint(model.PanelProperties, x, y);
    if (!p)
        return;
    const int hit = PickElement(model.Elements, *p);
    if (selected_ != hit)
        SelectElement(hit);
    else
        // What was typed belongs to the element before it moves.
        emit CommitRequested();
    if (hit >= 1 && std::size_t(hit - 1) < model.Elements.size()) {
        const TPanelSubElement &e = model.Elements[std::size_t(hit - 1)];
        grabX_ = std::int64_t(p->x()) - e.x;
        grabY_ = std::int64_t(p->y()) - e.y;
    }
    if (left)
        drag_ = BeginDrag();
    emit PictureChanged();
}

bool EditorController::OverElement(int x, int y) const
{
    if (!KindOf(Kind).HasElements())
        return false;
    const EditorModel &model = State().Model;
    const std::optional<QPoint> p = PanelPoint(model.PanelProperties, x, y);
    return p && PickElement(model.Elements, *p) >= 1;
}

// Moves the selected element, not the one now under the pointer, so passing over another does not
// switch to it. The offset stored by Press is what keeps the grabbed spot under the pointer.
void EditorController::DragTo(int x, int y)
{
    if (!KindOf(Kind).HasElements())
        return;
    const EditorModel &model = State().Model;
    const std::optional<QPoint> p = PanelPoint(model.PanelProperties, x, y);
    const int item = selected_;
    if (!p || item < 1 || std::size_t(item - 1) >= model.Elements.size())
        return;
    if (drag_ < 0)
        drag_ = BeginDrag();
    MoveElementTo(drag_, item - 1, DraggedPosition(*p, grabX_, grabY_));
}

void EditorController::Release()
{
    drag_ = -1;
    EndDrag();
}

// Tells whether the kind has elements, not whether something moved: with the panel selected it
// still returns true. The step is passed as a negative grab offset, so an element at x 40 with dx
// 1 hands over 40 and -1, which stands for 41.
bool EditorController::Nudge(int dx, int dy)
{
    if (!KindOf(Kind).HasElements())
        return false;
    const int item = selected_;
    if (item < 1 || std::size_t(item - 1) >= State().Model.Elements.size())
        return true;
    emit CommitRequested();
    const TPanelSubElement &e = State().Model.Elements[std::size_t(item - 1)];
    // Each press is a step of its own.
    MoveElementTo(Document.BeginDrag(), item - 1, DraggedPosition(QPoint(e.x, e.y), -dx, -dy));
    return true;
}

// holding_ is set only during this call and only for the drag in mouseDrag_. AfterChange then just
// notes that a write is due, and EndDrag makes it. Moves under another number are not held back.
void EditorController::MoveElement(int drag, int index, int x, int y)
{
    const QScopedValueRollback hold(holding_, drag == mouseDrag_ && mouseDrag_ != 0);
    Document.MoveElement(drag, index, x, y);
}

void EditorController::MoveElementTo(int drag, int index, QPoint at)
{
    MoveElement(drag, index, at.x(), at.y());
    RenewCaptions();
    emit EntriesUpdated();
    // A compose tells where the picture changed; without one (no preview)
    // the outline still moves.
    if (KindOf(Kind).DrawsPicture() && !Preview.ObjectImage.empty())
        Redraw();
    else
        PaintPreview();
}

std::optional<QRect> EditorController::SelectedElementOutline() const
{
    return ElementOutline(State().ShownElement);
}

// Gives the element's hit rectangle in paint box coordinates. PanelPoint of (0, 0) is the panel
// point under the box's corner, so subtracting it leads from panel to box: an origin of -20 puts
// an element at x 5 on 25. The result is none without such an element, such a point or an area.
std::optional<QRect> EditorController::ElementOutline(int index) const
{
    const EditorState &state = State();
    if (!KindOf(Kind).HasElements() || index < 0 ||
        std::size_t(index) >= state.Model.Elements.size())
        return std::nullopt;
    const std::optional<QPoint> origin = PanelPoint(state.Model.PanelProperties, 0, 0);
    if (!origin)
        return std::nullopt;
    const HitRect r = ElementHitRect(state.Model.Elements[std::size_t(index)]);
    // What lies far outside the paint box is not drawn; the rest is cut to
    // what QRect holds. The rectangle's inside is what picking hits.
    const std::int64_t limit = 1 << 24;
    const auto cut = [limit](std::int64_t v) { return int(std::clamp(v, -limit, limit)); };
    const std::int64_t left = r.x - origin->x(), top = r.y - origin->y();
    if (r.w <= 0 || r.h <= 0)
        return std::nullopt;
    // QRect counts both corner points as inside, so a hit width of 10 from left 25 gives the
    // corners 25 and 35 and a QRect 11 wide.
    return QRect(QPoint(cut(left), cut(top)), QPoint(cut(left + r.w), cut(top + r.h)));
}

// Works out the captions from the whole element list, not just the one that changed. While the
// selector is being filled it does nothing, as SelectorFillEnds calls it once at the end. Items
// and elements are added and removed one after the other and can differ in number for a moment, so
// the shorter list bounds the loop.
void EditorController::RenewCaptions()
{
    if (filling_)
        return;
    const std::vector<TPanelSubElement> &elements = State().Model.Elements;
    // The panel's item is not counted; the test for empty keeps size() - 1 from wrapping round.
    const std::size_t n = std::min(selector_.empty() ? 0 : selector_.size() - 1, elements.size());
    const std::vector<std::string> captions = ElementCaptions(elements);
    for (std::size_t k = 1; k <= n; ++k)
        selector_[k].caption = captions[k - 1];
    emit ElementsChanged();
}

// Only the panel's caption is taken from the caller; an element's is worked out anew whatever is
// passed.
void EditorController::SetSelectorCaption(int item, const std::string &caption)
{
    if (item == 0 && !selector_.empty())
        selector_[0].caption = caption;
    RenewCaptions();
}

void EditorController::SelectorToFirst()
{
    // Pending window messages are not run here: a click handled in the middle
    // of rebuilding the entries could act on half-built entries.
    if (!selector_.empty() && selected_ != 0) {
        selected_ = 0;
        emit SelectionChanged(0);
    }
}

// Leaves -1 as the selection, which AddSelectorItem turns into 0 with the first item added.
void EditorController::ClearSelector()
{
    selector_.clear();
    selected_ = -1;
    if (!filling_)
        emit ElementsChanged();
}

void EditorController::AddSelectorItem(const std::string &caption, int image)
{
    // Every item after the panel's stands for an element.
    selector_.push_back({caption, image, selector_.empty() ? 0 : 1});
    if (selected_ < 0)
        selected_ = 0;
    RenewCaptions();
}

void EditorController::SelectorFillEnds()
{
    filling_ = false;
    RenewCaptions();
}

// A selection past the end moves to the new last item: with three items and item 2 selected,
// removing one leaves item 1 selected. Removing the only item leaves -1.
void EditorController::RemoveSelectorItem(int item)
{
    if (item < 0 || std::size_t(item) >= selector_.size())
        return;
    selector_.erase(selector_.begin() + item);
    if (selected_ >= int(selector_.size()))
        selected_ = int(selector_.size()) - 1;
    RenewCaptions();
}

void EditorController::SelectAndShow(int item)
{
    SelectElement(item);
}

void EditorController::CommitPendingEdit()
{
    emit CommitRequested();
}

// Passed as a callback to the code that puts the panel's entries in place, so that ShownElement,
// selector and outline agree with them. It uses SelectorToFirst, since SelectElement would commit
// and fill the entries again.
void EditorController::PanelShown()
{
    State().ShownElement = ShowPanel;
    SelectorToFirst();
    // The outline follows what is shown, however it came to be shown.
    emit PictureChanged();
    emit EntriesShown(0);
}

void EditorController::EntriesChanged()
{
    emit EntriesUpdated();
}

void EditorController::SetSelectButtonEnabled(bool enabled)
{
    emit SelectableChanged(enabled);
}

void EditorController::PaintPreview()
{
    emit PictureChanged();
}

std::string EditorController::Caption() const
{
    return Title;
}

// Rebuilds the selector from the state that undo or redo brought back, then selects the item of
// the element shown: element 2 is item 3, and an item past the end becomes the panel's. selected_
// is set directly, as SelectElement would ask for a commit into the restored state and fill the
// entries anew.
void EditorController::Restored(const StateParts &changed)
{
    const EditorState &state = State();
    if (KindOf(Kind).HasElements() && (changed.elements || changed.record || changed.shown)) {
        SelectorFillBegins();
        ClearSelector();
        AddSelectorItem(KindOf(Kind).SelectorItem(state.Model.PanelProperties.name), 0);
        for (const TPanelSubElement &element : state.Model.Elements)
            AddSelectorItem(element.name, SelectorImageOf(element));
        SelectorFillEnds();
        const int item = state.ShownElement == ShowPanel ? 0 : state.ShownElement + 1;
        selected_ = item < int(selector_.size()) ? item : 0;
        emit SelectionChanged(selected_);
    }
    if (changed.entries)
        emit EntriesReset();
    if (changed.Drawn())
        Redraw();
    else if (changed.shown)
        PaintPreview();
}

// --- history and script -------------------------------------------------------

void EditorController::Undo()
{
    {
        // The history moves its index only after the step is undone.
        const QScopedValueRollback quiet(undoing_, true);
        Document.History().undo();
    }
    // Called by hand because undoing_ held back the calls made during the step; by now the
    // history's index has moved and the script can follow.
    AfterChange();
}

void EditorController::Redo()
{
    {
        const QScopedValueRollback quiet(undoing_, true);
        Document.History().redo();
    }
    AfterChange();
}

// Works on the live state, so the writer may switch it to the panel's entries and tells so through
// PanelShown; WriteAsEdited uses copies instead.
std::string EditorController::FormatObject()
{
    return WriteObject(
        State().Model, State().Values, Kind, [this] { PanelShown(); }, State().Origin.get());
}

// Replaces whatever is selected in the script, so the object's place must be selected beforehand.
// A refused definition is reported in a message, and nothing is then marked written.
bool EditorController::Write()
{
    std::string text;
    try {
        emit CommitRequested();
        text = FormatObject();
    } catch (const DefinitionRefused &refused) {
        dialogs().Message(Title, refused.what());
        return false;
    }
    const DefinitionOrigin *origin = State().Origin.get();
    ReplaceSelectionInScript(Channel(), text, origin ? origin->source.text : std::string());
    Document.MarkWritten();
    discarded_ = false;
    emit UnwrittenChanged();
    return true;
}

bool EditorController::SelectInScript()
{
    return SelectObjectInScript(Channel(), dialogs(), Title, Kind,
                                WantedObjectName(State().Model, Kind));
}

// Text still being typed counts as an edit. A discard hides both kinds until Choose or Write
// clears discarded_.
bool EditorController::HasUnwrittenEdits(bool typing) const
{
    return !discarded_ && (typing || !Document.Written());
}

std::string EditorController::UnwrittenDescription() const
{
    return Title + ": " + WantedObjectName(State().Model, Kind);
}

// True means the caller may go on: nothing was unwritten, it has been written, or the user gave it
// up. The case numbers are positions in answers, and any other result counts as Cancel.
bool EditorController::SettleUnwritten(bool typing)
{
    if (!HasUnwrittenEdits(typing))
        return true;
    const std::vector<std::string> answers{LangString(texts::EditorUnwrittenWrite),
                                           LangString(texts::EditorUnwrittenDiscard),
                                           LangString(texts::DialogsCancel)};
    const std::string name = "\"" + WantedObjectName(State().Model, Kind) + "\"";
    switch (dialogs().AskChoice(Title, LangFormat(texts::EditorUnwritten, {name}), answers,
                                LangString(texts::EditorUnwrittenDetail))) {
    case 0:
        return WriteIntoScript();
    case 1:
        return true;
    default:
        return false;
    }
}

// Selecting comes before writing, because Write replaces the current selection; if the object
// cannot be selected, nothing is written.
bool EditorController::WriteIntoScript()
{
    emit CommitRequested();
    if (!SelectInScript())
        return false;
    return Write();
}

void EditorController::DiscardUnwritten()
{
    discarded_ = true;
    emit UnwrittenChanged();
}

// --- preview ------------------------------------------------------------------

void EditorController::SetPreviewOn(bool on)
{
    previewOn_ = on;
    if (on)
        KindOf(Kind).SwitchedOn(*this);
}

// Renders the object's image and then composes the picture around it; Compose alone is enough
// while that image still holds. A stage that did not run returns no time, and no timing is sent
// for it.
void EditorController::Redraw()
{
    if (const std::optional<int> ms = RenderObjectImage())
        emit TimingChanged(Timing::Drawing, *ms);
    Compose();
}

void EditorController::Compose()
{
    if (!KindOf(Kind).DrawsPicture() || Preview.ObjectImage.empty())
        return;
    if (const std::optional<int> ms = ComposePreview(Face, TextColour))
        emit TimingChanged(Timing::Composing, *ms);
    // Lets a slot on PictureChanged tell a fresh composition from a mere request to repaint; the
    // flag falls back when the scope ends.
    const QScopedValueRollback composed(pictureFromCompose_, true);
    emit PictureChanged();
}

void EditorController::LoadPreviewOptions()
{
    PreviewChoice = ReadPreviewOptions(Kind);
    LoadBackdropBmap(ChannelIfAny(), PreviewChoice, BackdropCauses);
}

// Does not redraw; the choice reaches the picture when ComposePreview next copies it into Preview.
void EditorController::SetPreviewOptions(const PreviewOptions &options)
{
    PreviewChoice = options;
    LoadBackdropBmap(ChannelIfAny(), PreviewChoice, BackdropCauses);
    WritePreviewOptions(Kind, options);
}

bool EditorController::StartsHidden() const
{
    return KindOf(Kind).StartsHidden(Document.State);
}

// Joins the causes gathered while reading and while loading the font and the backdrop with those
// found afresh in the current entries, so the latter go once the entry is mended.
std::vector<std::string> EditorController::ObjectCauses() const
{
    std::vector<std::string> causes =
        ShownCauses(StartsHidden(), {&ReadCauses, &FontCauses, &BackdropCauses});
    for (std::string &c : UnresolvedNumberCauses(Document.State.Values))
        causes.push_back(std::move(c));
    return causes;
}

void EditorController::SizePreview(QSize area)
{
    KindOf(Kind).SizePreview(Preview, State(), area, Face);
}

void EditorController::LoadFont()
{
    if (TGSTCommon *channel = ChannelIfAny())
        LoadPreviewFont(*channel, State().Model.TextProperties.font, State().Model.TextFont,
                        FontCauses);
}

std::optional<int> EditorController::RenderObjectImage()
{
    const EditorKind &kind = KindOf(Kind);
    if (!kind.DrawsPicture() || Preview.ObjectImage.empty())
        return std::nullopt;
    BusyScope busy(ChannelIfAny());
    return kind.Render(Preview, State());
}

std::optional<int> EditorController::ComposePreview(QRgb face, QRgb text)
{
    const EditorKind &kind = KindOf(Kind);
    if (!kind.DrawsPicture() || Preview.ObjectImage.empty())
        return std::nullopt;
    BusyScope busy(ChannelIfAny());
    Preview.Options = PreviewChoice;
    return kind.Compose(Preview, State(), face, text);
}

EditorController::Picture EditorController::RenderPicture(QSize area, int tick)
{
    previewOn_ = true;
    return KindOf(Kind).RenderPicture(*this, area, tick);
}

// Equal text sends no signal, so repeated checks with the same outcome do not stir the window.
// NoteChanged follows as well, because Description contains the live note.
void EditorController::SetLiveNote(const std::string &note)
{
    if (note == LiveNote)
        return;
    LiveNote = note;
    emit LiveNoteChanged();
    emit NoteChanged();
}

// Takes over an edit made in the script text and returns true only when the object was read again.
// While writing_ is set the edit is the editor's own and is ignored, or each write would come back
// as a change to follow. With the other results the editor keeps its object and at most changes
// the live note.
bool EditorController::FollowScriptEdit(const ScriptEdit &edit)
{
    TGSTCommon *channel = ChannelIfAny();
    if (!channel || ReadEntry.empty() || writing_)
        return false;
    FollowCheck check =
        CheckScriptEdit(*channel, Kind, ReadEntry, {SeenFile, SeenDefinition, SeenLine}, edit);
    // Taken over before the result is looked at, so that the next check starts from the current
    // line even if this edit did not touch the definition.
    SeenLine = check.start;
    switch (check.result) {
    case FollowResult::NotTouched:
        return false;
    case FollowResult::Unchanged:
        // The definition is as the editor knows it, so a note left by an earlier check no longer
        // applies.
        SetLiveNote({});
        return false;
    case FollowResult::DoesNotParse:
        SetLiveNote(LangFormat(texts::EditorLiveNoParse, {std::to_string(check.line)}));
        return false;
    case FollowResult::Gone:
        SetLiveNote(LangFormat(texts::EditorLiveGone, {ReadEntry, SeenFile}));
        return false;
    case FollowResult::Moved:
        SetLiveNote(LangFormat(texts::EditorLiveMoved, {ReadEntry, check.file}));
        return false;
    case FollowResult::Changed:
        break;
    }
    const ParsedDefinition &parsed = *check.parsed;
    // Stops AfterChange from writing back what was just read from the script.
    const QScopedValueRollback quiet(following_, true);
    BusyScope busy(channel);
    ReadCauses.Clear();
    {
        CollectCauses collect(ReadCauses);
        Document.ReadAgain(ToQString(LangString(texts::EditorStepFollowScript)), [&] {
            ApplyReadDefinition(*channel, State().Model, State().Values, parsed, *this);
            State().Origin =
                std::make_shared<const DefinitionOrigin>(MakeOrigin(parsed, State().Model));
        });
    }
    SeenDefinition = parsed.source.text;
    // The editor shows what the script holds.
    Document.MarkWritten();
    SetLiveNote({});
    return true;
}

// Puts the current state into the definition the object was read from, with neither selection nor
// dialog: what prevents the write becomes the live note. It needs a host, the name the object was
// read by and its origin, so an object fresh from NewObject is left to Write.
bool EditorController::WriteAsEdited()
{
    TGSTCommon *channel = ChannelIfAny();
    if (!channel || ReadEntry.empty() || !State().Origin)
        return false;
    std::string text;
    try {
        // On copies: a panel is written from its record, and the value list
        // must stay on the element the user is editing.
        EditorModel model = State().Model;
        TKivValues values = State().Values;
        // No callback is given, as what the writer does to the copies does not concern the window.
        text = WriteObject(model, values, Kind, {}, State().Origin.get());
    } catch (const DefinitionRefused &refused) {
        SetLiveNote(refused.what());
        return false;
    }
    const QScopedValueRollback quiet(writing_, true);
    const LiveWrite written =
        WriteIntoDefinition(*channel, Kind, ReadEntry, text, SeenFile, SeenLine);
    switch (written.result) {
    case LiveWriteResult::Written:
    case LiveWriteResult::Unchanged:
        break;
    case LiveWriteResult::Gone:
        SetLiveNote(LangFormat(texts::EditorLiveGone, {ReadEntry, SeenFile}));
        return false;
    case LiveWriteResult::NotActive:
        SetLiveNote(LangFormat(texts::EditorLiveNotActive, {ReadEntry, written.file}));
        return false;
    case LiveWriteResult::DoesNotParse:
        SetLiveNote(LangFormat(texts::EditorLiveNoParse, {std::to_string(written.line)}));
        return false;
    }
    // What was written becomes what is known of the script, so that neither ScriptChangedOnDisk
    // nor the next check takes it for a change from elsewhere.
    SeenDefinition = written.definition;
    SeenFile = written.file;
    SeenLine = written.start;
    // A new name in the editor is the definition's name now.
    const std::string name = WantedObjectName(State().Model, Kind);
    // An empty name is not taken over, since an empty ReadEntry switches off both following and
    // writing.
    if (!name.empty())
        ReadEntry = name;
    Document.MarkWritten();
    SetLiveNote({});
    return true;
}

// Decides whether a change of the document goes to the script. Changes that come from reading,
// following, writing or a history step in progress are passed over, as is everything while
// WriteAsYouEdit is off.
void EditorController::AfterChange()
{
    if (following_ || writing_ || picking_ || undoing_ || !WriteAsYouEdit())
        return;
    // One drag, one step in the script too.
    if (holding_) {
        heldWrite_ = true;
        return;
    }
    // The edit itself has been made and stays; what kept it from the script
    // is told, and the marker shows it unwritten.
    try {
        WriteAsEdited();
    } catch (const std::exception &e) {
        SetLiveNote(e.what());
    }
}

// The flag is cleared before the write, and holding_ is no longer set by then, so thirty moves of
// one drag lead to one write. A drag that held nothing back writes nothing.
void EditorController::EndDrag()
{
    mouseDrag_ = 0;
    if (std::exchange(heldWrite_, false))
        AfterChange();
}

} // namespace velkora

namespace velkora
{

// Drops stored indices that no longer name an element, as the list can grow shorter without
// together_ being touched. The result is sorted and free of duplicates because SelectElements
// stored it so; the binary searches on it depend on that.
std::vector<int> EditorController::SelectedElements() const
{
    std::vector<int> valid;
    const std::size_t count = Document.State.Model.Elements.size();
    for (int i : together_)
        if (i >= 0 && std::size_t(i) < count)
            valid.push_back(i);
    return valid;
}

// Sorting and removing duplicates first makes the comparison below one of sets: {2, 0, 2} equals a
// stored {0, 2} and asks for no commit.
void EditorController::SelectElements(std::vector<int> indices)
{
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    // What was typed belongs to the entries shown before.
    if (indices != together_ && (showsShared_ || indices.size() > 1))
        emit CommitRequested();
    together_ = std::move(indices);
    RenewSharedEntries();
    emit ElementSelectionChanged();
}

// Runs after each document change and each new selection. Below two valid elements the list goes
// back to the state's own entries; from two on the shared list is rebuilt and compared, so a
// change that leaves it equal sends nothing.
void EditorController::RenewSharedEntries()
{
    const std::vector<int> indices = SelectedElements();
    if (!KindOf(Kind).HasElements() || indices.size() < 2) {
        if (std::exchange(showsShared_, false)) {
            shared_ = TKivValues();
            emit EntriesReset();
        }
        return;
    }
    TKivValues entries = SharedEntries(State().Model, indices);
    const bool was = std::exchange(showsShared_, true);
    if (was && entries == shared_)
        return;
    // With the same names in the same order a reset of the entries is enough; otherwise the list
    // is shown anew from row 0.
    bool sameRows = was && entries.Count() == shared_.Count();
    for (int i = 0; sameRows && i < entries.Count(); ++i)
        sameRows = entries.Entry(i).ValueName == shared_.Entry(i).ValueName;
    shared_ = std::move(entries);
    if (sameRows)
        emit EntriesReset();
    else
        emit EntriesShown(0);
}

void EditorController::LeaveSharedEntry(int index, std::string &newValue, const std::string &old)
{
    // Leaving a row untouched must not write its text into each selected element.
    if (index < 0 || index >= shared_.Count() || newValue == old)
        return;
    SetSharedValue(shared_.Entry(index).ValueName, newValue);
    RenewCaptions();
    // The list stores what the rules left, which all of them may not share.
    if (index < shared_.Count())
        newValue = shared_.Entry(index).ValueText;
}

// The new index may go at the end, since SelectElements sorts the list.
void EditorController::ToggleElement(int index)
{
    std::vector<int> indices = SelectedElements();
    const auto at = std::find(indices.begin(), indices.end(), index);
    if (at != indices.end())
        indices.erase(at);
    else
        indices.push_back(index);
    SelectElements(std::move(indices));
}

void EditorController::SelectAllElements()
{
    std::vector<int> all(State().Model.Elements.size());
    std::iota(all.begin(), all.end(), 0);
    SelectElements(std::move(all));
}

// An element both in the band and in the old selection appears twice here, which SelectElements
// evens out.
void EditorController::SelectElementsInRect(const QRect &band, bool add)
{
    std::vector<int> indices = add ? SelectedElements() : std::vector<int>();
    for (int i : ElementsInRect(State().Model.Elements, band))
        indices.push_back(i);
    SelectElements(std::move(indices));
}

void EditorController::MoveSelected(int drag, int dx, int dy)
{
    const std::vector<int> indices = SelectedElements();
    if (indices.empty())
        return;
    const QScopedValueRollback hold(holding_, drag == mouseDrag_ && mouseDrag_ != 0);
    Document.MoveElements(drag, indices, dx, dy);
    RenewCaptions();
    emit EntriesUpdated();
}

// Works out the snap for a move without making it: the common bounds are shifted first, so bounds
// at x 30 with dx 5 are tested at 35. The panel's area comes from the bitmap's size, and the
// moving elements are left out of others, or they would count as snap targets for themselves.
SnapResult EditorController::SnapSelected(int dx, int dy, const SnapSettings &settings) const
{
    const std::vector<TPanelSubElement> &elements = Document.State.Model.Elements;
    const std::vector<int> indices = SelectedElements();
    if (indices.empty())
        return {};
    HitRect moving = BoundsOf(elements, indices);
    moving.x += dx;
    moving.y += dy;
    const TRawBitmap &bitmap = Document.State.Model.PanelBitmap;
    const HitRect panel{0, 0, bitmap.Width(), bitmap.Height()};
    std::vector<HitRect> others;
    for (std::size_t k = 0; k < elements.size(); ++k)
        if (!std::binary_search(indices.begin(), indices.end(), int(k)))
            others.push_back(ElementHitRect(elements[k]));
    return Snap(moving, panel, others, settings);
}

// Copies the new position into the state's entries after a change made directly on the elements,
// as the list would otherwise keep the old x and y. The indices must be sorted for the binary
// search.
void EditorController::ShowPlaceOfShown(const std::vector<int> &indices)
{
    const int shown = State().ShownElement;
    if (!std::binary_search(indices.begin(), indices.end(), shown))
        return;
    const TPanelSubElement &element = State().Model.Elements[std::size_t(shown)];
    TKivValues &values = State().Values;
    if (const int entry = values.IndexOf("x"); entry > 0)
        values.Entry(entry).ValueText = std::to_string(element.x);
    if (const int entry = values.IndexOf("y"); entry > 0)
        values.Entry(entry).ValueText = std::to_string(element.y);
}

void EditorController::AlignSelected(Alignment alignment)
{
    const std::vector<int> indices = SelectedElements();
    Document.Edit(ToQString(LangString(texts::EditorStepAlignElements)), [&] {
        AlignElements(State().Model.Elements, indices, alignment);
        ShowPlaceOfShown(indices);
    });
}

void EditorController::DistributeSelected(bool horizontally)
{
    const std::vector<int> indices = SelectedElements();
    Document.Edit(ToQString(LangString(texts::EditorStepDistributeElements)), [&] {
        DistributeElements(State().Model.Elements, indices, horizontally);
        ShowPlaceOfShown(indices);
    });
}

std::vector<SharedField> EditorController::SharedValues() const
{
    return SharedFields(Document.State.Model.Elements, SelectedElements());
}

// Sets one entry on each selected element by filling a separate list for it and running the same
// rules as for an entry left by hand. Elements without the entry are skipped, and the whole is a
// single document edit.
void EditorController::SetSharedValue(const std::string &name, const std::string &value)
{
    const std::vector<int> indices = SelectedElements();
    // Each element keeps a name of its own.
    if (indices.empty() || !KindOf(Kind).HasElements() || AsciiLowerCopy(name) == "name")
        return;
    const QString step = ToQString(LangFormat(texts::EditorStepChangeElements, {name}));
    Document.Edit(step, [&] {
        EditorModel &model = State().Model;
        // Each element's entries are filled apart from the list shown, which
        // keeps the defaults and flags group of what it shows.
        const auto defaults = model.Defaults;
        const int flagsIndex = model.FlagsIndex;
        for (int index : indices) {
            TKivValues entries;
            ShowProperties(model, entries, index);
            const int entry = entries.IndexOf(name);
            if (entry <= 0)
                continue;
            const std::string old = entries.Entry(entry).ValueText;
            std::string typed = value;
            entries.Entry(entry).ValueText = typed;
            const EditContext context{model, entries, Kind, index, false, ChannelIfAny(), *this};
            velkora::LeaveEntry(context, entry, typed, old, true);
        }
        // Put back because the ShowProperties calls above may have replaced them with those of the
        // elements they filled.
        model.Defaults = defaults;
        model.FlagsIndex = flagsIndex;
        const int shown = State().ShownElement;
        if (std::binary_search(indices.begin(), indices.end(), shown))
            if (const int entry = State().Values.IndexOf(name); entry > 0) {
                // The rules may have changed the value, so the shown entry takes what the element
                // now yields, not the text passed in. This filling can disturb the defaults and
                // flags once more, hence the second restoring.
                TKivValues entries;
                ShowProperties(model, entries, shown);
                model.Defaults = defaults;
                model.FlagsIndex = flagsIndex;
                if (const int own = entries.IndexOf(name); own > 0)
                    State().Values.Entry(entry).ValueText = entries.Entry(own).ValueText;
            }
    });
}

// Names are made unique before anything is appended, while the two lists are still apart. With
// three elements present, two added ones get the indices 3 and 4 and the selector items 4 and 5.
void EditorController::AppendElements(std::vector<TPanelSubElement> added)
{
    std::vector<TPanelSubElement> &elements = State().Model.Elements;
    MakeNamesUnique(elements, added);
    std::vector<int> indices;
    for (TPanelSubElement &e : added) {
        indices.push_back(int(elements.size()));
        elements.push_back(std::move(e));
        AddSelectorItem(ElementCaption(elements, elements.size() - 1),
                                  SelectorImageOf(elements.back()));
    }
    // One new element is the one shown, as an added one is, so that the keys
    // and the value list reach it and not the one it was copied from.
    if (indices.size() == 1)
        SelectAndShow(indices[0] + 1);
    SelectElements(std::move(indices));
}

// Erases from the highest index down: with 1 and 3 chosen, taking 1 first would move the other to
// 2. Each index must be valid and occur once, and each selector item goes together with its
// element.
void EditorController::RemoveElements(std::vector<int> indices)
{
    CommitPendingEdit();
    std::sort(indices.rbegin(), indices.rend());
    std::vector<TPanelSubElement> &elements = State().Model.Elements;
    for (int i : indices) {
        elements.erase(elements.begin() + i);
        RemoveSelectorItem(i + 1);
    }
    // No later edit may reach an element that moved into a deleted one's place.
    State().ShownElement = ShowPanel;
    ShowProperties(State().Model, State().Values, ShowPanel, [this] { PanelShown(); });
    SelectElements({});
}

// Returns true only if elements were removed. The question is built while they still exist, as it
// names a single one.
bool EditorController::DeleteSelected(Dialogs &dialogs)
{
    const std::vector<int> indices = SelectedElements();
    if (indices.empty())
        return false;
    const std::vector<TPanelSubElement> &elements = State().Model.Elements;
    const std::string question =
        indices.size() == 1
            ? LangString(texts::PaneleditorDelete1) + elements[std::size_t(indices[0])].name +
                  LangString(texts::PaneleditorDelete2)
            : LangFormat(texts::EditorDeleteSeveral, {std::to_string(indices.size())});
    if (!dialogs.AskYesNo(Caption(), question))
        return false;
    Document.Edit(ToQString(LangString(texts::EditorStepDeleteElements)),
                  [&] { RemoveElements(indices); });
    return true;
}

std::string EditorController::CopySelected() const
{
    return ElementsText(Document.State.Model.Elements, SelectedElements());
}

// The text must be taken before the elements go; with nothing selected no edit is made.
std::string EditorController::CutSelected()
{
    const std::vector<int> indices = SelectedElements();
    std::string text = CopySelected();
    if (!indices.empty())
        Document.Edit(ToQString(LangString(texts::EditorStepCutElements)),
                      [&] { RemoveElements(indices); });
    return text;
}

// Parses before the edit starts, so refused text leaves the document untouched. The reason is
// stored only if the caller passed a place for it, and a kind without elements returns false
// without a reason.
bool EditorController::PasteElements(const std::string &text, std::string *refusal)
{
    if (!KindOf(Kind).HasElements())
        return false;
    PastedElements pasted = ParseElementsText(ChannelIfAny(), text);
    if (!pasted.refusal.empty()) {
        if (refusal)
            *refusal = pasted.refusal;
        return false;
    }
    Document.Edit(ToQString(LangString(texts::EditorStepPasteElements)),
                  [&] { AppendElements(std::move(pasted.elements)); });
    return true;
}

// The copies are taken and shifted before the edit begins; the indices in all number the copies,
// so the originals stay where they are.
void EditorController::DuplicateSelected()
{
    const std::vector<int> indices = SelectedElements();
    if (indices.empty())
        return;
    std::vector<TPanelSubElement> copies;
    for (int i : indices)
        copies.push_back(State().Model.Elements[std::size_t(i)]);
    // A copy must not keep the sourceStatement of its original, or two elements would carry the
    // same one.
    for (TPanelSubElement &e : copies)
        e.sourceStatement = -1;
    std::vector<int> all(copies.size());
    std::iota(all.begin(), all.end(), 0);
    MoveElements(copies, all, 8, 8);
    Document.Edit(ToQString(LangString(texts::EditorStepDuplicateElements)),
                  [&] { AppendElements(std::move(copies)); });
}

} // namespace velkora
