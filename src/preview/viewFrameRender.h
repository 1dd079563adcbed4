#pragma once
// A View's preview drawn offscreen into a picture, with no window.
#include "preview/viewScene.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QSurfaceFormat>

namespace velkora
{

// The format of every View preview, on screen and offscreen alike.
QSurfaceFormat ViewPreviewFormat();

struct ViewFrame {
    QImage image;
    // Why nothing could be drawn; empty when the image holds the frame.
    QString error;
};

// Frame `tick` of the View scene drawn with `shown` (as ShownViewParameters
// makes them), `area` large.
ViewFrame RenderViewFrame(const ViewParameters &shown, bool fog, int tick, QSize area);

} // namespace velkora
