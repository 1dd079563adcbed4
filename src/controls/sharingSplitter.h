#pragma once
#include <QSplitter>

class QResizeEvent;

namespace velkora
{

// The value list's width when it and the preview, `first` and `second` wide,
// share `total`: each keeps its share, so a wider window also widens the
// value column.
int SharedFirstWidth(int first, int second, int total);

// A change of its width is shared by its two sides in proportion to their
// widths, so the user's split stays as set.
class SharingSplitter : public QSplitter
{
  public:
    explicit SharingSplitter(QWidget *parent) : QSplitter(Qt::Horizontal, parent) {}

  protected:
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace velkora
