#pragma once
// How a preview picture is shown in its window: zoomed by a whole percentage
// and panned by a screen offset. A window maps the mouse through it to the
// picture's own pixels (where picking, dragging and hit rectangles work) and
// draws through it the other way; nothing here knows a widget.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

namespace velkora
{

class ViewTransform
{
  public:
    static constexpr int MinPercent = 25;
    static constexpr int MaxPercent = 1600;
    // From here on a grid between the picture's pixels is worth drawing.
    static constexpr int PixelGridPercent = 800;

    int Percent() const { return percent_; }
    // Where the picture's top left corner is on the screen.
    QPoint Offset() const;
    void SetOffset(QPoint offset);
    void PanBy(QPoint delta);

    // The zoom held within MinPercent..MaxPercent; the picture pixel under
    // `screenAnchor` stays under it (to the pixel the rounding allows).
    void ZoomAbout(int percent, QPoint screenAnchor);
    // The next larger or smaller of the usual steps, about `screenAnchor`.
    void ZoomIn(QPoint screenAnchor);
    void ZoomOut(QPoint screenAnchor);
    // The largest step at which all of `picture` fits into `viewport`
    // (never past 100 %), centred; 1:1 about the viewport's centre.
    void Fit(QSize picture, QSize viewport);
    void OneToOne(QSize viewport);
    bool ShowsPixelGrid() const { return percent_ >= PixelGridPercent; }

    // The picture pixel a screen pixel shows (rounded toward minus infinity,
    // so the left of the picture is as exact as its right).
    QPoint ToPicture(QPoint screen) const;
    // The screen position of a picture point's top left corner.
    QPoint ToScreen(QPoint picture) const;
    // The screen pixels that picture pixels `rect` cover.
    QRect ToScreen(const QRect &rect) const;
    // The picture pixels a screen rectangle touches (the rubber band).
    QRect ToPictureRect(const QRect &screen) const;
    // The picture's size on the screen.
    QSize ScreenSize(QSize picture) const;

    // The usual zoom steps, in percent.
    static const std::vector<int> &Steps();

  private:
    // In 1/Sub of a screen pixel, so that zooming in and out again about the
    // same point leaves the picture where it was.
    static constexpr std::int64_t Sub = 256;
    int percent_ = 100;
    std::int64_t offsetX_ = 0;
    std::int64_t offsetY_ = 0;
};

} // namespace velkora
