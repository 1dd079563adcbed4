/*
 * Works out where windows go and how their sizes and places are stored and shown. FramePlacer puts
 * a window's frame, not its inner area, at a place; while the frame is not known yet it uses the
 * margins last seen and corrects the place from a timer. The other functions work from their
 * arguments alone: they choose free places, parse a rectangle, pack two numbers into one and
 * format sizes.
 */
#include "windows/windowPlacement.h"

#include "controls/sharingSplitter.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace velkora
{

namespace
{
// Shared by all placers, so margins learnt from one window serve the first placing of the next.
std::optional<QMargins> gSeenFrame;

// Equal rectangles are taken as no frame yet. A frame at 100,100 around an inner area at 108,131
// gives left 8 and top 31.
std::optional<QMargins> FrameOf(const QWidget *w)
{
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    if (frame == inner)
        return std::nullopt;
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom());
}
} // namespace

FramePlacer::FramePlacer(QWidget *window) : QObject(window), window_(window) {}

// While a placing is pending this is the place asked for, not where the window happens to be.
QPoint FramePlacer::Place() const
{
    return pending_ ? *pending_ : window_->pos();
}

std::optional<QMargins> FramePlacer::SeenFrame()
{
    return gSeenFrame;
}

void FramePlacer::PlaceAt(QPoint place)
{
    const QSize size = window_->size();
    if (const std::optional<QMargins> frame = FrameOf(window_)) {
        pending_.reset();
        // setGeometry places the inner area, so the margins are added: for place 100,100 and
        // margins 8 and 31 it goes to 108,131.
        window_->setGeometry(QRect(place + QPoint(frame->left(), frame->top()), size));
        return;
    }
    pending_ = place;
    if (gSeenFrame)
        window_->setGeometry(QRect(place + QPoint(gSeenFrame->left(), gSeenFrame->top()), size));
    else
        window_->move(place);
    if (!watch_) {
        watch_ = new QTimer(this);
        watch_->setInterval(50);
        connect(watch_, &QTimer::timeout, this, [this] {
            Check();
            // Done once the place has held for two looks, so a drag of the
            // user's own is not undone.
            held_ = pending_ && FrameOf(window_) && window_->pos() == *pending_ ? held_ + 1 : 0;
            // Gives up at the 201st look, about ten seconds at 50 ms, in case the window never
            // gets a frame or never holds the place.
            if (held_ >= 2 || ++ticks_ > 200) {
                watch_->stop();
                pending_.reset();
            }
        });
    }
    // Reset at each call, so a new place gets the full wait even while the timer runs for an
    // earlier one.
    ticks_ = 0;
    held_ = 0;
    watch_->start();
}

void FramePlacer::Check()
{
    const std::optional<QMargins> frame = FrameOf(window_);
    if (!pending_ || !frame)
        return;
    gSeenFrame = frame;
    if (window_->pos() != *pending_)
        window_->setGeometry(
            QRect(*pending_ + QPoint(frame->left(), frame->top()), window_->size()));
}

// Steps down the diagonal until no taken place lies within half a step. If all tries fail, the
// last place is returned untested.
QPoint FreePlace(QPoint wanted, const std::vector<QPoint> &taken, QSize size, const QRect &screen)
{
    auto isTaken = [&](QPoint p) {
        return std::any_of(taken.begin(), taken.end(),
                           [&](QPoint t) { return (t - p).manhattanLength() < CascadeStep / 2; });
    };
    QPoint p = wanted;
    // Bounded: every editor kind has at most one window, a few more can only
    // come from other programs' windows at the same places.
    for (std::size_t tries = 0; tries <= taken.size() + 1; ++tries) {
        if (!isTaken(p))
            return p;
        p += QPoint(CascadeStep, CascadeStep);
        // Qt's right() and bottom() are the last pixel inside, hence the + 1. Past the edge the
        // search restarts near the top left corner, shifted by 0 to 3 steps, so that repeated
        // restarts differ.
        if (!screen.isEmpty() && (p.x() + size.width() > screen.right() + 1 ||
                                  p.y() + size.height() > screen.bottom() + 1))
            p = screen.topLeft() + QPoint(CascadeStep, CascadeStep) * int(tries % 4);
    }
    return p;
}

QPoint FirstPlace(const QRect &scriptArea, QSize frame, QPoint design, const QRect &screen)
{
    if (scriptArea.isEmpty() || screen.isEmpty())
        return design;
    const int w = frame.width();
    const int h = frame.height();
    // The inner max keeps the upper bound from falling below the lower one when the frame is
    // taller than the screen; std::clamp needs them in order.
    const int top =
        std::clamp(scriptArea.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - h));
    const int roomRight = screen.right() - scriptArea.right();
    const int roomLeft = scriptArea.left() - screen.left();
    // On a screen 1920 wide from 0, a script area ending at pixel 1399 leaves 520, so a frame 500
    // wide goes to x 1400.
    if (roomRight >= w)
        return {scriptArea.right() + 1, top};
    if (roomLeft >= w)
        return {scriptArea.left() - w, top};
    // Nowhere whole beside it: against the screen's edge where more is free.
    if (roomRight >= roomLeft)
        return {std::max(screen.left(), screen.right() + 1 - w), top};
    return {screen.left(), top};
}

// Takes four comma-separated whole numbers, as in "0,0,1920,1040", with nothing after them. A
// missing number, one too large for int, or a width or height not above 0 gives an empty
// rectangle, which FirstPlace answers with the design place.
QRect ParseScreenRect(const std::string &text)
{
    int v[4];
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        std::size_t used = 0;
        try {
            v[i] = std::stoi(text.substr(at), &used);
        } catch (const std::exception &) {
            return {};
        }
        at += used;
        if (i < 3) {
            if (at >= text.size() || text[at] != ',')
                return {};
            ++at;
        }
    }
    if (at != text.size() || v[2] <= 0 || v[3] <= 0)
        return {};
    return {v[0], v[1], v[2], v[3]};
}

int32_t PackGeometry(int high, int low)
{
    // Both go through 16 bits, so a negative low does not spill into the high half; 300 and 200
    // give 19661000. Larger values lose their upper bits.
    uint32_t packed = (uint32_t(uint16_t(high)) << 16) | uint16_t(low);
    return int32_t(packed);
}

QSize UnpackSize(int32_t value)
{
    uint32_t v = uint32_t(value);
    return QSize(int(v >> 16), int(v & 0xFFFF));
}

QPoint UnpackPos(int32_t value)
{
    uint32_t v = uint32_t(value);
    // Unlike sizes, places are read as signed halves, so that -8, stored as 65528, comes back as
    // -8.
    return QPoint(int16_t(uint16_t(v >> 16)), int16_t(uint16_t(v & 0xFFFF)));
}

std::string SizingText(const std::string &windowSizeText, const std::string &previewSizeText,
                       QSize proposed, QSize window, QSize paintBox, int valueList, int previewArea)
{
    // The two areas share the new total width, and the paint box changes by as much as the preview
    // area does: if that goes from 300 to 330, the box gains 30. A change in height goes to the
    // box in full.
    const int total = valueList + previewArea + proposed.width() - window.width();
    const int previewWidth =
        paintBox.width() + total - SharedFirstWidth(valueList, previewArea, total) - previewArea;
    int previewHeight = proposed.height() - window.height() + paintBox.height();
    return windowSizeText + " (" + std::to_string(proposed.width()) + "," +
           std::to_string(proposed.height()) + ")  " + previewSizeText + " (" +
           std::to_string(previewWidth) + "," + std::to_string(previewHeight) + ")";
}

std::string SplitValueName(ObjectKind kind)
{
    return std::string(Traits(kind).languageSection) + "Split";
}

GeometryNames GeometryValueNames(ObjectKind kind)
{
    const KindTraits &t = Traits(kind);
    return {t.writeSizeName, t.writePosName, t.readSizeName, t.readPosName};
}

} // namespace velkora
