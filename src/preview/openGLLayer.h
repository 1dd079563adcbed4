/*
 * Declares the GLLayer implementation that draws with real OpenGL, so code written against the
 * interface needs no GL context handling of its own. Its one member is the swap callback;
 * everything else lives in the context, which must therefore be the same one for names made by
 * GenLists and GenTexture and for their later use, unless contexts share objects.
 */
#pragma once
// The GL layer over the system's libGL and libGLU. Every call goes to the
// context current on this thread; the owner makes it current.
#include "preview/glLayer.h"

#include <functional>

namespace velkora
{

class OpenGLLayer : public GLLayer
{
  public:
    // `swapBuffers` swaps the buffers of the surface the owner drew on.
    explicit OpenGLLayer(std::function<void()> swapBuffers);

    GLuint GenLists(GLsizei range) override;
    // Commands up to EndList are recorded in the list; GL allows only one list to be open at a
    // time.
    void NewList(GLuint list, GLenum mode) override;
    void EndList() override;
    void CallList(GLuint list) override;
    void Enable(GLenum cap) override;
    void Disable(GLenum cap) override;
    void Fogf(GLenum pname, GLfloat param) override;
    void Fogfv(GLenum pname, const GLfloat *params) override;
    GLuint GenTexture() override;
    void BindTexture(GLenum target, GLuint texture) override;
    void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                    GLint border, GLenum format, GLenum type, const void *pixels) override;
    void TexParameteri(GLenum target, GLenum pname, GLint param) override;
    void ShadeModel(GLenum mode) override;
    void Hint(GLenum target, GLenum mode) override;
    void Color3f(GLfloat red, GLfloat green, GLfloat blue) override;
    // Between Begin and End GL accepts only vertex data calls such as Color3f, TexCoord2f and
    // Vertex3f, besides CallList on lists of such calls.
    void Begin(GLenum mode) override;
    void End() override;
    void TexCoord2f(GLfloat s, GLfloat t) override;
    void Vertex3f(GLfloat x, GLfloat y, GLfloat z) override;
    void MatrixMode(GLenum mode) override;
    void LoadIdentity() override;
    void Perspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) override;
    void Scalef(GLfloat x, GLfloat y, GLfloat z) override;
    void Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) override;
    void Translatef(GLfloat x, GLfloat y, GLfloat z) override;
    void Viewport(GLint x, GLint y, GLsizei width, GLsizei height) override;
    void Clear(GLbitfield mask) override;
    void ClearDepth(GLclampd depth) override;
    void Finish() override;
    void SwapBuffers() override;

  private:
    // May be empty; SwapBuffers then has no effect.
    std::function<void()> swapBuffers_;
};

} // namespace velkora
