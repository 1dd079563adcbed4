/*
 * Shows the controller's preview picture zoomed and panned in a paint box, and turns mouse, wheel
 * and keys into selecting, dragging and scrolling. Zoom and offset live in view_: whatever changes
 * them then calls Follow, which holds the offset in range and sets the scroll bars to match. A
 * press chooses the gesture, moves feed it and the release ends it. Points pass through three
 * spaces: the screen (the paint box), picture pixels and panel pixels. Paint notes the outlines
 * and overlays it drew, and RepaintPicture uses those notes to decide how little it can repaint.
 */
#include "windows/previewViewport.h"

#include "controls/anchorPanel.h"
#include "controls/paintBox.h"
#include "editor/editorController.h"
#include "editor/editorKind.h"
#include "editor/previewSettings.h"
#include "preview/hitRectangles.h"
#include "preview/zoomedPicture.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace velkora
{

namespace
{

// How far one notch of the wheel scrolls a zoomed picture, in screen pixels.
constexpr int WheelScroll = 48;
// A press and release closer than this on the screen is a click, not a band.
constexpr int BandThreshold = 3;

// Saturates at half the int range, so that the sum or difference of two results still fits an int.
int Cut(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, INT_MIN / 2, INT_MAX / 2));
}

} // namespace

PreviewViewport::PreviewViewport(TPanel *area, TPaintBox *box, EditorController &controller)
    : QObject(area), area_(area), box_(box), controller_(controller)
{
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(box, 0, 0);
    HorizontalBar = new QScrollBar(Qt::Horizontal, area);
    HorizontalBar->setObjectName("PreviewHorizontalBar");
    VerticalBar = new QScrollBar(Qt::Vertical, area);
    VerticalBar->setObjectName("PreviewVerticalBar");
    for (QScrollBar *bar : {HorizontalBar, VerticalBar}) {
        bar->hide();
        // A click on a bar must not take the keyboard focus away from the widget that handles the
        // preview's keys.
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setSingleStep(16);
    }
    grid->addWidget(HorizontalBar, 1, 0);
    grid->addWidget(VerticalBar, 0, 1);
    // A bar's value is the offset negated: value 120 means that the picture starts 120 pixels left
    // of the view, at offset -120. Changes that Follow makes itself are ignored, as they already
    // come from the offset.
    connect(HorizontalBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!following_)
            ScrollTo(QPoint(-v, view_.Offset().y()));
    });
    connect(VerticalBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!following_)
            ScrollTo(QPoint(view_.Offset().x(), -v));
    });
    connect(&controller_, &EditorController::ElementSelectionChanged, box_,
            qOverload<>(&QWidget::update));
    connect(&controller_, &EditorController::ElementsChanged, this, [this] {
        // With an element gone the selected indices would name its
        // neighbours.
        const std::size_t count = controller_.State().Model.Elements.size();
        // Only a drop in the count clears the selection, so adding an element keeps it.
        // elementCount_ starts at 0, so the first signal never looks like a removal.
        if (count < elementCount_ && !controller_.SelectedElements().empty())
            controller_.SelectElements({});
        elementCount_ = count;
    });
    connect(&controller_, &EditorController::SelectionChanged, this, [this](int item) {
        // The element the value list shows is one of the selection, however
        // it was chosen (the selector, adding, undo).
        const std::vector<int> selected = controller_.SelectedElements();
        // Items count from 1 and element indices from 0, so item 3 is element 2, and an item below
        // 1 is no element. The binary search needs SelectedElements in ascending order.
        if (item >= 1 && std::size_t(item - 1) < controller_.State().Model.Elements.size() &&
            !std::binary_search(selected.begin(), selected.end(), item - 1))
            controller_.SelectElements({item - 1});
    });
    box_->installEventFilter(this);
    area_->installEventFilter(this);
}

QSize PreviewViewport::PictureSize() const
{
    return controller_.Preview.PreviewBitmap.size();
}

QSize PreviewViewport::ViewSize() const
{
    // Worked out from the zoom and the area, not from which bars are showing, so it is right even
    // before Follow has shown or hidden them. An area of 400 x 300 with both bars needed, each 16
    // thick, leaves 384 x 284.
    const QSize area = area_->contentsRect().size();
    const ScrollBarsNeed need =
        ScrollBarsNeeded(view_.ScreenSize(PictureSize()), area, HorizontalBar->sizeHint().height());
    return QSize(area.width() - (need.vertical ? VerticalBar->sizeHint().width() : 0),
                 area.height() - (need.horizontal ? HorizontalBar->sizeHint().height() : 0));
}

bool PreviewViewport::Follow()
{
    // Stays set while the bars are changed: setRange and setValue emit valueChanged, whose
    // handlers would otherwise call ScrollTo and come back in here with one bar still out of date.
    following_ = true;
    const QSize shown = view_.ScreenSize(PictureSize());
    const QSize area = area_->contentsRect().size();
    const ScrollBarsNeed need = ScrollBarsNeeded(shown, area, HorizontalBar->sizeHint().height());
    const QSize view = ViewSize();
    // The offset is held before the bars are touched, because they take their values from it.
    const QPoint held = HeldOffset(view_.Offset(), shown, view);
    bool changed = false;
    if (held != view_.Offset()) {
        view_.SetOffset(held);
        changed = true;
    }
    const auto follow = [&](QScrollBar *bar, bool needed, int shownLength, int viewLength,
                            int offset) {
        // True when the bar's state disagrees with the need. isHidden is asked rather than
        // isVisible, which is also false while the window itself is not shown yet.
        if (bar->isHidden() == needed) {
            bar->setVisible(needed);
            changed = true;
        }
        // A picture 1000 wide in a view of 400 gives the range 0 to 600, and 600 brings its right
        // edge to the view's edge. A picture that fits gives 0 to 0.
        bar->setRange(0, std::max(0, shownLength - viewLength));
        bar->setPageStep(std::max(1, viewLength));
        bar->setValue(-offset);
    };
    follow(HorizontalBar, need.horizontal, shown.width(), view.width(), view_.Offset().x());
    follow(VerticalBar, need.vertical, shown.height(), view.height(), view_.Offset().y());
    // Lays out at once instead of on the next pass of the event loop, so the box has its new size
    // before the caller repaints. The box's resize event can call Follow again from here, by which
    // time the bars are set.
    if (changed && area_->layout())
        area_->layout()->activate();
    following_ = false;
    return changed;
}

void PreviewViewport::ScrollTo(QPoint offset)
{
    view_.SetOffset(offset);
    Follow();
    box_->update();
}

QPoint PreviewViewport::ZoomAnchor() const
{
    if (mouseInside_)
        return lastMouse_;
    const QSize view = ViewSize();
    return QPoint(view.width() / 2, view.height() / 2);
}

void PreviewViewport::ZoomAbout(int percent, QPoint anchor)
{
    const int before = view_.Percent();
    view_.ZoomAbout(percent, anchor);
    Zoomed(before);
}

void PreviewViewport::ZoomIn()
{
    const int before = view_.Percent();
    view_.ZoomIn(ZoomAnchor());
    Zoomed(before);
}

void PreviewViewport::ZoomOut()
{
    const int before = view_.Percent();
    view_.ZoomOut(ZoomAnchor());
    Zoomed(before);
}

void PreviewViewport::Fit()
{
    const int before = view_.Percent();
    // Measured against the whole area, not ViewSize, which would take off the bars of the zoom
    // being left.
    view_.Fit(PictureSize(), area_->contentsRect().size());
    Zoomed(before);
}

void PreviewViewport::OneToOne()
{
    const int before = view_.Percent();
    view_.OneToOne(ViewSize());
    Zoomed(before);
}

// The common end of the zoom methods. `before` is the percentage from before the change: a step
// that meets the zoom limit still repaints but emits no signal.
void PreviewViewport::Zoomed(int before)
{
    Follow();
    box_->update();
    if (view_.Percent() != before)
        emit ZoomChanged(view_.Percent());
}

std::optional<QPoint> PreviewViewport::MousePicturePoint() const
{
    // lastMouse_ keeps its last value after the mouse has left, so the flag decides whether the
    // point counts.
    if (!mouseInside_)
        return std::nullopt;
    return view_.ToPicture(lastMouse_);
}

std::optional<QPoint> PreviewViewport::MousePanelPoint() const
{
    if (!mouseInside_)
        return std::nullopt;
    return PanelPointAt(lastMouse_);
}

std::optional<QPoint> PreviewViewport::PanelPointAt(QPoint screen) const
{
    const QPoint p = view_.ToPicture(screen);
    return PanelPoint(controller_.State().Model.PanelProperties, p.x(), p.y());
}

std::vector<QRect> PreviewViewport::ScreenOutlines() const
{
    std::vector<int> indices = controller_.SelectedElements();
    // With nothing selected, the element the window shows is outlined instead. ElementOutline may
    // give nothing for an index, which is then passed over, so the result can be empty.
    if (indices.empty())
        indices.push_back(controller_.State().ShownElement);
    std::vector<QRect> outlines;
    for (int i : indices)
        if (const std::optional<QRect> o = controller_.ElementOutline(i)) {
            // The edge pixels of the picture become the outermost screen
            // pixels of their blocks.
            const QPoint end = view_.ToScreen(o->bottomRight() + QPoint(1, 1)) - QPoint(1, 1);
            // At 400 % and offset 0 the single picture pixel (2, 2) runs from 8 to ToScreen(3) - 1
            // = 11, its whole block. Converting the bottom right pixel directly would stop at 8.
            outlines.push_back(QRect(view_.ToScreen(o->topLeft()), end));
        }
    return outlines;
}

void PreviewViewport::Paint(QPainter &painter)
{
    const QImage &picture = controller_.Preview.PreviewBitmap;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (view_.Percent() == 100) {
        // One picture pixel per logical pixel: on a 2x screen each becomes a
        // block of 2 x 2, repeated rather than smoothed.
        painter.drawImage(QRectF(QPointF(view_.ToScreen(QPoint(0, 0))), QSizeF(picture.size())),
                          picture);
    } else {
        // The buffer is the size of the box, not of the zoomed picture, so its memory does not
        // grow with the zoom. A new QImage is uninitialised, which is why only the `drawn` part is
        // copied to the screen.
        if (scaled_.size() != box_->size())
            scaled_ = QImage(box_->size(), QImage::Format_RGB32);
        const QRect drawn = ScaleVisible(picture, view_, scaled_);
        if (!drawn.isEmpty())
            painter.drawImage(drawn.topLeft(), scaled_, drawn);
        if (view_.ShowsPixelGrid() && !drawn.isEmpty()) {
            painter.setPen(QPen(QColor(128, 128, 128, 110), 0));
            std::vector<QLine> lines;
            for (int x : GridLines(view_, picture.width(), box_->width(), true))
                if (x >= drawn.left() && x <= drawn.right())
                    lines.emplace_back(x, drawn.top(), x, drawn.bottom());
            for (int y : GridLines(view_, picture.height(), box_->height(), false))
                if (y >= drawn.top() && y <= drawn.bottom())
                    lines.emplace_back(drawn.left(), y, drawn.right(), y);
            painter.drawLines(lines.data(), int(lines.size()));
        }
    }
    // Over the picture, never into it: the preview's pixels stay the engine's.
    paintedOutlines_ = ScreenOutlines();
    const QColor highlight = box_->palette().color(QPalette::Highlight);
    for (const QRect &o : paintedOutlines_)
        DrawDashedOutline(painter, o, box_->rect(), highlight);
    // Set again below if guides or a band are drawn. RepaintPicture then knows that something
    // other than outlines is on the screen and has to be wiped by a full update.
    paintedOverlay_ = false;
    if (!guides_.empty()) {
        if (const std::optional<QPoint> origin =
                PanelPoint(controller_.State().Model.PanelProperties, 0, 0)) {
            painter.setPen(QPen(QColor(255, 0, 255), 0));
            for (const SnapGuide &g : guides_) {
                // The origin is the panel point at picture pixel (0, 0), so subtracting it turns
                // panel pixels into picture pixels: with origin 10, a guide at 50 lies at picture
                // pixel 40, which is 80 on the screen at 200 % and offset 0. The subtraction is
                // done in 64 bits and cut to an int afterwards.
                const std::int64_t ox = origin->x(), oy = origin->y();
                if (g.vertical) {
                    const int x = view_.ToScreen(QPoint(Cut(g.at - ox), 0)).x();
                    painter.drawLine(x, view_.ToScreen(QPoint(0, Cut(g.from - oy))).y(), x,
                                     view_.ToScreen(QPoint(0, Cut(g.to - oy))).y());
                } else {
                    const int y = view_.ToScreen(QPoint(0, Cut(g.at - oy))).y();
                    painter.drawLine(view_.ToScreen(QPoint(Cut(g.from - ox), 0)).x(), y,
                                     view_.ToScreen(QPoint(Cut(g.to - ox), 0)).x(), y);
                }
            }
            paintedOverlay_ = true;
        }
    }
    if (gesture_ == Gesture::Band) {
        QColor fill = highlight;
        fill.setAlpha(48);
        painter.setPen(QPen(highlight, 0));
        painter.setBrush(fill);
        painter.drawRect(QRect(bandFrom_, bandTo_).normalized());
        painter.setBrush(Qt::NoBrush);
        paintedOverlay_ = true;
    }
}

void PreviewViewport::RepaintPicture()
{
    const bool resized = PictureSize() != pictureSize_;
    pictureSize_ = PictureSize();
    // Follow runs only for a resized picture, and true means that the view itself shifted. The
    // partial repaint below is enough only if the view stayed put, the picture came from a
    // compose, and no guides or band are on the screen or about to be.
    if ((resized && Follow()) || !controller_.PictureFromCompose() || paintedOverlay_ ||
        gesture_ == Gesture::Band || !guides_.empty()) {
        box_->update();
        return;
    }
    // What the compose changed, and the outlines where they were painted and where they are now.
    QRegion changed;
    for (const QRect &r : controller_.Preview.ComposedArea())
        changed += view_.ToScreen(r);
    for (const std::vector<QRect> &outlines : {paintedOutlines_, ScreenOutlines()})
        for (const QRect &o : outlines)
            changed += o.adjusted(-1, -1, 1, 1);
    box_->update(changed);
}

SnapSettings PreviewViewport::Snapping(Qt::KeyboardModifiers modifiers) const
{
    // A copy, so that holding Alt turns snapping off for this move only and letting go brings it
    // back within the same drag.
    SnapSettings settings = snap_;
    settings.enabled = snap_.enabled && !(modifiers & Qt::AltModifier);
    settings.zoomPercent = view_.Percent();
    return settings;
}

void PreviewViewport::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at)
{
    lastMouse_ = at;
    mouseInside_ = true;
    // Decided before anything reaches the controller, so a pan neither picks nor moves an element,
    // and it works for kinds without elements too.
    if (button == Qt::MiddleButton || (button == Qt::LeftButton && spaceHeld_)) {
        gesture_ = Gesture::Pan;
        panFrom_ = at;
        box_->setCursor(Qt::ClosedHandCursor);
        return;
    }
    const QPoint picture = view_.ToPicture(at);
    const bool left = button == Qt::LeftButton;
    if (!KindOf(controller_.Kind).HasElements() || !left) {
        controller_.Press(picture.x(), picture.y(), left);
        return;
    }
    const std::optional<QPoint> point = PanelPointAt(at);
    const std::vector<TPanelSubElement> &elements = controller_.State().Model.Elements;
    // PickElement answers with an item number from 1, or 0 for none. A panel without a usable
    // place gives no point, and the press then counts as one on empty space.
    const int hit = point ? PickElement(elements, *point) : 0;
    // Read once at the press, so a drag keeps the same grid to its end.
    snap_.enabled = SnapEnabled();
    snap_.grid = GridSize();
    guides_.clear();
    if (hit >= 1 && (modifiers & Qt::ControlModifier)) {
        controller_.ToggleElement(hit - 1);
        const std::vector<int> now = controller_.SelectedElements();
        // An element just added to the selection also becomes the shown one. It is toggled first,
        // so the SelectionChanged handler finds it among the selected and does not replace the
        // group with it alone. An element toggled off leaves the shown item as it is.
        if (std::binary_search(now.begin(), now.end(), hit - 1) &&
            controller_.SelectedItem() != hit)
            controller_.SelectElement(hit);
        return;
    }
    if (hit >= 1) {
        const std::vector<int> selected = controller_.SelectedElements();
        if (selected.size() > 1 && std::binary_search(selected.begin(), selected.end(), hit - 1)) {
            // Held by one of several: the group moves together, one step.
            controller_.Press(picture.x(), picture.y(), false);
            // The same number goes with each MoveSelected of this drag, while moved_ counts what
            // has been applied so far, starting from zero.
            groupDrag_ = controller_.BeginDrag();
            dragFrom_ = *point;
            moved_ = QPoint();
            gesture_ = Gesture::Group;
            return;
        }
        controller_.SelectElements({hit - 1});
        controller_.Press(picture.x(), picture.y(), true);
        const TPanelSubElement &e = controller_.State().Model.Elements[std::size_t(hit - 1)];
        // Pressing at panel x 57 on an element at 50 keeps 7, and DragSingle uses it to hold the
        // element at the same spot under the pointer.
        grab_ = QPoint(Cut(std::int64_t(point->x()) - e.x), Cut(std::int64_t(point->y()) - e.y));
        gesture_ = Gesture::Single;
        return;
    }
    // Empty space: the panel is shown as before, and a band begins.
    controller_.Press(picture.x(), picture.y(), true);
    if (!(modifiers & Qt::ControlModifier))
        controller_.SelectElements({});
    gesture_ = Gesture::Band;
    bandFrom_ = bandTo_ = at;
    // Fixed at the press: letting go of Ctrl during the drag does not change what the band will
    // do.
    bandAdds_ = modifiers & Qt::ControlModifier;
}

void PreviewViewport::DragSingle(QPoint at, Qt::KeyboardModifiers modifiers)
{
    const QPoint picture = view_.ToPicture(at);
    const std::optional<QPoint> point = PanelPointAt(at);
    const int item = controller_.SelectedItem();
    const std::vector<TPanelSubElement> &elements = controller_.State().Model.Elements;
    if (!point || item < 1 || std::size_t(item - 1) >= elements.size()) {
        controller_.DragTo(picture.x(), picture.y());
        return;
    }
    const TPanelSubElement &e = elements[std::size_t(item - 1)];
    // The distance from where the element is to where the pointer wants it: pointer 64, grab 7 and
    // element at 50 give 7. Each move is measured from the element's present place, so earlier
    // snapping does not add up.
    const std::int64_t dx = std::int64_t(point->x()) - grab_.x() - e.x;
    const std::int64_t dy = std::int64_t(point->y()) - grab_.y() - e.y;
    const SnapResult snap = controller_.SnapSelected(Cut(dx), Cut(dy), Snapping(modifiers));
    // Taken before guides_ is replaced, so guides that have just gone also cause a repaint and are
    // wiped from the screen.
    const bool guided = !guides_.empty() || !snap.guides.empty();
    guides_ = snap.guides;
    // The snap's correction is added to the pointer's position, so the controller follows a
    // pointer that seems to be at the snapped spot.
    controller_.DragTo(Cut(picture.x() + snap.dx), Cut(picture.y() + snap.dy));
    if (guided)
        box_->update();
}

void PreviewViewport::DragGroup(QPoint at, Qt::KeyboardModifiers modifiers)
{
    const std::optional<QPoint> point = PanelPointAt(at);
    if (!point)
        return;
    // The pointer's whole travel less what the group has already moved. From 100 to 130 with 24
    // applied the step is 6; a snap of 2 more moves the group by 8 and makes moved_ 32. At 131 the
    // step is then -1, so the snap is paid back and the group does not drift from the pointer.
    const QPoint step = *point - dragFrom_ - moved_;
    const SnapResult snap = controller_.SnapSelected(step.x(), step.y(), Snapping(modifiers));
    guides_ = snap.guides;
    const QPoint by(Cut(step.x() + snap.dx), Cut(step.y() + snap.dy));
    if (!by.isNull()) {
        controller_.MoveSelected(groupDrag_, by.x(), by.y());
        moved_ += by;
    }
    box_->update();
}

void PreviewViewport::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                                QPoint at)
{
    lastMouse_ = at;
    mouseInside_ = true;
    if (gesture_ == Gesture::Pan) {
        // Panned in steps from the last point, not from the press. When Follow holds the offset at
        // an edge, turning the mouse back moves the picture at once.
        view_.PanBy(at - panFrom_);
        panFrom_ = at;
        Follow();
        box_->update();
        return;
    }
    if (!KindOf(controller_.Kind).HasElements())
        return;
    if (buttons & Qt::LeftButton) {
        switch (gesture_) {
        case Gesture::Single:
            DragSingle(at, modifiers);
            return;
        case Gesture::Group:
            DragGroup(at, modifiers);
            return;
        case Gesture::Band:
            bandTo_ = at;
            box_->update();
            return;
        // The left button is down without a gesture, as after a Ctrl+click, so the plain picture
        // point is passed on without snapping.
        default: {
            const QPoint picture = view_.ToPicture(at);
            controller_.DragTo(picture.x(), picture.y());
            return;
        }
        }
    }
    // Shows what a press would take hold of.
    const QPoint picture = view_.ToPicture(at);
    if (spaceHeld_)
        box_->setCursor(Qt::OpenHandCursor);
    else if (controller_.OverElement(picture.x(), picture.y()))
        box_->setCursor(Qt::SizeAllCursor);
    else
        box_->unsetCursor();
}

void PreviewViewport::EndBand()
{
    const QRect screen = QRect(bandFrom_, bandTo_).normalized();
    // Both sides must be short for a click: an unmoved press gives a band of 1 x 1 and selects
    // nothing, while one 40 wide and 1 high still counts.
    if (screen.width() < BandThreshold && screen.height() < BandThreshold)
        return;
    const QRect picture = view_.ToPictureRect(screen);
    const std::optional<QPoint> origin =
        PanelPoint(controller_.State().Model.PanelProperties, 0, 0);
    if (!origin)
        return;
    // Adding the panel point of picture pixel (0, 0) moves the rectangle from picture pixels into
    // panel pixels, where the elements have their places.
    controller_.SelectElementsInRect(picture.translated(*origin), bandAdds_);
}

void PreviewViewport::MouseUp(Qt::MouseButton button)
{
    if (gesture_ == Gesture::Pan) {
        if (button == Qt::MiddleButton || button == Qt::LeftButton) {
            gesture_ = Gesture::None;
            if (spaceHeld_)
                box_->setCursor(Qt::OpenHandCursor);
            else
                box_->unsetCursor();
        }
        // A pan sent no Press to the controller, so it ends without a Release.
        return;
    }
    if (button != Qt::LeftButton)
        return;
    // Cleared first, so that a repaint asked for while the band or the release is handled no
    // longer sees a gesture under way.
    const Gesture ended = std::exchange(gesture_, Gesture::None);
    if (ended == Gesture::Band)
        EndBand();
    // Called even when no gesture ran, since a press in a kind without elements goes to the
    // controller without starting one.
    controller_.Release();
    if (ended != Gesture::None)
        box_->update();
    // update() only schedules the painting, so clearing the guides after it still takes them off
    // the screen.
    guides_.clear();
}

bool PreviewViewport::KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    switch (ZoomKeyOf(key, modifiers)) {
    case ZoomKey::In:
        ZoomIn();
        return true;
    case ZoomKey::Out:
        ZoomOut();
        return true;
    case ZoomKey::Fit:
        Fit();
        return true;
    case ZoomKey::OneToOne:
        OneToOne();
        return true;
    case ZoomKey::None:
        break;
    }
    // With fewer than two elements selected the arrow keys are left to the caller. The zoom keys
    // above work for any kind and selection.
    if (!KindOf(controller_.Kind).HasElements() || controller_.SelectedElements().size() < 2)
        return false;
    const int step = (modifiers & Qt::ShiftModifier) ? 10 : 1;
    QPoint by;
    switch (key) {
    case Qt::Key_Left:
        by = QPoint(-step, 0);
        break;
    case Qt::Key_Right:
        by = QPoint(step, 0);
        break;
    case Qt::Key_Up:
        by = QPoint(0, -step);
        break;
    case Qt::Key_Down:
        by = QPoint(0, step);
        break;
    default:
        return false;
    }
    // What was typed belongs to the element before it moves; each press is
    // a step of its own.
    emit controller_.CommitRequested();
    controller_.MoveSelected(controller_.Document.BeginDrag(), by.x(), by.y());
    return true;
}

bool PreviewViewport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == area_) {
        if (event->type() == QEvent::Resize)
            Follow();
        return false;
    }
    if (watched != box_)
        return false;
    switch (event->type()) {
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Despite its name this is the raw wheel angle, 120 for one notch of a common mouse. One
        // notch scrolls 120 * 48 / 120 = 48 pixels, and a finer step of 30 scrolls 12.
        const int notches = wheel->angleDelta().y();
        lastMouse_ = wheel->position().toPoint();
        mouseInside_ = true;
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (notches > 0)
                ZoomIn();
            else if (notches < 0)
                ZoomOut();
        } else {
            const int by = notches * WheelScroll / 120;
            // Shift turns the vertical wheel into sideways scrolling, and the wheel's own
            // horizontal part is then ignored.
            const bool across = wheel->modifiers() & Qt::ShiftModifier;
            const int sideways = across ? by : wheel->angleDelta().x() * WheelScroll / 120;
            ScrollTo(view_.Offset() + QPoint(sideways, across ? 0 : by));
        }
        event->accept();
        return true;
    }
    case QEvent::ShortcutOverride: {
        // Ctrl+1 is also a window's shortcut; over the preview it is the zoom.
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the override makes Qt deliver the key as an ordinary key press instead of
        // triggering the shortcut.
        if (ZoomKeyOf(key->key(), key->modifiers()) != ZoomKey::None) {
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        // A held Space repeats as further presses and releases. These are swallowed without
        // touching spaceHeld_, which would otherwise flicker during a pan, and other keys go
        // through.
        if (key->key() != Qt::Key_Space || key->isAutoRepeat())
            return key->key() == Qt::Key_Space;
        spaceHeld_ = event->type() == QEvent::KeyPress;
        // Letting go of Space during a pan leaves the closed hand in place: the pan goes on until
        // its button is released, and MouseUp then sets the cursor.
        if (spaceHeld_)
            box_->setCursor(Qt::OpenHandCursor);
        else if (gesture_ != Gesture::Pan)
            box_->unsetCursor();
        return true;
    }
    case QEvent::FocusOut:
        // Once the focus is gone the release of Space goes to another widget, and the flag would
        // stay set and turn the next left press into a pan.
        spaceHeld_ = false;
        return false;
    case QEvent::Leave:
        mouseInside_ = false;
        return false;
    case QEvent::Resize:
        Follow();
        return false;
    default:
        return false;
    }
}

} // namespace velkora
