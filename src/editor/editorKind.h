#pragma once
// What sets the Text, Panel and View editors apart: one strategy per kind,
// which the controller and the window ask instead of switching on the kind.
// A new kind is one strategy, one row of the kind traits and its language keys.
#include "editor/editorController.h"
#include "model/objectKind.h"
#include "platform/language.h"

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QSize>

#include <functional>
#include <optional>
#include <string>

namespace velkora
{

// What the game screen keeps of one object between two drawings.
struct ScreenImage {
    RawCanvas image;
    PanelRenderMemo memo;
    int textOffsetX = 0;
    QSize bitmapSize;
};

class EditorKind
{
  public:
    virtual ~EditorKind() = default;
    virtual ObjectKind Kind() const = 0;

    // The window's caption and the object chooser's label.
    virtual const LangText &Caption() const = 0;
    virtual const LangText &ChooserLabel() const = 0;
    // The editor's item in the host's tools tree.
    virtual const LangText &ToolLabel() const = 0;
    // Whether the editor has an element selector with add and delete
    // buttons, and picks and moves elements in its preview.
    virtual bool HasElements() const { return false; }
    // The fog box's caption, for an editor that has one.
    virtual const LangText *FogCaption() const { return nullptr; }
    // Whether the preview is the software picture (else a surface of the window's).
    virtual bool DrawsPicture() const { return true; }

    // The element selector's item of the object itself.
    virtual std::string SelectorItem(const std::string &name) const { return name; }
    // What a definition just read brings with it beyond its record and
    // elements (a panel's bitmap, a text's strings), and the preview drawn.
    virtual void Read(TGSTCommon &, EditorModel &, TKivValues &, ReaderWindow &) const {}

    // A new object's entries and model; `whenPanelShown` as in ShowProperties.
    virtual void SetUpNew(EditorState &state, const std::function<void()> &whenPanelShown) const;
    // The rules of the kind, run after those every kind shares when an
    // entry shown as `shownName` is left.
    virtual void Rules(const EditContext &c, const std::string &shownName,
                       std::string &newValue) const = 0;
    // The dialog behind entry `index` (a valid index), when the kind has one.
    virtual void ComplexEdit(const EditContext &, int /*index*/, std::string & /*newValue*/) const
    {
    }
    // Whether the object starts hidden, as its visible flag says.
    bool StartsHidden(const EditorState &state) const;

    // The software preview made `area` large on `face`.
    virtual void SizePreview(SoftwarePreview &, const EditorState &, QSize /*area*/,
                             QRgb /*face*/) const
    {
    }
    // The object drawn into the object image; the milliseconds it took.
    virtual std::optional<int> Render(SoftwarePreview &, const EditorState &) const
    {
        return std::nullopt;
    }
    // The object image composed into the picture; the milliseconds when the
    // kind tells them.
    virtual std::optional<int> Compose(SoftwarePreview &, const EditorState &, QRgb /*face*/,
                                       QRgb /*text*/) const
    {
        return std::nullopt;
    }
    // What the preview needs once it is switched on, then the first drawing.
    virtual void SwitchedOn(EditorController &) const {}
    // What the preview shows `area` large at frame `tick`, with no window.
    virtual EditorController::Picture RenderPicture(EditorController &c, QSize area,
                                                    int tick) const;
    // Whether the preview draws with the object's font, read before a drawing.
    virtual bool UsesFont() const { return false; }
    // Whether refreshing the object lists draws the preview anew (a Text's
    // fonts may have been renamed).
    virtual bool RedrawsOnRefresh() const { return false; }

    // Whether the game screen shows objects of the kind, drawn by the steps below.
    virtual bool OnScreen() const { return false; }
    // How far right and down of its corner the object can draw; none for as
    // far as the screen reaches.
    virtual std::optional<QSize> ScreenExtent(const EditorModel &) const { return std::nullopt; }
    // The object drawn into `screen.image`, already of its size.
    virtual void RenderOnScreen(ScreenImage &, const EditorModel &) const {}
    // `left` and `top` start at the object's corner and become the furthest
    // left and up it draws.
    virtual void ScreenReach(const ScreenImage &, const EditorModel &, long long & /*left*/,
                             long long & /*top*/) const
    {
    }
    // The object image composed into `part`, with the object's corner at
    // `corner` in it, over `below` (what the screen shows there).
    virtual void ComposeOnScreen(QImage & /*part*/, ScreenImage &, const EditorModel &,
                                 QPoint /*corner*/, bool /*includeHidden*/, QRgb /*background*/,
                                 const QImage & /*below*/) const
    {
    }
};

// The strategy of `kind`.
const EditorKind &KindOf(ObjectKind kind);

const EditorKind &TextKind();
const EditorKind &PanelKind();
const EditorKind &ViewKind();

} // namespace velkora
