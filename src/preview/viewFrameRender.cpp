/*
 * Draws one View frame in a temporary OpenGL context and returns it as an RGB picture.
 * RenderViewFrame makes the context and a framebuffer object, runs the scene setup and drawing of
 * viewScene on them, reads the pixels back and releases everything before it returns. A failure to
 * get a context or a complete framebuffer is reported in the error text, with a null image.
 */
#include "preview/viewFrameRender.h"

#include "preview/openGLLayer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <GL/gl.h>

namespace velkora
{

QSurfaceFormat ViewPreviewFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    // The scene uses display lists, glBegin and the matrix stacks, which a core profile does not
    // have.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(16);
    format.setStencilBufferSize(0);
    return format;
}

ViewFrame RenderViewFrame(const ViewParameters &shown, bool fog, int tick, QSize area)
{
    ViewFrame result;
    QOffscreenSurface surface;
    surface.setFormat(ViewPreviewFormat());
    surface.create();
    QOpenGLContext context;
    context.setFormat(ViewPreviewFormat());
    // The order matters: a context can be made current only once it and the surface exist.
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) {
        result.error = QStringLiteral(
            "No OpenGL context can be made here, so no View can be drawn (it needs a display, "
            "e.g. under xvfb-run).");
        return result;
    }
    // The default framebuffer of an offscreen surface may be smaller than the
    // area; a framebuffer object of the area's size is what is drawn into.
    auto *f = context.functions();
    GLuint fbo = 0, colour = 0, depth = 0;
    // Renderbuffers suffice because the result is read with glReadPixels and never sampled as a
    // texture.
    f->glGenFramebuffers(1, &fbo);
    f->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    f->glGenRenderbuffers(1, &colour);
    f->glBindRenderbuffer(GL_RENDERBUFFER, colour);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, area.width(), area.height());
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    f->glGenRenderbuffers(1, &depth);
    f->glBindRenderbuffer(GL_RENDERBUFFER, depth);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, area.width(), area.height());
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (f->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        result.error = QStringLiteral("The OpenGL driver cannot draw offscreen.");
    } else {
        OpenGLLayer gl([] {});
        const ViewScene scene = SetUpViewScene(gl, fog, LoadWallPicture());
        gl.ClearDepth(0);
        // The return value is not needed: a hidden view still leaves a cleared frame to read.
        DrawViewFrame(gl, scene, shown, tick, area);
        QImage image(area, QImage::Format_RGBA8888);
        // An RGBA row is a multiple of 4 bytes, as is a QImage line, so the pixels fit straight
        // into bits().
        f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        f->glReadPixels(0, 0, area.width(), area.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        // OpenGL's rows run bottom-up.
        result.image = image.mirrored().convertToFormat(QImage::Format_RGB888);
    }
    // Reached after a failed framebuffer check too. The deletions need the context, so doneCurrent
    // comes last.
    f->glBindFramebuffer(GL_FRAMEBUFFER, context.defaultFramebufferObject());
    f->glDeleteRenderbuffers(1, &depth);
    f->glDeleteRenderbuffers(1, &colour);
    f->glDeleteFramebuffers(1, &fbo);
    context.doneCurrent();
    return result;
}

} // namespace velkora
