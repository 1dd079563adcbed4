#pragma once
// The Text and Panel preview as the window shows it: the picture zoomed and
// panned through a ViewTransform, with scroll bars where it is larger than
// its area, a pixel grid from 800 % on, and the mouse and keys of the
// preview: picking, dragging one element or several with snapping, Ctrl+click,
// the rubber band, panning with the middle button or Space+drag, and zooming
// with Ctrl+wheel and the zoom keys. Everything it hands the controller is in
// picture pixels (paint-box pixels at 100 %), so picking and dragging work
// alike at every zoom.
#include "editor/snapping.h"
#include "preview/viewTransform.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <cstddef>
#include <optional>
#include <vector>

class QPainter;
class QScrollBar;

namespace velkora
{

class EditorController;
class TPanel;
class TPaintBox;

class PreviewViewport : public QObject
{
    Q_OBJECT
  public:
    // Lays out `box` in `area` with the two scroll bars; none is owned.
    PreviewViewport(TPanel *area, TPaintBox *box, EditorController &controller);

    const ViewTransform &Transform() const { return view_; }
    int Zoom() const { return view_.Percent(); }
    // The zoom steps about the mouse where it is over the preview, else about
    // the view's centre; Fit shows the whole picture (never past 100 %).
    void ZoomIn();
    void ZoomOut();
    void Fit();
    void OneToOne();
    // `percent` (held within 25..1600) about a paint-box point.
    void ZoomAbout(int percent, QPoint anchor);

    // The picture pixel a paint-box point shows.
    QPoint PicturePoint(QPoint screen) const { return view_.ToPicture(screen); }
    // Where the mouse is over the preview, in picture pixels and in the
    // panel's own pixels; none while it is elsewhere (or the panel has no
    // place that is a number).
    std::optional<QPoint> MousePicturePoint() const;
    std::optional<QPoint> MousePanelPoint() const;
    // The lines of the snap the drag under way shows, in panel pixels.
    const std::vector<SnapGuide> &Guides() const { return guides_; }

    // The paint box's events, from the window.
    void Paint(QPainter &painter);
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint at);
    void MouseUp(Qt::MouseButton button);
    // The zoom keys, and the arrow keys while several elements are selected;
    // false for a key left to the window.
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The picture changed: repaints where it did, with the outlines.
    void RepaintPicture();

    QScrollBar *HorizontalBar = nullptr;
    QScrollBar *VerticalBar = nullptr;

  signals:
    void ZoomChanged(int percent);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    enum class Gesture { None, Single, Group, Band, Pan };
    QSize PictureSize() const;
    // The paint box's size once the bars the zoom needs are shown.
    QSize ViewSize() const;
    // The offset held and the bars following the transform; true when the
    // view changed (the offset, or a bar came or went).
    bool Follow();
    void Zoomed(int before);
    void ScrollTo(QPoint offset);
    QPoint ZoomAnchor() const;
    // The outlines of the selected elements (else of the one shown), on the screen.
    std::vector<QRect> ScreenOutlines() const;
    SnapSettings Snapping(Qt::KeyboardModifiers modifiers) const;
    std::optional<QPoint> PanelPointAt(QPoint screen) const;
    void DragSingle(QPoint at, Qt::KeyboardModifiers modifiers);
    void DragGroup(QPoint at, Qt::KeyboardModifiers modifiers);
    void EndBand();

    TPanel *area_;
    TPaintBox *box_;
    EditorController &controller_;
    ViewTransform view_;
    QImage scaled_;
    QSize pictureSize_;
    bool following_ = false;
    std::size_t elementCount_ = 0;
    QPoint lastMouse_;
    bool mouseInside_ = false;

    Gesture gesture_ = Gesture::None;
    bool spaceHeld_ = false;
    QPoint panFrom_;
    QPoint bandFrom_, bandTo_;
    bool bandAdds_ = false;
    // Where the group drag took hold, in panel pixels, and how far it has
    // moved the group since.
    QPoint dragFrom_;
    QPoint moved_;
    int groupDrag_ = 0;
    // Where the single element was grabbed, from its top left corner.
    QPoint grab_;
    SnapSettings snap_;
    std::vector<SnapGuide> guides_;
    std::vector<QRect> paintedOutlines_;
    bool paintedOverlay_ = false;
};

} // namespace velkora
