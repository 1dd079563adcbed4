#pragma once
// A GL layer that draws nothing and lists every call with its arguments, for
// tests of the View scene without a display.
#include "preview/glLayer.h"

#include <string>
#include <vector>

namespace velkora
{

struct GLCall {
    std::string name; // the layer's method, "Enable", "Fogf", ...
    // The arguments in order, each as the number it was given (enumerations
    // as their values); the pixels of TexImage2D are kept apart.
    std::vector<double> args;

    bool operator==(const GLCall &) const = default;
};

class RecordingGLLayer : public GLLayer
{
  public:
    std::vector<GLCall> Calls;
    // A copy of what the latest TexImage2D of RGB unsigned bytes was given.
    std::vector<unsigned char> TexturePixels;

    // The names of the calls in order.
    std::vector<std::string> Names() const;
    // The calls named `name`, in order.
    std::vector<GLCall> Named(const std::string &name) const;
    // The latest call named `name`; a call with the name "" when there is none.
    GLCall Last(const std::string &name) const;

    GLuint GenLists(GLsizei range) override;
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
    void Record(const char *name, std::vector<double> args = {});
    GLuint nextList_ = 1;
    GLuint nextTexture_ = 1;
};

} // namespace velkora
