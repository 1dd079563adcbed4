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
    w->setGeometry(x, y, width, height);
    if (Anchored *a = Find(w))
        a->anchors = anchors;
    else
        anchored_.push_back({w, anchors, 0});
    Find(w)->rightMargin = this->width() - (x + width);
}

void TPanel::SetBounds(QWidget *w, int x, int y, int width, int height)
{
    w->setGeometry(x, y, std::max(0, width), height);
    if (Anchored *a = Find(w))
        a->rightMargin = this->width() - (x + std::max(0, width));
}

void TPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    for (const Anchored &a : anchored_) {
        if (!(a.anchors & AnchorRight))
            continue;
        QRect r = a.widget->geometry();
        int right = width() - a.rightMargin;
        if (a.anchors & AnchorLeft)
            r.setWidth(std::max(0, right - r.left()));
        else
            r.moveLeft(right - r.width());
        a.widget->setGeometry(r);
    }
    if (OnResize)
        OnResize();
}

} // namespace velkora
