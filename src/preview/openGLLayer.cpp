/*
 * Forwards the GLLayer calls to the matching gl and glu functions with their arguments unchanged.
 * No GL state is kept here, so the effect of a call depends on what earlier calls left in the
 * current context. Buffer swapping is not a GL function and goes through the callback given to the
 * constructor.
 */
#include "preview/openGLLayer.h"

#include <GL/glu.h>

#include <utility>

namespace velkora
{

OpenGLLayer::OpenGLLayer(std::function<void()> swapBuffers) : swapBuffers_(std::move(swapBuffers))
{
}

// Returns the first of range consecutive list names, or 0 when GL could not reserve them.
GLuint OpenGLLayer::GenLists(GLsizei range)
{
    return glGenLists(range);
}

void OpenGLLayer::NewList(GLuint list, GLenum mode)
{
    glNewList(list, mode);
}

void OpenGLLayer::EndList()
{
    glEndList();
}

void OpenGLLayer::CallList(GLuint list)
{
    glCallList(list);
}

void OpenGLLayer::Enable(GLenum cap)
{
    glEnable(cap);
}

void OpenGLLayer::Disable(GLenum cap)
{
    glDisable(cap);
}

void OpenGLLayer::Fogf(GLenum pname, GLfloat param)
{
    glFogf(pname, param);
}

void OpenGLLayer::Fogfv(GLenum pname, const GLfloat *params)
{
    glFogfv(pname, params);
}

GLuint OpenGLLayer::GenTexture()
{
    // On an error glGenTextures writes nothing, so the 0 set here is what the caller gets, and 0
    // never names a generated texture.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    return texture;
}

void OpenGLLayer::BindTexture(GLenum target, GLuint texture)
{
    glBindTexture(target, texture);
}

// GL reads rows with the unpack alignment in force, 4 bytes by default: a row of five 3-byte
// pixels then takes 16 bytes, not 15.
void OpenGLLayer::TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                             GLsizei height, GLint border, GLenum format, GLenum type,
                             const void *pixels)
{
    glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

void OpenGLLayer::TexParameteri(GLenum target, GLenum pname, GLint param)
{
    glTexParameteri(target, pname, param);
}

void OpenGLLayer::ShadeModel(GLenum mode)
{
    glShadeModel(mode);
}

void OpenGLLayer::Hint(GLenum target, GLenum mode)
{
    glHint(target, mode);
}

void OpenGLLayer::Color3f(GLfloat red, GLfloat green, GLfloat blue)
{
    glColor3f(red, green, blue);
}

void OpenGLLayer::Begin(GLenum mode)
{
    glBegin(mode);
}

void OpenGLLayer::End()
{
    glEnd();
}

void OpenGLLayer::TexCoord2f(GLfloat s, GLfloat t)
{
    glTexCoord2f(s, t);
}

void OpenGLLayer::Vertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    glVertex3f(x, y, z);
}

void OpenGLLayer::MatrixMode(GLenum mode)
{
    glMatrixMode(mode);
}

void OpenGLLayer::LoadIdentity()
{
    glLoadIdentity();
}

// Multiplies the current matrix instead of replacing it, so a fresh projection needs MatrixMode
// and LoadIdentity first. The angle fovy is in degrees.
void OpenGLLayer::Perspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    gluPerspective(fovy, aspect, zNear, zFar);
}

void OpenGLLayer::Scalef(GLfloat x, GLfloat y, GLfloat z)
{
    glScalef(x, y, z);
}

void OpenGLLayer::Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    glRotatef(angle, x, y, z);
}

void OpenGLLayer::Translatef(GLfloat x, GLfloat y, GLfloat z)
{
    glTranslatef(x, y, z);
}

void OpenGLLayer::Viewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    glViewport(x, y, width, height);
}

void OpenGLLayer::Clear(GLbitfield mask)
{
    glClear(mask);
}

void OpenGLLayer::ClearDepth(GLclampd depth)
{
    glClearDepth(depth);
}

void OpenGLLayer::Finish()
{
    glFinish();
}

void OpenGLLayer::SwapBuffers()
{
    // Calling an empty std::function would throw std::bad_function_call, so a layer built without
    // a callback just does nothing here.
    if (swapBuffers_)
        swapBuffers_();
}

} // namespace velkora
