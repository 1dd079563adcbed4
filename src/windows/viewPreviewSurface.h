#pragma once
// The View editor's preview: a native child surface over the preview panel
// with its own OpenGL context, on which the View scene is drawn at each tick
// of the window's timer. Lives from switch-on to switch-off.
#include "preview/glLayer.h"
#include "preview/viewScene.h"

#include <QObject>
#include <QPointer>
#include <QSurfaceFormat>
#include <QWidget>

#include <functional>
#include <memory>

class QOpenGLContext;
class QTimer;
class QWindow;

namespace velkora
{

class ViewPreviewSurface : public QObject
{
  public:
    // Gives the GL layer that draws in the current context; `swapBuffers`
    // shows what was drawn.
    using LayerFactory = std::function<std::shared_ptr<GLLayer>(std::function<void()> swapBuffers)>;

    // `panel` is the preview panel the surface covers, `timer` the window's
    // 100 ms timer whose "Tag" property counts the ticks, `values` reads the
    // view's properties. None is owned.
    ViewPreviewSurface(QWidget *panel, QTimer *timer, ViewValueLookup values);
    ~ViewPreviewSurface() override;

    // Double-buffered RGB with 8 bits a channel and a 16-bit depth buffer,
    // no stencil, in a context that keeps the fixed-function pipeline.
    static QSurfaceFormat PreviewFormat();

    // Tick count 0, the surface, the context made current, the scene built.
    // Throws std::runtime_error when no context can be made on the surface;
    // what was made stays until SwitchOff.
    void SwitchOn(bool fog);
    // The timer started and the depth clear value set: the preview runs.
    void Start();
    // Timer stopped, context and surface released. Harmless when off.
    void SwitchOff();

    // The "fog" box; nothing happens while there is no context.
    void SetFog(bool fog);
    // One tick of the timer: the count goes up and a frame is drawn.
    void Tick();
    // Whether a view that starts hidden shows nothing (see ShownViewParameters).
    void SetAsStarted(bool asStarted) { asStarted_ = asStarted; }
    // The preview's zoom: the view's rectangle drawn this many percent of its size.
    void SetZoomPercent(int percent) { zoomPercent_ = percent; }
    // Ctrl+wheel over the surface, which takes the mouse from the paint box:
    // positive notches zoom in.
    std::function<void(int notches)> OnZoomWheel;

    bool HasContext() const { return RenderContext != nullptr; }
    int TickCount() const;

    // Tests draw through a layer of their own.
    LayerFactory MakeLayer;

    // The surface the preview draws on (a QWindow in a container widget that
    // covers the panel) and its context; null while off.
    QWindow *PreviewDC = nullptr;
    std::unique_ptr<QOpenGLContext> RenderContext;
    ViewScene Scene;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void SwapBuffers();
    bool MakeCurrent();

    QWidget *panel_;
    QTimer *timer_;
    ViewValueLookup values_;
    bool asStarted_ = false;
    int zoomPercent_ = 100;
    QPointer<QWidget> container_;
    std::shared_ptr<GLLayer> gl_;
};

} // namespace velkora
