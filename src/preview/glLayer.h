#pragma once
// The few OpenGL 1.1 and GLU calls of the View scene, behind one interface:
// the real one draws, the recording one lists what would have been drawn.
// Each call has the meaning and the arguments of its OpenGL namesake.
#include <GL/gl.h>

namespace velkora
{

class GLLayer
{
  public:
    virtual ~GLLayer() = default;

    virtual GLuint GenLists(GLsizei range) = 0;
    virtual void NewList(GLuint list, GLenum mode) = 0;
    virtual void EndList() = 0;
    virtual void CallList(GLuint list) = 0;

    virtual void Enable(GLenum cap) = 0;
    virtual void Disable(GLenum cap) = 0;
    virtual void Fogf(GLenum pname, GLfloat param) = 0;
    // `params` holds four values (GL_FOG_COLOR is the only vector parameter used).
    virtual void Fogfv(GLenum pname, const GLfloat *params) = 0;

    // One texture name, as glGenTextures(1, ...) gives it.
    virtual GLuint GenTexture() = 0;
    virtual void BindTexture(GLenum target, GLuint texture) = 0;
    virtual void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                            GLsizei height, GLint border, GLenum format, GLenum type,
                            const void *pixels) = 0;
    virtual void TexParameteri(GLenum target, GLenum pname, GLint param) = 0;

    virtual void ShadeModel(GLenum mode) = 0;
    virtual void Hint(GLenum target, GLenum mode) = 0;
    virtual void Color3f(GLfloat red, GLfloat green, GLfloat blue) = 0;

    virtual void Begin(GLenum mode) = 0;
    virtual void End() = 0;
    virtual void TexCoord2f(GLfloat s, GLfloat t) = 0;
    virtual void Vertex3f(GLfloat x, GLfloat y, GLfloat z) = 0;

    virtual void MatrixMode(GLenum mode) = 0;
    virtual void LoadIdentity() = 0;
    // gluPerspective.
    virtual void Perspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) = 0;
    virtual void Scalef(GLfloat x, GLfloat y, GLfloat z) = 0;
    virtual void Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) = 0;
    virtual void Translatef(GLfloat x, GLfloat y, GLfloat z) = 0;

    virtual void Viewport(GLint x, GLint y, GLsizei width, GLsizei height) = 0;
    virtual void Clear(GLbitfield mask) = 0;
    virtual void ClearDepth(GLclampd depth) = 0;
    virtual void Finish() = 0;
    // Shows the back buffer of the surface the context draws on.
    virtual void SwapBuffers() = 0;
};

} // namespace velkora
