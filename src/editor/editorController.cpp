#include "editor/editorController.h"

#include "editor/elementClipboard.h"
#include "editor/propertySets.h"
#include "platform/hostChannel.h"
#include "platform/codePage.h"
#include "platform/pluginState.h"
#include "platform/textCase.h"
#include "platform/vocabulary.h"
#include "preview/viewFrameRender.h"
#include "script/objectWriter.h"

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

EditorController::EditorController(EditWindow &edit, ReaderWindow &reader, ElementWindow &elements,
                                   QObject *parent)
    : QObject(parent), edit_(edit), reader_(reader), elements_(elements)
{
    connect(&Document, &EditorDocument::Changed, this, [this] { AfterChange(); });
}

EditContext EditorController::Context(bool initialising)
{
    return {State().Model, State().Values, Kind, State().ShownElement,
            initialising,  ChannelIfAny(), edit_};
}

void EditorController::NewObject()
{
    State().Model.Kind = Kind;
    Preview = SoftwarePreview();
    State().ShownElement = ShowPanel;
    Document.Reset([this] {
        SetUpNewObject(State().Model, State().Values, [this] { reader_.PanelShown(); });
        State().Origin.reset();
    });
    Document.MarkWritten();
}

// A reading runs no edit rules, so it is the same while the window initialises.
bool EditorController::Pick(TGSTCommon &channel, const std::string &entry, bool, bool reload)
{
    bool read = false;
    const QScopedValueRollback quiet(picking_, true);
    Document.Reset([&] {
        if (std::optional<DefinitionOrigin> origin =
                ReadObject(channel, State().Model, State().Values, Kind, entry, reader_)) {
            if (!reload)
                ReadEntry = entry;
            SeenDefinition = origin->source.text;
            State().Origin = std::make_shared<const DefinitionOrigin>(std::move(*origin));
            read = true;
        }
    });
    if (read) {
        const std::optional<TGSTElement> record = FindDefinitionRecord(channel, Kind, ReadEntry);
        SeenFile = record ? record->FileName : std::string();
        SeenLine = record ? std::optional<int>(record->Line) : std::nullopt;
        SetLiveNote({});
    }
    return read;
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
    emit PropertyChanged(index);
}

void EditorController::ComplexEdit(int index, std::string &newValue, bool initialising)
{
    const EditContext context = Context(initialising);
    Document.ComplexEdit(index, [&] { ComplexEditEntry(context, index, newValue); });
}

void EditorController::AddElement(int tag, Dialogs &dialogs)
{
    Document.AddElement([&] { velkora::AddElement(State().Model, elements_, dialogs, tag); });
}

void EditorController::DeleteElement(Dialogs &dialogs)
{
    Document.DeleteElement(
        [&] { DeleteSelectedElement(State().Model, State().Values, elements_, dialogs); });
}

void EditorController::MoveElement(int drag, int index, int x, int y)
{
    const QScopedValueRollback hold(holding_, drag == mouseDrag_ && mouseDrag_ != 0);
    Document.MoveElement(drag, index, x, y);
}

void EditorController::Undo()
{
    {
        // The history moves its index only after the step is undone.
        const QScopedValueRollback quiet(undoing_, true);
        Document.History().undo();
    }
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

std::string EditorController::FormatObject()
{
    return WriteObject(
        State().Model, State().Values, Kind, [this] { elements_.PanelShown(); },
        State().Origin.get());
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
    const EditorState &state = Document.State;
    // While an element is shown, the list holds no visible entry of the panel.
    if (Kind == ObjectKind::Panel && state.Model.PanelProperties.Has(pfVisible))
        return false;
    return !StartsShown(state.Values.GetValue("visible"));
}

std::vector<std::string> EditorController::ObjectCauses() const
{
    std::vector<std::string> causes =
        ShownCauses(StartsHidden(), {&ReadCauses, &FontCauses, &BackdropCauses});
    for (std::string &c : UnresolvedNumberCauses(Document.State.Values))
        causes.push_back(std::move(c));
    return causes;
}

void EditorController::SizePreview(QSize area, QRgb face)
{
    if (Kind == ObjectKind::Text)
        Preview.SizeForText(area, State().Values.GetValue("size_y"), face);
    else if (Kind == ObjectKind::Panel)
        Preview.SizeForPanel(area, face);
}

void EditorController::LoadFont()
{
    if (TGSTCommon *channel = ChannelIfAny())
        LoadPreviewFont(*channel, State().Values.GetValue("font"), State().Model.TextFont,
                        FontCauses);
}

std::optional<int> EditorController::RenderObjectImage()
{
    if (Kind == ObjectKind::View || Preview.ObjectImage.empty())
        return std::nullopt;
    BusyScope busy(ChannelIfAny());
    return Kind == ObjectKind::Panel
               ? Preview.RenderPanel(State().Model)
               : Preview.RenderText(State().Model, ReadTextPreviewValues(State().Values));
}

std::optional<int> EditorController::ComposePreview(QRgb face, QRgb text)
{
    if (Kind == ObjectKind::View || Preview.ObjectImage.empty())
        return std::nullopt;
    BusyScope busy(ChannelIfAny());
    Preview.Options = PreviewChoice;
    if (Kind == ObjectKind::Panel) {
        Preview.ComposePanel(State().Model, State().Values.GetValue("visible"), face, text);
        return std::nullopt;
    }
    return Preview.ComposeText(State().Model, ReadTextPreviewValues(State().Values), face);
}

EditorController::Picture EditorController::RenderPicture(QSize area, int tick)
{
    Picture picture;
    PreviewOn = true;
    if (Kind == ObjectKind::View) {
        const EditorState &state = State();
        ViewFrame frame =
            RenderViewFrame([&state](const std::string &n) { return state.Values.GetValue(n); },
                            Fog, PreviewChoice.asStarted, tick, area);
        picture.image = std::move(frame.image);
        picture.error = std::move(frame.error);
        return picture;
    }
    const QPalette palette = QGuiApplication::palette();
    const QRgb face = palette.color(QPalette::Button).rgb();
    SizePreview(area, face);
    if (Kind == ObjectKind::Text)
        LoadFont();
    RenderObjectImage();
    ComposePreview(face, palette.color(QPalette::WindowText).rgb());
    picture.image = Preview.PreviewBitmap.convertToFormat(QImage::Format_RGB888);
    return picture;
}

void EditorController::SetLiveNote(const std::string &note)
{
    if (note == LiveNote)
        return;
    LiveNote = note;
    emit LiveNoteChanged();
}

bool EditorController::FollowScriptEdit(const ScriptEdit &edit)
{
    TGSTCommon *channel = ChannelIfAny();
    if (!channel || ReadEntry.empty() || writing_)
        return false;
    FollowCheck check =
        CheckScriptEdit(*channel, Kind, ReadEntry, {SeenFile, SeenDefinition, SeenLine}, edit);
    SeenLine = check.start;
    switch (check.result) {
    case FollowResult::NotTouched:
        return false;
    case FollowResult::Unchanged:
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
    const QScopedValueRollback quiet(following_, true);
    BusyScope busy(channel);
    ReadCauses.Clear();
    {
        CollectCauses collect(ReadCauses);
        Document.ReadAgain(ToQString(LangString(texts::EditorStepFollowScript)), [&] {
            ApplyReadDefinition(*channel, State().Model, State().Values, parsed, reader_);
            State().Origin = std::make_shared<const DefinitionOrigin>(
                MakeOrigin(parsed, State().Model, State().Values));
        });
    }
    SeenDefinition = parsed.source.text;
    // The editor shows what the script holds.
    Document.MarkWritten();
    SetLiveNote({});
    return true;
}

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
    SeenDefinition = written.definition;
    SeenFile = written.file;
    SeenLine = written.start;
    // A new name in the editor is the definition's name now.
    const std::string name = WantedObjectName(State().Model, State().Values, Kind);
    if (!name.empty())
        ReadEntry = name;
    Document.MarkWritten();
    SetLiveNote({});
    return true;
}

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

void EditorController::EndDrag()
{
    mouseDrag_ = 0;
    if (std::exchange(heldWrite_, false))
        AfterChange();
}

} // namespace velkora

namespace velkora
{

std::vector<int> EditorController::SelectedElements() const
{
    std::vector<int> valid;
    const std::size_t count = Document.State.Model.Elements.size();
    for (int i : selected_)
        if (i >= 0 && std::size_t(i) < count)
            valid.push_back(i);
    return valid;
}

void EditorController::SelectElements(std::vector<int> indices)
{
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    selected_ = std::move(indices);
    emit SelectionChanged();
}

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
    if (!indices.empty())
        Document.MoveElements(drag, indices, dx, dy);
}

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

void EditorController::SetSharedValue(const std::string &name, const std::string &value)
{
    const std::vector<int> indices = SelectedElements();
    // Each element keeps a name of its own.
    if (indices.empty() || Kind != ObjectKind::Panel || AsciiLowerCopy(name) == "name")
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
            const EditContext context{model,          entries, ObjectKind::Panel, index, false,
                                      ChannelIfAny(), edit_};
            velkora::LeaveEntry(context, entry, typed, old, true);
        }
        model.Defaults = defaults;
        model.FlagsIndex = flagsIndex;
        const int shown = State().ShownElement;
        if (std::binary_search(indices.begin(), indices.end(), shown))
            if (const int entry = State().Values.IndexOf(name); entry > 0) {
                TKivValues entries;
                ShowProperties(model, entries, shown);
                model.Defaults = defaults;
                model.FlagsIndex = flagsIndex;
                if (const int own = entries.IndexOf(name); own > 0)
                    State().Values.Entry(entry).ValueText = entries.Entry(own).ValueText;
            }
    });
}

void EditorController::AppendElements(std::vector<TPanelSubElement> added)
{
    std::vector<TPanelSubElement> &elements = State().Model.Elements;
    MakeNamesUnique(elements, added);
    std::vector<int> indices;
    for (TPanelSubElement &e : added) {
        indices.push_back(int(elements.size()));
        elements.push_back(std::move(e));
        elements_.AddSelectorItem(ElementCaption(elements, elements.size() - 1),
                                  SelectorImageOf(elements.back()));
    }
    SelectElements(std::move(indices));
}

void EditorController::RemoveElements(std::vector<int> indices)
{
    elements_.CommitPendingEdit();
    std::sort(indices.rbegin(), indices.rend());
    std::vector<TPanelSubElement> &elements = State().Model.Elements;
    for (int i : indices) {
        elements.erase(elements.begin() + i);
        elements_.RemoveSelectorItem(i + 1);
    }
    // No later edit may reach an element that moved into a deleted one's place.
    State().ShownElement = ShowPanel;
    ShowProperties(State().Model, State().Values, ShowPanel, [this] { elements_.PanelShown(); });
    SelectElements({});
}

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
    if (!dialogs.AskYesNo(elements_.Caption(), question))
        return false;
    Document.Edit(ToQString(LangString(texts::EditorStepDeleteElements)),
                  [&] { RemoveElements(indices); });
    return true;
}

std::string EditorController::CopySelected() const
{
    return ElementsText(Document.State.Model.Elements, SelectedElements());
}

std::string EditorController::CutSelected()
{
    const std::vector<int> indices = SelectedElements();
    std::string text = CopySelected();
    if (!indices.empty())
        Document.Edit(ToQString(LangString(texts::EditorStepCutElements)),
                      [&] { RemoveElements(indices); });
    return text;
}

bool EditorController::PasteElements(const std::string &text, std::string *refusal)
{
    if (Kind != ObjectKind::Panel)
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

void EditorController::DuplicateSelected()
{
    const std::vector<int> indices = SelectedElements();
    if (indices.empty())
        return;
    std::vector<TPanelSubElement> copies;
    for (int i : indices)
        copies.push_back(State().Model.Elements[std::size_t(i)]);
    for (TPanelSubElement &e : copies)
        e.sourceStatement = -1;
    std::vector<int> all(copies.size());
    std::iota(all.begin(), all.end(), 0);
    MoveElements(copies, all, 8, 8);
    Document.Edit(ToQString(LangString(texts::EditorStepDuplicateElements)),
                  [&] { AppendElements(std::move(copies)); });
}

} // namespace velkora
