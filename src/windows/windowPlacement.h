#pragma once
// Where an editor window opens and how its geometry is stored: when its
// remembered place is already taken by another editor, both must stay visible.
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "model/objectKind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QTimer;
class QWidget;

namespace velkora
{

// Puts a top-level window's frame at a place. Before the window manager has
// framed the window its frame is not known: the frame of an earlier window
// stands in, and once framed the window is put right. The manager's answer
// comes later, and Qt's idea of the place may lag behind it: the place is
// checked for a while, long enough for a manager slowed by a busy machine.
class FramePlacer : public QObject
{
  public:
    explicit FramePlacer(QWidget *window);

    // Where the manager put the frame, or where it goes once it is framed.
    QPoint Place() const;
    // Whether the frame still waits to be framed or put in its place.
    bool Pending() const { return pending_.has_value(); }
    void PlaceAt(QPoint place);
    // Run when the window moved: once the manager has framed the window and
    // put it where it thinks right, the frame goes where it belongs, so the
    // place stored at close is the place restored.
    void Check();
    // The frame the window manager gives a window, as last seen; every
    // editor gets the same.
    static std::optional<QMargins> SeenFrame();

  private:
    QWidget *window_;
    std::optional<QPoint> pending_;
    QTimer *watch_ = nullptr;
    int ticks_ = 0;
    int held_ = 0;
};

// How far a window is moved down and to the right past one that stands at its place.
inline constexpr int CascadeStep = 32;

// `wanted` when no window of `taken` stands within half a step of it; else
// the first place a step further down and to the right that is free. A
// window that would leave `screen` that way starts again at the screen's
// top-left corner. `screen` empty: no screen limit.
QPoint FreePlace(QPoint wanted, const std::vector<QPoint> &taken, QSize size, const QRect &screen);

// The frame of an editor opened for the first time: beside `scriptArea` (the
// host's scripts, on the screen), right of it or else left of it, where
// `screen` holds the whole frame there; else at the screen's edge on the side
// with more room, covering as little of the scripts as it can. Its top is
// the script area's, kept on the screen. Without a script area: `design`.
QPoint FirstPlace(const QRect &scriptArea, QSize frame, QPoint design, const QRect &screen);

// "left,top,width,height" as the host gives its script area; empty when the
// text is not four numbers with a positive size.
QRect ParseScreenRect(const std::string &text);

// Window geometry is stored as two 16-bit halves of one 32-bit value: width
// and height, or left and top.
int32_t PackGeometry(int high, int low);
// Sizes come back as unsigned halves.
QSize UnpackSize(int32_t value);
// Positions come back as signed halves, so a window closed partly off the
// left or top edge of the screen returns there.
QPoint UnpackPos(int32_t value);

// The size display while a border is dragged: the window size asked for and
// the preview size that would result from it, with the value list `valueList`
// and the preview area `previewArea` wide now.
std::string SizingText(const std::string &windowSizeText, const std::string &previewSizeText,
                       QSize proposed, QSize window, QSize paintBox, int valueList,
                       int previewArea);

// The settings value of the value list's width, one per kind.
std::string SplitValueName(ObjectKind kind);

// The names of a kind's Size and Pos values; the View editor reads its values
// under names spelled differently from those it writes.
struct GeometryNames {
    const char *writeSize;
    const char *writePos;
    const char *readSize;
    const char *readPos;
};
GeometryNames GeometryValueNames(ObjectKind kind);

} // namespace velkora
