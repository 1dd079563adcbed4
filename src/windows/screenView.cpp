/*
 * Shows a composed picture of the project's screen over the preview panel and turns mouse and key
 * input on it into controller calls. Switching on reads the project's path, screen size and
 * objects, then lays the view over the preview. After that the controller's signals only set
 * dirty_, and the next paint composes the picture when it finds the mark set. Painting and mouse
 * handling both go through Fit(), so a click lands on the element drawn there. Composing draws on
 * the objects last read, and asks for a new read when the edited object has changed since.
 */
#include "windows/screenView.h"

#include "controls/paintBox.h"
#include "editor/editorController.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/eventGuard.h"
#include "platform/hostChannel.h"
#include "platform/pluginState.h"
#include "platform/vocabulary.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTimer>

namespace velkora
{

namespace
{

// Height in pixels of the strip that holds the size box and the causes; Fit() starts the screen
// below it.
constexpr int BarHeight = 24;

QString Text(const LangText &key)
{
    return ToQString(LangString(key));
}

} // namespace

// The preview is both the parent and the watched widget. The view starts hidden and reads nothing
// until it is switched on.
ScreenView::ScreenView(EditorController &controller, QWidget *preview)
    : QWidget(preview), controller_(controller), preview_(preview)
{
    setObjectName("ScreenView");
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    // Without tracking, move events come only while a button is held, which is all that dragging
    // needs.
    setMouseTracking(false);
    hide();

    auto *label = new QLabel(Text(texts::EditorScreenSize), this);
    label->setObjectName("ScreenSizeLabel");
    SizeBox = new QComboBox(this);
    SizeBox->setObjectName("ScreenSizeBox");
    label->setBuddy(SizeBox);
    label->adjustSize();
    label->move(4, (BarHeight - label->height()) / 2);
    SizeBox->move(label->geometry().right() + 5, 1);
    CausesLabel = new QLabel(this);
    CausesLabel->setObjectName("ScreenCauses");
    // The box emits activated only for a choice of the user, so FillSizeBox setting the index does
    // not come back as a choice.
    connect(SizeBox, &QComboBox::activated, this,
            [this](int index) { Guarded([&] { SizeChosen(index); }); });

    Toggle = new QAction(Text(texts::EditorScreen), this);
    Toggle->setObjectName("ScreenAction");
    Toggle->setCheckable(true);
    Toggle->setShortcut(QKeySequence(Qt::Key_F7));
    Toggle->setShortcutContext(Qt::WindowShortcut);
    Toggle->setToolTip(ToQString(
        LangFormat(texts::EditorScreenHint,
                   {FromQString(Toggle->shortcut().toString(QKeySequence::NativeText))})));
    connect(Toggle, &QAction::toggled, this, [this](bool on) { Guarded([&] { SwitchOn(on); }); });

    // The mark is set even while the view is hidden, so the first paint after showing composes
    // anew; a repaint is asked for only when it can be seen.
    const auto changed = [this] {
        dirty_ = true;
        if (isVisible())
            update();
    };
    connect(&controller_, &EditorController::PictureChanged, this, changed);
    connect(&controller_.Document, &EditorDocument::Changed, this, changed);
    // No layout places the view, so it has to hear of the preview's resizes itself.
    preview_->installEventFilter(this);
}

void ScreenView::SwitchOn(bool on)
{
    // A call that differs from the entry's state only flips the entry; the nested call then finds
    // both equal and does the work once. A repeated SwitchOn(true) passes this test and reads the
    // project again.
    if (Toggle->isChecked() != on) {
        // The entry's own signal comes back here.
        Toggle->setChecked(on);
        return;
    }
    if (!on) {
        hide();
        return;
    }
    // Size and objects are read and the geometry set before show(), so the first paint already has
    // them.
    ReadProject();
    FollowPreview();
    show();
    raise();
    setFocus();
}

// Without a host channel the project path is empty, and the size is looked up for that empty path.
void ScreenView::ReadProject()
{
    WaitCursor wait;
    TGSTCommon *channel = ChannelIfAny();
    project_ = channel ? channel->Evaluate("$ProjectPath$") : std::string();
    size_ = ReadProjectScreenSize(project_);
    // The box is laid out before the objects are read, because ShowCauses places its label by the
    // box's right edge.
    FillSizeBox();
    ReadObjects();
}

// Without a channel screen_ keeps what it held before; the rest still runs.
void ScreenView::ReadObjects()
{
    WaitCursor wait;
    if (TGSTCommon *channel = ChannelIfAny())
        screen_.Read(*channel, ProjectScreenObjects(*channel));
    // Recorded even when nothing could be read, otherwise Compose would find a difference each
    // time and ask for read after read.
    readBeside_ = Edited();
    dirty_ = true;
    ShowCauses();
}

// The causes go on one line, cut to the room right of the box, and in full into the tool tip. With
// the box ending at 180 in a view 500 wide, the label starts at 188 and gets 308 pixels. It must
// run again whenever the view or the box changes width.
void ScreenView::ShowCauses()
{
    const std::vector<std::string> causes = screen_.ReadCauses().Folded();
    std::string line;
    for (const std::string &cause : causes)
        line += (line.empty() ? "" : "; ") + cause;
    const int left = SizeBox->geometry().right() + 8;
    const int width = std::max(0, this->width() - left - 4);
    CausesLabel->setText(CausesLabel->fontMetrics().elidedText(ToQString(line), Qt::ElideRight, width));
    CausesLabel->setToolTip(ToQString(screen_.ReadCauses().Text()));
    CausesLabel->setGeometry(left, 0, width, BarHeight);
}

void ScreenView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ShowCauses();
}

void ScreenView::FillSizeBox()
{
    QSignalBlocker quiet(SizeBox);
    SizeBox->clear();
    std::vector<QSize> sizes = StandardScreenSizes();
    // A custom size gets an entry of its own, so that findData below finds size_ and the box does
    // not end up blank.
    if (std::find(sizes.begin(), sizes.end(), size_) == sizes.end())
        sizes.push_back(size_);
    for (const QSize s : sizes)
        SizeBox->addItem(ToQString(ScreenSizeText(s)), s);
    // This entry carries no data, which is how SizeChosen tells it from a real size.
    SizeBox->addItem(Text(texts::EditorScreenCustom));
    SizeBox->setCurrentIndex(SizeBox->findData(size_));
    SizeBox->adjustSize();
    SizeBox->resize(SizeBox->width(), BarHeight - 2);
    ShowCauses();
}

void ScreenView::SizeChosen(int index)
{
    // An entry without data gives an invalid size, and only then is the user asked to type one.
    QSize chosen = SizeBox->itemData(index).toSize();
    if (!chosen.isValid()) {
        const std::optional<std::string> typed = dialogs().InputText(
            controller_.Title,
            LangFormat(texts::EditorScreenCustomPrompt, {std::to_string(MaxScreenSide)}),
            ScreenSizeText(size_));
        const std::optional<QSize> parsed = typed ? ParseScreenSize(*typed) : std::nullopt;
        if (typed && !parsed)
            dialogs().Message(
                controller_.Title,
                LangFormat(texts::EditorScreenBadSize, {*typed, std::to_string(MaxScreenSide)}));
        if (!parsed) {
            // The box already stands on the custom entry; refilling it puts it back on the size
            // still in force. This serves both a cancelled prompt and text that did not parse,
            // though only the latter gets a message.
            FillSizeBox();
            return;
        }
        chosen = *parsed;
    }
    SetScreenSize(chosen);
}

void ScreenView::SetScreenSize(QSize size)
{
    // The size goes through its text form, so it meets the same limits as a typed one; a size that
    // fails leaves everything as it was.
    if (!ParseScreenSize(ScreenSizeText(size)))
        return;
    size_ = size;
    WriteProjectScreenSize(project_, size);
    FillSizeBox();
    dirty_ = true;
    update();
}

// The kind is fixed to Panel; the name is empty when the controller's ReadEntry is, and Compose
// tests for that.
ScreenObject ScreenView::Edited() const
{
    return {ObjectKind::Panel, controller_.ReadEntry};
}

void ScreenView::Compose()
{
    const ScreenObject edited = Edited();
    // Another object picked: the one edited before is read as its script
    // now holds it, not as the editor last showed it. Not from within a
    // paint, since reading may tell what it could not read.
    if (!(edited == readBeside_) && !rereadPending_) {
        // Several paints may come before the timer fires; the flag keeps them to one read. It is
        // cleared before reading, so a failed read does not block later ones.
        rereadPending_ = true;
        QTimer::singleShot(0, this, [this] {
            rereadPending_ = false;
            Guarded([&] { ReadObjects(); });
            update();
        });
    }
    // The controller's present model and values replace the edited object's state before
    // composing, so edits not yet written show as well.
    if (!edited.name.empty())
        screen_.Update(edited, controller_.State().Model, controller_.State().Values);
    ScreenOptions options;
    options.size = size_;
    options.includeHidden = !controller_.PreviewChoice.asStarted;
    if (!edited.name.empty())
        options.edited = edited;
    composed_ = screen_.Compose(options);
    // Cleared last, so an exception above leaves the picture marked as out of date.
    dirty_ = false;
}

// The area left under the bar: a view of 800 by 624 offers 800 by 600 from y 24. A view lower than
// the bar offers height 0, not a negative one.
ScreenFit ScreenView::Fit() const
{
    return FitScreen(size_, QRect(0, BarHeight, width(), std::max(0, height() - BarHeight)));
}

bool ScreenView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == preview_ && event->type() == QEvent::Resize)
        FollowPreview();
    return QWidget::eventFilter(watched, event);
}

void ScreenView::FollowPreview()
{
    setGeometry(preview_->contentsRect());
}

void ScreenView::paintEvent(QPaintEvent *)
{
    Guarded([&] {
        // Repaints without a change reuse the composed image.
        if (dirty_)
            Compose();
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const ScreenFit fit = Fit();
        painter.drawImage(QRectF(fit.target), composed_);
        // With a screen 1920 wide shown 960 wide, sx is 0.5: an outline at x 100 is drawn 50
        // pixels into the target, and one of width 1 would shrink to 0 but is kept at 1.
        if (const std::optional<QRect> outline = controller_.SelectedElementOutline()) {
            // The outline is in screen pixels; the view may show them smaller.
            const double sx = double(fit.target.width()) / std::max(1, size_.width());
            const double sy = double(fit.target.height()) / std::max(1, size_.height());
            const QRect shown(
                fit.target.x() + int(outline->x() * sx), fit.target.y() + int(outline->y() * sy),
                std::max(1, int(outline->width() * sx)), std::max(1, int(outline->height() * sy)));
            DrawDashedOutline(painter, shown, fit.target, palette().color(QPalette::Highlight));
        }
    });
}

// Other buttons are passed on too, with false as the last argument. The point is converted from
// view to screen pixels first, as in dragging.
void ScreenView::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = Fit().ToScreen(event->position().toPoint());
    Guarded([&] { controller_.Press(p.x(), p.y(), event->button() == Qt::LeftButton); });
}

void ScreenView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = Fit().ToScreen(event->position().toPoint());
    Guarded([&] { controller_.DragTo(p.x(), p.y()); });
}

void ScreenView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Guarded([&] { controller_.Release(); });
}

// Shift makes the step 10 pixels instead of 1, so Shift+Left nudges by -10, 0. Keys not used here
// go to the base class, which leaves them to the parent.
void ScreenView::keyPressEvent(QKeyEvent *event)
{
    // Alt with an arrow belongs to the align keys.
    const int step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    if (event->modifiers() & Qt::AltModifier)
        return QWidget::keyPressEvent(event);
    Guarded([&] { controller_.Nudge(dx, dy); });
}

// The menu is built from the source widget's own actions, so a choice here triggers the same
// action objects; without a source or actions the base class decides.
void ScreenView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!menuSource_ || menuSource_->actions().isEmpty())
        return QWidget::contextMenuEvent(event);
    QMenu::exec(menuSource_->actions(), event->globalPos(), nullptr, this);
}

} // namespace velkora
