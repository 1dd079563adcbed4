/*
 * Runs an OpenGL window inside a panel and draws one frame of the view scene per Tick. SwitchOn
 * builds window, context, layer and scene in that order, each needing the one before; Start sets
 * the timer going and SwitchOff takes all down again. The context is made current before each use,
 * and the tick count lives in the timer's "Tag" property.
 */
#include "windows/viewPreviewSurface.h"

#include "platform/vocabulary.h"
#include "preview/openGLLayer.h"
#include "preview/viewFrameRender.h"

#include <QEvent>
#include <QOpenGLContext>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <stdexcept>
#include <utility>

namespace velkora
{

ViewPreviewSurface::ViewPreviewSurface(QWidget *panel, QTimer *timer, ViewValueLookup values)
    : panel_(panel), timer_(timer), values_(std::move(values))
{
    MakeLayer = [](std::function<void()> swapBuffers) {
        return std::make_shared<OpenGLLayer>(std::move(swapBuffers));
    };
    panel_->installEventFilter(this);
}

ViewPreviewSurface::~ViewPreviewSurface()
{
    SwitchOff();
}

QSurfaceFormat ViewPreviewSurface::PreviewFormat()
{
    return ViewPreviewFormat();
}

void ViewPreviewSurface::SwitchOn(bool fog)
{
    // A second switch-on first releases the earlier window and context, so there is one set at a
    // time.
    SwitchOff();
    timer_->setProperty("Tag", 0);

    auto *window = new QWindow;
    window->setSurfaceType(QSurface::OpenGLSurface);
    window->setFormat(PreviewFormat());
    container_ = QWidget::createWindowContainer(window, panel_);
    container_->setObjectName("PreviewSurface");
    container_->setFocusPolicy(Qt::NoFocus);
    container_->setGeometry(panel_->rect());
    container_->show();
    window->create();
    window->installEventFilter(this);
    PreviewDC = window;

    // A child, so that what is alive can be counted; the pointer owns it.
    auto context = std::unique_ptr<QOpenGLContext>(new QOpenGLContext(this));
    context->setFormat(PreviewFormat());
    if (!context->create())
        throw std::runtime_error(LangString(texts::EditorNoGlContext));
    if (!context->makeCurrent(PreviewDC))
        throw std::runtime_error(LangString(texts::EditorGlContextUnusable));
    // Handed over only after both checks. When one throws, RenderContext and gl_ stay null, so
    // Start, Tick and SetFog do nothing until a later SwitchOn succeeds.
    RenderContext = std::move(context);

    gl_ = MakeLayer([this] { SwapBuffers(); });
    Scene = SetUpViewScene(*gl_, fog, LoadWallPicture());
}

void ViewPreviewSurface::Start()
{
    if (!RenderContext || !gl_)
        return;
    timer_->start();
    if (MakeCurrent())
        gl_->ClearDepth(0);
}

// The timer stops first so that no tick meets a half-released preview, and the context goes before
// the window it draws on.
void ViewPreviewSurface::SwitchOff()
{
    timer_->stop();
    gl_.reset();
    Scene = {};
    if (RenderContext) {
        // The scene's list and texture go with the context.
        RenderContext->doneCurrent();
        RenderContext.reset();
    }
    // The container owns the surface window.
    delete container_;
    container_ = nullptr;
    PreviewDC = nullptr;
}

void ViewPreviewSurface::SetFog(bool fog)
{
    if (!gl_ || !MakeCurrent())
        return;
    SetSceneFog(*gl_, fog);
}

void ViewPreviewSurface::Tick()
{
    if (!gl_)
        return;
    // The count rises even when the context cannot be made current, so the scene's time runs on
    // over a missed frame. The first tick after SwitchOn is 1.
    const int tick = TickCount() + 1;
    timer_->setProperty("Tag", tick);
    if (!MakeCurrent())
        return;
    DrawViewFrame(*gl_, Scene, ShownViewParameters(values_, asStarted_), tick, panel_->size(),
                  PreviewDC->devicePixelRatio(), zoomPercent_ / 100.0);
}

int ViewPreviewSurface::TickCount() const
{
    return timer_->property("Tag").toInt();
}

bool ViewPreviewSurface::MakeCurrent()
{
    // Other parts of the application may have made their own context current
    // since the last tick.
    return RenderContext && PreviewDC && RenderContext->makeCurrent(PreviewDC);
}

void ViewPreviewSurface::SwapBuffers()
{
    // A surface the window system does not show yet has nothing to swap to.
    if (RenderContext && PreviewDC && PreviewDC->isExposed())
        RenderContext->swapBuffers(PreviewDC);
}

bool ViewPreviewSurface::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == panel_ && event->type() == QEvent::Resize && container_)
        container_->setGeometry(panel_->rect());
    if (watched == PreviewDC && event->type() == QEvent::Wheel && OnZoomWheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // An event counts as one notch by its sign alone, so a delta of 240 still gives 1. It is
        // consumed here, while a wheel turn without Ctrl passes on.
        if ((wheel->modifiers() & Qt::ControlModifier) && wheel->angleDelta().y() != 0) {
            OnZoomWheel(wheel->angleDelta().y() > 0 ? 1 : -1);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velkora
