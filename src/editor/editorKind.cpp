/*
 * Holds the behaviour the editor kinds share unless they override it, and the lookup from an
 * ObjectKind to its strategy.
 */
#include "editor/editorKind.h"

#include "editor/previewValues.h"
#include "editor/propertySets.h"
#include "preview/previewOptions.h"

#include <QGuiApplication>
#include <QPalette>

namespace velkora
{

void EditorKind::SetUpNew(EditorState &state, const std::function<void()> &) const
{
    SetUpNewObject(state.Model, state.Values);
}

bool EditorKind::StartsHidden(const EditorState &state) const
{
    return !RecordStartsShown(state.Model, Kind());
}

// The order matters: the preview is sized and the font loaded before the object is drawn, and
// composing needs the drawn object. Colours come from the application's palette, as there is no
// window to ask.
EditorController::Picture EditorKind::RenderPicture(EditorController &c, QSize area, int) const
{
    const QPalette palette = QGuiApplication::palette();
    c.Face = palette.color(QPalette::Button).rgb();
    c.TextColour = palette.color(QPalette::WindowText).rgb();
    c.SizePreview(area);
    if (UsesFont())
        c.LoadFont();
    c.RenderObjectImage();
    c.ComposePreview(c.Face, c.TextColour);
    EditorController::Picture picture;
    picture.image = c.Preview.PreviewBitmap.convertToFormat(QImage::Format_RGB888);
    return picture;
}

const EditorKind &KindOf(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Panel:
        return PanelKind();
    case ObjectKind::View:
        return ViewKind();
    case ObjectKind::Text:
        // Leaves the switch, so that Text and a value outside the enumeration both end at the text
        // strategy.
        break;
    }
    return TextKind();
}

} // namespace velkora
