#pragma once
// The editor window's frame and split: where a kind's editor opens the first
// time, the geometry stored per kind, a border drag as the window system
// reports it, and the top bar's controls following the split.
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

class QMoveEvent;
class QResizeEvent;
class QTimer;

namespace velkora
{

class FramePlacer;
class TfrmEditor;

// What the top bar's places after a split depend on, in the bar's pixels.
struct TopBarInput {
    int split = 0;            // the split handle's left edge
    int selectorRight = 0;    // where the element selector ends
    int selectorMinWidth = 0; // the narrowest the selector's names allow
    bool hasElements = false;
    int selectorEarliest = 0; // the leftmost the selector may start
    int objectChooserLeft = 0;
    int refreshWidth = 0;
};

struct TopBarPlaces {
    int fogLeft = 0;
    int previewLeft = 0;
    int selectorLeft = 0; // the element selector and its label
    int selectorWidth = 0;
    int objectChooserWidth = 0;
    int refreshLeft = 0;
};

// The element selector ends at the delete button and starts at the split,
// unless that leaves it too narrow for its names: then it and the preview
// box before it stand further left, over the value list's part of the bar,
// and the object chooser there gives way. So the preview area may shrink to
// a sliver and the names are still read whole.
TopBarPlaces TopBarAfterSplit(const TopBarInput &in);

class EditorGeometry : public QObject
{
  public:
    // How long the window system stays quiet before a drag counts as ended.
    static constexpr int SizeMoveQuietMs = 300;

    explicit EditorGeometry(TfrmEditor &window);

    // The frame's place on the screen: where the window manager put it, or
    // where it goes as soon as the manager has framed the window.
    QPoint FramePlace() const;
    bool PlacementPending() const;
    // At the first show: the design place, unless the window was placed
    // already; then the kind's stored geometry, written first when none exists yet.
    void PlaceAtDesign();
    void Restore();
    // Another editor standing at this one's place: this one moves aside.
    void MoveClearOfOtherEditors();
    void Store();

    // The window's resize and move events from the window system.
    void Resized(const QResizeEvent &event);
    void Moved(const QMoveEvent &event);
    // The three window messages of a border drag: a proposed new size, a
    // move, and the end of the size-or-move.
    void Sizing(QSize proposed, QSize window, QSize paintBox);
    void Moving();
    void ExitSizeMove();

    void SplitterMoved();
    void FollowSplit();
    // The element selector's narrowest width follows the names it holds.
    void ChooserNamesChanged();

  private:
    // The first use of an editor kind: beside the host's scripts, with room
    // for a 640 x 480 preview, where the screen allows.
    void PlaceForFirstUse();
    void WriteIfAbsent();
    void Read();
    void PlaceFrameAt(QPoint place);
    // Where the object chooser starts: after its label, with room for a time.
    int ObjectChooserLeft() const;
    void SetSizingCaption(const QString &text);

    TfrmEditor &w_;
    FramePlacer *placer_ = nullptr;
    QTimer *sizeMoveEnd_ = nullptr;
    bool resizedThisTurn_ = false;
    int chooserMinWidth_;
};

} // namespace velkora
