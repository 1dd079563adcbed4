/*
 * Keeps child widgets at a fixed distance from the panel's right edge while the panel is resized.
 * Place and SetBounds record a child's right margin and bounds, resizeEvent works out new bounds
 * from them, and eventFilter puts back a stretched child that changes its own geometry. The bounds
 * are stored before setGeometry runs, because the filter compares against them.
 */
#include "controls/anchorPanel.h"

#include <QResizeEvent>

#include <algorithm>

namespace velkora
{

TPanel::TPanel(QWidget *parent, const char *name, int designWidth, int height) : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    resize(designWidth, height);
}

TPanel::Anchored *TPanel::Find(QWidget *w)
{
    for (Anchored &a : anchored_)
        if (a.widget == w)
            return &a;
    return nullptr;
}

void TPanel::Place(QWidget *w, int x, int y, int width, int height, int anchors)
{
    if (Anchored *a = Find(w))
        a->anchors = anchors;
    else
        anchored_.push_back({w, anchors, 0, {}});
    // Looked up again because push_back may have moved the entries.
    Anchored *a = Find(w);
    a->rightMargin = this->width() - (x + width);
    a->bounds = QRect(x, y, width, height);
    if (anchors == AnchorLeftRight)
        w->installEventFilter(this);
    w->setGeometry(x, y, width, height);
}

void TPanel::SetBounds(QWidget *w, int x, int y, int width, int height)
{
    if (Anchored *a = Find(w)) {
        a->rightMargin = this->width() - (x + std::max(0, width));
        a->bounds = QRect(x, y, std::max(0, width), height);
    }
    w->setGeometry(x, y, std::max(0, width), height);
}

void TPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    for (Anchored &a : anchored_) {
        if (!(a.anchors & AnchorRight))
            continue;
        QRect r = a.widget->geometry();
        // With a margin of 10 and a new panel width of 260 the right edge is 250: a child at 150,
        // 40 wide, grows to 100 or moves to 210.
        int right = width() - a.rightMargin;
        if (a.anchors & AnchorLeft)
            r.setWidth(std::max(0, right - r.left()));
        else
            r.moveLeft(right - r.width());
        a.bounds = r;
        a.widget->setGeometry(r);
    }
    if (OnResize)
        OnResize();
}

bool TPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        for (const Anchored &a : anchored_)
            if (a.widget == watched && a.anchors == AnchorLeftRight &&
                a.widget->geometry() != a.bounds)
                a.widget->setGeometry(a.bounds);
    return QFrame::eventFilter(watched, event);
}

} // namespace velkora
