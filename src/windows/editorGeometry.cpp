#include "windows/editorGeometry.h"

#include "controls/kivValueList.h"
#include "editor/editorKind.h"
#include "platform/codePage.h"
#include "platform/eventGuard.h"
#include "platform/pluginState.h"
#include "platform/vocabulary.h"
#include "windows/editorWindow.h"
#include "windows/windowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace velkora
{

TopBarPlaces TopBarAfterSplit(const TopBarInput &in)
{
    TopBarPlaces p;
    const int s = in.split;
    p.fogLeft = s + 84;
    int selectorLeft = s + 84;
    if (in.hasElements)
        selectorLeft = std::max(std::min(selectorLeft, in.selectorRight - in.selectorMinWidth),
                                in.selectorEarliest);
    const int shift = s + 84 - selectorLeft;
    p.previewLeft = s + 11 - shift;
    p.selectorLeft = selectorLeft;
    p.selectorWidth = in.selectorRight - selectorLeft;
    const int objectRight = s - shift;
    p.objectChooserWidth = std::max(0, objectRight - in.objectChooserLeft - in.refreshWidth - 3);
    p.refreshLeft = objectRight - in.refreshWidth;
    return p;
}

EditorGeometry::EditorGeometry(TfrmEditor &window)
    : QObject(&window), w_(window), chooserMinWidth_(TfrmEditor::ElementSelectorWidth)
{
    placer_ = new FramePlacer(&window);
    sizeMoveEnd_ = new QTimer(this);
    sizeMoveEnd_->setObjectName("sizeMoveEnd");
    sizeMoveEnd_->setSingleShot(true);
    sizeMoveEnd_->setInterval(SizeMoveQuietMs);
    connect(sizeMoveEnd_, &QTimer::timeout, this, [this] {
        // A drag the application itself sees is not over while a button is held.
        if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            sizeMoveEnd_->start();
            return;
        }
        Guarded([&] { w_.WMExitSizeMove(); });
    });
}

QPoint EditorGeometry::FramePlace() const
{
    return placer_->Place();
}

bool EditorGeometry::PlacementPending() const
{
    return placer_->Pending();
}

void EditorGeometry::PlaceFrameAt(QPoint place)
{
    placer_->PlaceAt(place);
}

void EditorGeometry::PlaceAtDesign()
{
    // The design place is given once the window has its frame: the place that
    // is stored and restored is the frame's.
    if (!w_.testAttribute(Qt::WA_Moved))
        PlaceFrameAt(QPoint(TfrmEditor::DesignLeft, TfrmEditor::DesignTop));
}

void EditorGeometry::Restore()
{
    WriteIfAbsent();
    Read();
}

void EditorGeometry::WriteIfAbsent()
{
    GeometryNames names = GeometryValueNames(w_.Kind);
    SettingsFile &settings = Settings();
    if (settings.ValueExists(names.writeSize))
        return;
    PlaceForFirstUse();
    settings.WriteInteger(names.writeSize, PackGeometry(w_.width(), w_.height()));
    const QPoint place = FramePlace();
    settings.WriteInteger(names.writePos, PackGeometry(place.x(), place.y()));
}

void EditorGeometry::Read()
{
    GeometryNames names = GeometryValueNames(w_.Kind);
    SettingsFile &settings = Settings();
    // A value changed by hand into another type, or a Pos value removed by
    // hand, costs only the remembered geometry: the window opens at its
    // design place and stores a readable value when it closes.
    try {
        w_.resize(UnpackSize(settings.ReadInteger(names.readSize)));
        if (settings.ValueExists(names.readPos))
            PlaceFrameAt(UnpackPos(settings.ReadInteger(names.readPos)));
        if (const std::string split = SplitValueName(w_.Kind); settings.ValueExists(split)) {
            const QList<int> sides = w_.Splitter1->sizes();
            const int total = sides.size() == 2 ? sides[0] + sides[1] : 0;
            const int first = std::clamp(settings.ReadInteger(split), 1, std::max(1, total - 1));
            if (total > 1) {
                w_.Splitter1->setSizes({first, total - first});
                FollowSplit();
            }
        }
    } catch (const std::exception &e) {
        ReportUnexpected(e);
    }
}

void EditorGeometry::PlaceForFirstUse()
{
    const QRect area = w_.screen() ? w_.screen()->availableGeometry() : QRect();
    // Until the manager has framed an editor its frame is guessed on the
    // large side, so a window beside the scripts does not reach over them.
    const QMargins frame = FramePlacer::SeenFrame().value_or(QMargins(16, 48, 16, 16));
    const QSize inner(TfrmEditor::FirstPreviewWidth + TfrmEditor::DesignWidth -
                          TfrmEditor::DesignPaintBoxWidth,
                      TfrmEditor::FirstPreviewHeight + TfrmEditor::DesignHeight -
                          TfrmEditor::DesignPaintBoxHeight);
    const QSize outer = inner.grownBy(frame);
    // A screen too small for that keeps the design geometry.
    if (area.isEmpty() || area.width() < outer.width() || area.height() < outer.height())
        return;
    QRect scripts;
    if (TGSTCommon *channel = ChannelIfAny()) {
        try {
            scripts = ParseScreenRect(channel->GetBuilderValue("scriptarea").ToText());
        } catch (const std::exception &) {
            // A host that does not know the question: the design place.
        }
    }
    w_.resize(inner);
    // The room goes to the preview; the value list keeps its design width.
    const QList<int> sides = w_.Splitter1->sizes();
    const int total = sides.size() == 2 ? sides[0] + sides[1] : 0;
    const int list =
        TfrmEditor::DesignWidth - TfrmEditor::DesignPaintBoxWidth - w_.Splitter1->handleWidth();
    if (total > list) {
        w_.Splitter1->setSizes({list, total - list});
        FollowSplit();
    }
    PlaceFrameAt(
        FirstPlace(scripts, outer, QPoint(TfrmEditor::DesignLeft, TfrmEditor::DesignTop), area));
}

void EditorGeometry::MoveClearOfOtherEditors()
{
    std::vector<QPoint> taken;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<TfrmEditor *>(w); editor && editor != &w_ && w->isVisible())
            taken.push_back(editor->FramePlace());
    const QRect area = w_.screen() ? w_.screen()->availableGeometry() : QRect();
    const QPoint place = FreePlace(FramePlace(), taken, w_.frameGeometry().size(), area);
    if (place != FramePlace())
        PlaceFrameAt(place);
}

void EditorGeometry::Store()
{
    GeometryNames names = GeometryValueNames(w_.Kind);
    SettingsFile &settings = Settings();
    settings.WriteInteger(names.writeSize, PackGeometry(w_.width(), w_.height()));
    const QPoint place = FramePlace();
    settings.WriteInteger(names.writePos, PackGeometry(place.x(), place.y()));
    settings.WriteInteger(SplitValueName(w_.Kind), w_.KivValueList1->width());
}

void EditorGeometry::Resized(const QResizeEvent &event)
{
    const int splitBefore = w_.Splitter1->handle(1)->x();
    // Only a size the window system proposes counts as the user's drag; the
    // window's own resizes (its remembered geometry) do not. The controls
    // still have their old places here, so the paint box shows its size
    // before the change.
    if (event.spontaneous() && !w_.Initialising && event.oldSize().isValid() &&
        event.size() != event.oldSize()) {
        Guarded([&] { w_.WMSizing(event.size(), event.oldSize(), w_.PaintBox1->size()); });
        // A drag on the left or top border also moves the window; the window
        // system reports that move right after the resize, in the same turn
        // of the event loop, and it is no move of the window.
        resizedThisTurn_ = true;
        QTimer::singleShot(0, this, [this] { resizedThisTurn_ = false; });
        sizeMoveEnd_->start();
    }
    w_.AlignBars();
    // Also when the split stays: the element selector may have room again.
    // Before the first show the split has no place yet.
    if (!w_.Initialising || w_.Splitter1->handle(1)->x() != splitBefore)
        FollowSplit();
}

void EditorGeometry::Moved(const QMoveEvent &event)
{
    placer_->Check();
    if (event.spontaneous() && !w_.Initialising) {
        if (!resizedThisTurn_)
            Guarded([&] { w_.WMMoving(); });
        sizeMoveEnd_->start();
    }
}

void EditorGeometry::Sizing(QSize proposed, QSize window, QSize paintBox)
{
    w_.Sizing = true;
    SetSizingCaption(ToQString(
        SizingText(LangString(texts::EditorWindowSize), LangString(texts::EditorPreviewSize),
                   proposed, window, paintBox, w_.KivValueList1->width(), w_.Panel4->width())));
}

void EditorGeometry::Moving()
{
    w_.Sizing = false;
}

void EditorGeometry::ExitSizeMove()
{
    if (!w_.Sizing)
        return;
    SetSizingCaption(QString());
    w_.Panel4Resize();
    WaitCursor wait;
    w_.Controller().Redraw();
}

void EditorGeometry::SetSizingCaption(const QString &text)
{
    QLabel *label = w_.sizinglabel;
    const QRect r = label->geometry();
    const int right = r.x() + r.width();
    label->setText(text);
    const int width = text.isEmpty() ? 3 : label->sizeHint().width();
    w_.Panel1->SetBounds(label, right - width, r.y(), width, r.height());
}

void EditorGeometry::SplitterMoved()
{
    FollowSplit();
    // The preview area has a new size; what it newly shows is drawn at once.
    if (w_.CheckBox1->isChecked())
        w_.Controller().Redraw();
}

int EditorGeometry::ObjectChooserLeft() const
{
    constexpr int DesignChooserLeft = 40;
    const QLabel *label = w_.Label2;
    const QVariant base = label->property("baseCaption");
    if (!base.isValid() || label->text() == base.toString())
        return DesignChooserLeft;
    // Room for a four-digit time, so the chooser does not move with every drawing.
    const QString widest =
        ToQString(LangFormat(texts::EditorDrawingTime, {FromQString(base.toString()), "0000"}));
    const int needed =
        std::max(label->fontMetrics().horizontalAdvance(widest), label->sizeHint().width());
    return std::max(DesignChooserLeft, label->x() + needed + 4);
}

void EditorGeometry::FollowSplit()
{
    TPanel *bar = w_.Panel2;
    const QRect ex = w_.ComboBoxEx1->geometry();
    TopBarInput in;
    // The handle's left edge, in the top bar's coordinates as well.
    in.split = w_.Splitter1->handle(1)->x();
    // The delete button keeps its distance to the window's edge; the box's own
    // right end may lie under the buttons once the window was narrowed past it.
    in.selectorRight = w_.SpeedButton9->x() + 1;
    in.selectorMinWidth = chooserMinWidth_;
    in.hasElements = KindOf(w_.Kind).HasElements();
    in.selectorEarliest = w_.Label1->x() + w_.Label1->width() + 6 + 73;
    in.objectChooserLeft = ObjectChooserLeft();
    in.refreshWidth = w_.SpeedButton1->width();
    const TopBarPlaces p = TopBarAfterSplit(in);

    auto setLeft = [bar](QWidget *w, int left) {
        const QRect r = w->geometry();
        bar->SetBounds(w, left, r.y(), r.width(), r.height());
    };
    setLeft(w_.CheckBox2, p.fogLeft);
    setLeft(w_.CheckBox1, p.previewLeft);
    setLeft(w_.Label3, p.selectorLeft);
    bar->SetBounds(w_.ComboBoxEx1, p.selectorLeft, ex.y(), p.selectorWidth, ex.height());
    const QRect c = w_.ComboBox1->geometry();
    bar->SetBounds(w_.ComboBox1, in.objectChooserLeft, c.y(), p.objectChooserWidth, c.height());
    const QRect b = w_.SpeedButton1->geometry();
    bar->SetBounds(w_.SpeedButton1, p.refreshLeft, b.y(), b.width(), b.height());
}

void EditorGeometry::ChooserNamesChanged()
{
    // As wide as the design gives it, and wider where a name it holds needs
    // more, up to twice that. The box measures its names itself (it adjusts
    // its size hint to its contents) and is placed by hand, not by that hint.
    const int width =
        std::clamp(w_.ComboBoxEx1->sizeHint().width(), TfrmEditor::ElementSelectorWidth,
                   2 * TfrmEditor::ElementSelectorWidth);
    if (width == chooserMinWidth_)
        return;
    chooserMinWidth_ = width;
    if (!w_.Initialising)
        FollowSplit();
}

} // namespace velkora
