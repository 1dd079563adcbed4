/*
 * Converts between screen and picture pixels in 64-bit integer arithmetic, from a percentage and
 * an offset kept in fractions of a screen pixel. ToPicture rounds down and ToScreen rounds up, so
 * both agree on the screen pixel where a picture pixel begins. ZoomIn, ZoomOut and OneToOne go
 * through ZoomAbout, which rescales the offset, while Fit sets percentage and offset afresh.
 */
#include "preview/viewTransform.h"

#include <algorithm>
#include <climits>

namespace velkora
{

namespace
{

// Plain division truncates toward zero and would give 0 for both -1 / 256 and 1 / 256; here the
// first gives -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int Clamp32(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

} // namespace

const std::vector<int> &ViewTransform::Steps()
{
    static const std::vector<int> steps{25,  33,  50,  67,  100,  150, 200,
                                        300, 400, 600, 800, 1200, 1600};
    return steps;
}

QPoint ViewTransform::Offset() const
{
    return QPoint(Clamp32(FloorDiv(offsetX_, Sub)), Clamp32(FloorDiv(offsetY_, Sub)));
}

void ViewTransform::SetOffset(QPoint offset)
{
    offsetX_ = std::int64_t(offset.x()) * Sub;
    offsetY_ = std::int64_t(offset.y()) * Sub;
}

void ViewTransform::PanBy(QPoint delta)
{
    // Adding whole pixels keeps the fraction that a zoom left in the offset; SetOffset discards
    // it.
    offsetX_ += std::int64_t(delta.x()) * Sub;
    offsetY_ += std::int64_t(delta.y()) * Sub;
}

QPoint ViewTransform::ToPicture(QPoint s) const
{
    const auto one = [this](std::int64_t v, std::int64_t offset) {
        return Clamp32(FloorDiv((v * Sub - offset) * 100, std::int64_t(percent_) * Sub));
    };
    return QPoint(one(s.x(), offsetX_), one(s.y(), offsetY_));
}

QPoint ViewTransform::ToScreen(QPoint p) const
{
    // The first screen pixel that shows picture pixel p: the smallest s with
    // (s * Sub - offset) * 100 >= p * percent * Sub.
    const auto one = [this](std::int64_t v, std::int64_t offset) {
        // Negating before and after FloorDiv rounds up: at 33 % with no offset, picture pixel 4
        // lies at 1.32 and gives screen pixel 2.
        return Clamp32(-FloorDiv(-(v * percent_ * Sub + offset * 100), 100 * Sub));
    };
    return QPoint(one(p.x(), offsetX_), one(p.y(), offsetY_));
}

QRect ViewTransform::ToScreen(const QRect &r) const
{
    const QPoint topLeft = ToScreen(r.topLeft());
    // Maps the corner just past the rectangle, so that neighbouring rectangles meet without gap or
    // overlap; below 100 % a side can shrink to 0.
    const QPoint end = ToScreen(QPoint(r.x() + r.width(), r.y() + r.height()));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

QRect ViewTransform::ToPictureRect(const QRect &screen) const
{
    const QRect n = screen.normalized();
    return QRect(ToPicture(n.topLeft()), ToPicture(n.bottomRight()));
}

QSize ViewTransform::ScreenSize(QSize picture) const
{
    const std::int64_t w = -FloorDiv(-std::int64_t(picture.width()) * percent_, 100);
    const std::int64_t h = -FloorDiv(-std::int64_t(picture.height()) * percent_, 100);
    return QSize(Clamp32(w), Clamp32(h));
}

void ViewTransform::ZoomAbout(int percent, QPoint anchor)
{
    percent = std::clamp(percent, MinPercent, MaxPercent);
    // The anchor's point of the picture stays where it is on the screen.
    const auto one = [&](std::int64_t v, std::int64_t offset) {
        const std::int64_t at = v * Sub;
        // From 100 % to 200 % about screen pixel 10 with offset 0, this gives 2560 - 5120 = -2560,
        // an offset of -10 pixels, and pixel 10 still shows picture pixel 10.
        return at - FloorDiv((at - offset) * percent, percent_);
    };
    offsetX_ = one(anchor.x(), offsetX_);
    offsetY_ = one(anchor.y(), offsetY_);
    // Set last, because both offsets are computed from the old percentage.
    percent_ = percent;
}

void ViewTransform::ZoomIn(QPoint anchor)
{
    for (int step : Steps())
        if (step > percent_) {
            ZoomAbout(step, anchor);
            return;
        }
}

void ViewTransform::ZoomOut(QPoint anchor)
{
    const std::vector<int> &steps = Steps();
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (*it < percent_) {
            ZoomAbout(*it, anchor);
            return;
        }
}

void ViewTransform::Fit(QSize picture, QSize viewport)
{
    // Stays in force when no step fits; the centring below then gives a negative offset.
    percent_ = MinPercent;
    for (int step : Steps()) {
        if (step > 100)
            break;
        if (std::int64_t(picture.width()) * step <= std::int64_t(viewport.width()) * 100 &&
            std::int64_t(picture.height()) * step <= std::int64_t(viewport.height()) * 100)
            percent_ = step;
    }
    const QSize shown = ScreenSize(picture);
    SetOffset(
        QPoint((viewport.width() - shown.width()) / 2, (viewport.height() - shown.height()) / 2));
}

void ViewTransform::OneToOne(QSize viewport)
{
    ZoomAbout(100, QPoint(viewport.width() / 2, viewport.height() / 2));
}

} // namespace velkora
