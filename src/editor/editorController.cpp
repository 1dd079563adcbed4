#include "editor/editorController.h"

#include "editor/propertySets.h"
#include "platform/hostChannel.h"
#include "platform/pluginState.h"
#include "preview/viewFrameRender.h"
#include "script/objectWriter.h"

#include <QGuiApplication>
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
    Document.MoveElement(drag, index, x, y);
}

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

} // namespace velkora
