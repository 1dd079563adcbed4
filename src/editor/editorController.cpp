#include "editor/editorController.h"

#include "editor/editorKind.h"
#include "editor/propertySets.h"
#include "platform/dialogs.h"
#include "platform/eventGuard.h"
#include "platform/hostChannel.h"
#include "platform/numberFormat.h"
#include "platform/pluginState.h"
#include "platform/vocabulary.h"
#include "preview/hitRectangles.h"
#include "script/objectLookup.h"
#include "script/objectWriter.h"
#include "script/roundTrip.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace velkora
{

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
}

EditContext EditorController::Context(bool initialising)
{
    return {State().Model, State().Values, Kind, State().ShownElement,
            initialising,  ChannelIfAny(), *this};
}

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

bool EditorController::Pick(TGSTCommon &channel, const std::string &entry, bool initialising,
                            bool reload)
{
    bool read = false;
    Document.Reset([&] {
        if (std::optional<DefinitionOrigin> origin =
                ReadObject(channel, State().Model, State().Values, Kind, entry, *this,
                           [&](int index, std::string &value, const std::string &old) {
                               bool leave = true;
                               LeaveEntry(index, value, old, leave, initialising);
                           })) {
            if (!reload)
                ReadEntry = entry;
            SeenDefinition = origin->source.text;
            State().Origin = std::make_shared<const DefinitionOrigin>(std::move(*origin));
            read = true;
        }
    });
    return read;
}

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

void EditorController::LeaveEntry(int index, std::string &newValue, const std::string &old,
                                  bool &leave, bool initialising)
{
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
    const EditContext context = Context(initialising);
    Document.ComplexEdit(index, [&] { ComplexEditEntry(context, index, newValue); });
}

void EditorController::SetValueNote(int index, ValueNote note, const std::string &typed)
{
    note_.clear();
    const TKivValues &values = State().Values;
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

std::string EditorController::Description(int selected) const
{
    const TKivValues &values = State().Values;
    std::string text = selected >= 0 && selected < values.Count()
                           ? PropertyDescription(Kind, values.Entry(selected).ValueName)
                           : std::string();
    if (!note_.empty())
        text = text.empty() ? note_ : note_ + "\n\n" + text;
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
    emit EntriesShown(from);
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
        drag_ = Document.BeginDrag();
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
        drag_ = Document.BeginDrag();
    MoveElementTo(drag_, item - 1, DraggedPosition(*p, grabX_, grabY_));
}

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

void EditorController::MoveElement(int drag, int index, int x, int y)
{
    Document.MoveElement(drag, index, x, y);
}

void EditorController::MoveElementTo(int drag, int index, QPoint at)
{
    MoveElement(drag, index, at.x(), at.y());
    RenewCaptions();
    emit EntriesUpdated();
    Redraw();
    PaintPreview();
}

std::optional<QRect> EditorController::SelectedElementOutline() const
{
    const EditorState &state = State();
    const int shown = state.ShownElement;
    if (!KindOf(Kind).HasElements() || shown < 0 ||
        std::size_t(shown) >= state.Model.Elements.size())
        return std::nullopt;
    const std::optional<QPoint> origin = PanelPoint(state.Model.PanelProperties, 0, 0);
    if (!origin)
        return std::nullopt;
    const HitRect r = ElementHitRect(state.Model.Elements[std::size_t(shown)]);
    // What lies far outside the paint box is not drawn; the rest is cut to
    // what QRect holds. The rectangle's inside is what picking hits.
    const std::int64_t limit = 1 << 24;
    const auto cut = [limit](std::int64_t v) { return int(std::clamp(v, -limit, limit)); };
    const std::int64_t left = r.x - origin->x(), top = r.y - origin->y();
    if (r.w <= 0 || r.h <= 0)
        return std::nullopt;
    return QRect(QPoint(cut(left), cut(top)), QPoint(cut(left + r.w), cut(top + r.h)));
}

void EditorController::RenewCaptions()
{
    if (filling_)
        return;
    const std::vector<TPanelSubElement> &elements = State().Model.Elements;
    const std::size_t n = std::min(selector_.empty() ? 0 : selector_.size() - 1, elements.size());
    const std::vector<std::string> captions = ElementCaptions(elements);
    for (std::size_t k = 1; k <= n; ++k)
        selector_[k].caption = captions[k - 1];
    emit ElementsChanged();
}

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

void EditorController::Restored(const StateParts &changed)
{
    const EditorState &state = State();
    if (KindOf(Kind).HasElements() && (changed.elements || changed.record || changed.shown)) {
        SelectorFillBegins();
        ClearSelector();
        AddSelectorItem("Panel " + state.Model.PanelProperties.name, 0);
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
    Document.History().undo();
}

void EditorController::Redo()
{
    Document.History().redo();
}

std::string EditorController::FormatObject()
{
    return WriteObject(
        State().Model, State().Values, Kind, [this] { PanelShown(); }, State().Origin.get());
}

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
                                WantedObjectName(State().Model, State().Values, Kind));
}

bool EditorController::HasUnwrittenEdits(bool typing) const
{
    return !discarded_ && (typing || !Document.Written());
}

std::string EditorController::UnwrittenDescription() const
{
    return Title + ": " + WantedObjectName(State().Model, State().Values, Kind);
}

bool EditorController::SettleUnwritten(bool typing)
{
    if (!HasUnwrittenEdits(typing))
        return true;
    const std::vector<std::string> answers{LangString(texts::EditorUnwrittenWrite),
                                           LangString(texts::EditorUnwrittenDiscard),
                                           LangString(texts::DialogsCancel)};
    const std::string name = "\"" + WantedObjectName(State().Model, State().Values, Kind) + "\"";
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
    emit PictureChanged();
}

void EditorController::LoadPreviewOptions()
{
    PreviewChoice = ReadPreviewOptions(Kind);
    LoadBackdropBmap(ChannelIfAny(), PreviewChoice, BackdropCauses);
}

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
        LoadPreviewFont(*channel, State().Values.GetValue("font"), State().Model.TextFont,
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

} // namespace velkora
