#include "editor/editorController.h"

#include "editor/propertySets.h"
#include "platform/globInfos.h"
#include "script/objectWriter.h"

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

bool EditorController::Pick(TGSTCommon &channel, const std::string &entry, bool initialising,
                            bool reload)
{
    bool read = false;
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

} // namespace velkora
