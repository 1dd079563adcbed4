#include "controls/toolIcons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

#include <cmath>

namespace velkora
{
namespace
{

// Every icon is drawn on a 16 x 16 grid, scaled to the size asked for.
constexpr qreal Grid = 16;

struct Inks {
    QColor ink;    // lines and glyphs
    QColor face;   // the inside of a drawn control
    QColor base;   // the inside of a drawn window
    QColor accent; // what stands out: a title bar, a bar's fill, a knob
    QColor red;    // delete and cancel
    QColor green;  // OK
};

Inks InksFor(QIcon::Mode mode)
{
    const QPalette pal = QGuiApplication::palette();
    const QPalette::ColorGroup group =
        mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
    Inks inks;
    // A selected item lies on the highlight colour.
    inks.ink = pal.color(group, mode == QIcon::Selected ? QPalette::HighlightedText
                                                        : QPalette::ButtonText);
    inks.face = pal.color(group, QPalette::Button);
    inks.base = pal.color(group, QPalette::Base);
    inks.accent = pal.color(group, QPalette::Highlight);
    // Signal colours keep their hue; on a dark face they are lighter.
    const bool darkFace = pal.color(group, QPalette::Button).lightness() < 128;
    inks.red = darkFace ? QColor(0xff, 0x6e, 0x6e) : QColor(0xc0, 0x10, 0x10);
    inks.green = darkFace ? QColor(0x6c, 0xd8, 0x6c) : QColor(0x10, 0x80, 0x20);
    if (mode == QIcon::Disabled) {
        inks.accent = inks.ink;
        inks.red = inks.ink;
        inks.green = inks.ink;
    }
    return inks;
}

// The element pictures are lines and fills on whole grid cells, drawn
// without smoothing: at any whole ratio their edges fall on pixel edges.
void DrawElementPicture(QPainter &p, ToolIcon which, const Inks &c)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(c.ink, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    switch (which) {
    case ToolIcon::Panel:
        p.setBrush(c.face);
        p.drawRect(1, 2, 13, 11);
        p.fillRect(2, 3, 12, 2, c.accent);
        break;
    case ToolIcon::Button:
        p.setBrush(c.face);
        p.drawRect(1, 4, 13, 8);
        p.fillRect(3, 7, 9, 2, c.ink);
        break;
    case ToolIcon::Digits: {
        QFont font(QString::fromLatin1("DejaVu Sans"));
        font.setPixelSize(8);
        font.setBold(true);
        p.setFont(font);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.drawText(QRectF(0, 0, Grid, Grid), Qt::AlignCenter, QString::fromLatin1("12"));
        break;
    }
    case ToolIcon::Window:
        p.setBrush(c.base);
        p.drawRect(1, 1, 13, 13);
        p.drawRect(4, 4, 7, 7);
        break;
    case ToolIcon::HorizontalBar:
        p.setBrush(c.base);
        p.drawRect(1, 5, 13, 5);
        p.fillRect(2, 6, 7, 4, c.accent);
        break;
    case ToolIcon::VerticalBar:
        p.setBrush(c.base);
        p.drawRect(5, 1, 5, 13);
        p.fillRect(6, 7, 4, 7, c.accent);
        break;
    case ToolIcon::HorizontalSlider:
        p.drawLine(1, 8, 14, 8);
        p.setBrush(c.accent);
        p.drawRect(6, 4, 3, 8);
        break;
    case ToolIcon::VerticalSlider:
        p.drawLine(8, 1, 8, 14);
        p.setBrush(c.accent);
        p.drawRect(4, 6, 8, 3);
        break;
    default:
        break;
    }
}

// An arrow head at `tip`, pointing along `angle` (degrees, counter-clockwise
// from the positive x axis, as on the screen with y pointing down).
QPainterPath ArrowHead(QPointF tip, qreal angle, qreal length)
{
    const qreal a = qDegreesToRadians(angle);
    const QPointF back(-std::cos(a) * length, std::sin(a) * length);
    const QPointF side(-std::sin(a) * length * 0.7, -std::cos(a) * length * 0.7);
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip + back + side);
    head.lineTo(tip + back - side);
    head.closeSubpath();
    return head;
}

void DrawCross(QPainter &p, const QColor &colour, qreal inset, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(inset, inset), QPointF(Grid - inset, Grid - inset));
    p.drawLine(QPointF(Grid - inset, inset), QPointF(inset, Grid - inset));
}

// A curved arrow from the lower right up and over to the left; mirrored for redo.
void DrawTurnArrow(QPainter &p, const QColor &colour, bool mirrored)
{
    if (mirrored) {
        p.translate(Grid, 0);
        p.scale(-1, 1);
    }
    QPainterPath stem;
    stem.moveTo(12.5, 13);
    stem.cubicTo(14.5, 8.5, 11, 5, 7, 5.5);
    stem.lineTo(5.5, 5.5);
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(stem);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(ArrowHead(QPointF(1.5, 5.5), 180, 4.5));
}

void DrawToolIcon(QPainter &p, ToolIcon which, const Inks &c)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (which) {
    case ToolIcon::Refresh: {
        // Three quarters of a circle, clockwise from the top, the arrow at its end.
        const QRectF circle(2.5, 2.5, 11, 11);
        p.setPen(QPen(c.ink, 1.6, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(circle, 90 * 16, -270 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(c.ink);
        p.drawPath(ArrowHead(QPointF(2.5, 4), 90, 4.2));
        break;
    }
    case ToolIcon::Close:
        DrawCross(p, c.ink, 3.5, 1.8);
        break;
    case ToolIcon::Undo:
        DrawTurnArrow(p, c.ink, false);
        break;
    case ToolIcon::Redo:
        DrawTurnArrow(p, c.ink, true);
        break;
    case ToolIcon::Delete:
        DrawCross(p, c.red, 3, 2.6);
        break;
    case ToolIcon::Ok: {
        QPainterPath tick;
        tick.moveTo(2.5, 8.5);
        tick.lineTo(6.5, 12.5);
        tick.lineTo(13.5, 3.5);
        p.setPen(QPen(c.green, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        break;
    }
    case ToolIcon::Cancel:
        DrawCross(p, c.red, 3.5, 2.2);
        break;
    default:
        DrawElementPicture(p, which, c);
        break;
    }
}

class ToolIconEngine : public QIconEngine
{
  public:
    explicit ToolIconEngine(ToolIcon which) : which_(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // A square in the middle of the rectangle.
        const int side = std::min(rect.width(), rect.height());
        if (side <= 0)
            return;
        painter->save();
        painter->translate(rect.x() + (rect.width() - side) / 2,
                           rect.y() + (rect.height() - side) / 2);
        painter->scale(side / Grid, side / Grid);
        DrawToolIcon(*painter, which_, InksFor(mode));
        painter->restore();
    }

    // QIcon asks for the device pixels a size takes on its screen, so each
    // ratio gets a picture drawn at its own resolution, never one scaled up.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (size.isEmpty())
            return QPixmap();
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(), size), mode, state);
        return pm;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new ToolIconEngine(which_); }
    QString key() const override { return QString::fromLatin1("velkora.tool"); }

  private:
    ToolIcon which_;
};

} // namespace

QIcon MakeToolIcon(ToolIcon which)
{
    return QIcon(new ToolIconEngine(which));
}

} // namespace velkora
