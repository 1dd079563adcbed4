#pragma once
#include <QFrame>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

class QResizeEvent;

namespace velkora
{

// A panel without bevel whose children keep their distance to its right edge
// when they are anchored there (and stretch when anchored on both sides). A
// child anchored on both sides keeps the bounds the panel gives it, even one
// that sizes itself to its contents, as a combo box does.
class TPanel : public QFrame
{
  public:
    enum Anchors { AnchorLeft = 1, AnchorRight = 2, AnchorLeftRight = 3 };
    TPanel(QWidget *parent, const char *name, int designWidth, int height);

    // Places `w` at design coordinates with its anchors.
    void Place(QWidget *w, int x, int y, int width, int height, int anchors = AnchorLeft);
    // Moves `w` and measures its right distance anew.
    void SetBounds(QWidget *w, int x, int y, int width, int height);

    std::function<void()> OnResize;

  protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    struct Anchored {
        QWidget *widget;
        int anchors;
        int rightMargin;
        QRect bounds;
    };
    Anchored *Find(QWidget *w);
    std::vector<Anchored> anchored_;
};

} // namespace velkora
