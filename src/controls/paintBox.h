#pragma once
#include <QColor>
#include <QRect>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QPaintEvent;

namespace velkora
{

// The preview's drawing area: paint and mouse events go to the owner.
class TPaintBox : public QWidget
{
  public:
    explicit TPaintBox(QWidget *parent);

    std::function<void(QPainter &)> OnPaint;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnMouseDown;
    std::function<void(Qt::MouseButtons, Qt::KeyboardModifiers, int, int)> OnMouseMove;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnMouseUp;
    // True when the key was used.
    std::function<bool(int, Qt::KeyboardModifiers)> OnKeyDown;

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// A dashed outline along `r`'s edge pixels, sharp at any whole pixel ratio;
// only what lies in `visible` is drawn, however far `r` reaches.
void DrawDashedOutline(QPainter &p, const QRect &r, const QRect &visible, const QColor &colour);

} // namespace velkora
