// One tick of the View preview drawn by the real OpenGL layer: the matrices,
// the fog, the colour, the scene's display list, glFinish and the swap, on a
// window of the editor's design preview size (416 x 351). A tick comes every
// 100 ms; the frame must take a small part of that, also with Mesa's software
// renderer. Needs a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" env LIBGL_ALWAYS_SOFTWARE=1 \
//       build/bin/view_frame_bench
#include "windows/viewPreviewSurface.h"
#include "preview/openGLLayer.h"
#include "preview/viewScene.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace velkora;

namespace
{

constexpr QSize kPanel(416, 351);

struct Surface {
    QWindow window;
    QOpenGLContext context;
    std::unique_ptr<OpenGLLayer> gl;
    ViewScene scene;
    bool ok = false;

    explicit Surface(bool fog)
    {
        window.setSurfaceType(QSurface::OpenGLSurface);
        window.setFormat(ViewPreviewSurface::PreviewFormat());
        window.resize(kPanel);
        window.show();
        // Swapping to a window the display does not show yet would cost nothing.
        QDeadlineTimer deadline(5000);
        while (!window.isExposed() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        context.setFormat(ViewPreviewSurface::PreviewFormat());
        if (!context.create() || !context.makeCurrent(&window))
            return;
        gl = std::make_unique<OpenGLLayer>([this] { context.swapBuffers(&window); });
        scene = SetUpViewScene(*gl, fog, LoadWallPicture());
        gl->ClearDepth(0);
        ok = true;
    }
};

void Frame(benchmark::State &state, int sizeX, int sizeY, bool fog)
{
    Surface surface(fog);
    if (!surface.ok) {
        state.SkipWithError("no OpenGL context on this display");
        return;
    }
    ViewParameters view;
    view.PosX = 20;
    view.PosY = 30;
    view.SizeX = sizeX;
    view.SizeY = sizeY;
    view.FogEnd = 2000;
    int tick = 0;
    for (auto _ : state)
        DrawViewFrame(*surface.gl, surface.scene, view, ++tick, kPanel);
    state.SetItemsProcessed(state.iterations());
}

void BM_ViewFrame_200x150(benchmark::State &state)
{
    Frame(state, 200, 150, false);
}
void BM_ViewFrame_WholePanel(benchmark::State &state)
{
    Frame(state, kPanel.width(), kPanel.height(), false);
}
void BM_ViewFrame_WholePanelFog(benchmark::State &state)
{
    Frame(state, kPanel.width(), kPanel.height(), true);
}

BENCHMARK(BM_ViewFrame_200x150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewFrame_WholePanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewFrame_WholePanelFog)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
