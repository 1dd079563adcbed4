#include "editor/editorController.h"

#include "editor/propertySets.h"
#include "platform/hostChannel.h"
#include "platform/pluginState.h"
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

#include <memory>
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

bool EditorController::Pick(TGSTCommon &channel, const std::string &entry, bool initialising,
                            bool reload)
{
    bool read = false;
    const QScopedValueRollback quiet(picking_, true);
    Document.Reset([&] {
        if (std::optional<DefinitionOrigin> origin =
                ReadObject(channel, State().Model, State().Values, Kind, entry, reader_,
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
    if (Kind == ObjectKind::Panel && StartsShown(state.Model.PanelProperties.visible))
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
            ApplyReadDefinition(*channel, State().Model, State().Values, parsed, reader_,
                                [&](int index, std::string &value, const std::string &old) {
                                    bool leave = true;
                                    LeaveEntry(index, value, old, leave, false);
                                });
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
