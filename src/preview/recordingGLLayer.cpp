/*
 * Keeps a log of GL calls instead of drawing, so that a test can check their order and arguments
 * afterwards. Each override passes its name without the gl prefix and its arguments to Record,
 * which appends them to Calls; Names, Named and Last read that list. GenLists and GenTexture also
 * hand out numbers from their own counters, and TexImage2D keeps a copy of RGB byte pixels beside
 * the log.
 */
#include "preview/recordingGLLayer.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace velkora
{

void RecordingGLLayer::Record(const char *name, std::vector<double> args)
{
    // A double holds 32-bit integers and floats exactly, so recorded values compare with ==. A
    // float keeps its own rounding, though: 0.1f is recorded as double(0.1f), which differs from
    // 0.1.
    Calls.push_back({name, std::move(args)});
}

std::vector<std::string> RecordingGLLayer::Names() const
{
    std::vector<std::string> names;
    names.reserve(Calls.size());
    for (const GLCall &c : Calls)
        names.push_back(c.name);
    return names;
}

std::vector<GLCall> RecordingGLLayer::Named(const std::string &name) const
{
    std::vector<GLCall> found;
    std::copy_if(Calls.begin(), Calls.end(), std::back_inserter(found),
                 [&](const GLCall &c) { return c.name == name; });
    return found;
}

GLCall RecordingGLLayer::Last(const std::string &name) const
{
    // Searching from the back stops at the latest match: of Enable, Fogf, Enable it yields the
    // third call.
    auto it =
        std::find_if(Calls.rbegin(), Calls.rend(), [&](const GLCall &c) { return c.name == name; });
    return it == Calls.rend() ? GLCall{} : *it;
}

GLuint RecordingGLLayer::GenLists(GLsizei range)
{
    // An integer variable in braces does not convert to double implicitly, hence the casts here
    // and below; floats widen without one.
    Record("GenLists", {double(range)});
    // A fresh layer asked for 3 lists returns 1 and will return 4 next. A zero or negative range
    // reserves nothing, so the same number comes back on the following call.
    const GLuint first = nextList_;
    nextList_ += GLuint(std::max<GLsizei>(range, 0));
    return first;
}

void RecordingGLLayer::NewList(GLuint list, GLenum mode)
{
    Record("NewList", {double(list), double(mode)});
}

void RecordingGLLayer::EndList()
{
    Record("EndList");
}

void RecordingGLLayer::CallList(GLuint list)
{
    // Nothing is replayed: calls made between NewList and EndList stand once in the log, where
    // they were made, however often the list is called.
    Record("CallList", {double(list)});
}

void RecordingGLLayer::Enable(GLenum cap)
{
    Record("Enable", {double(cap)});
}

void RecordingGLLayer::Disable(GLenum cap)
{
    Record("Disable", {double(cap)});
}

void RecordingGLLayer::Fogf(GLenum pname, GLfloat param)
{
    Record("Fogf", {double(pname), double(param)});
}

void RecordingGLLayer::Fogfv(GLenum pname, const GLfloat *params)
{
    // Four floats are read whatever pname is, so the caller's array must hold at least four.
    Record("Fogfv", {double(pname), params[0], params[1], params[2], params[3]});
}

GLuint RecordingGLLayer::GenTexture()
{
    Record("GenTexture");
    // Numbers start at 1, as 0 is GL's default texture.
    return nextTexture_++;
}

void RecordingGLLayer::BindTexture(GLenum target, GLuint texture)
{
    Record("BindTexture", {double(target), double(texture)});
}

void RecordingGLLayer::TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                                  GLsizei height, GLint border, GLenum format, GLenum type,
                                  const void *pixels)
{
    Record("TexImage2D", {double(target), double(level), double(internalFormat), double(width),
                          double(height), double(border), double(format), double(type)});
    // Emptied before the test below, so that an upload without pixels or in another format does
    // not leave an earlier picture behind.
    TexturePixels.clear();
    if (pixels && format == GL_RGB && type == GL_UNSIGNED_BYTE && width > 0 && height > 0) {
        const auto *bytes = static_cast<const unsigned char *>(pixels);
        // Rows are taken as tightly packed, three bytes a pixel: 2 × 3 pixels give 18 bytes.
        // Widening before the multiplication keeps large sizes from overflowing int.
        TexturePixels.assign(bytes, bytes + std::size_t(width) * std::size_t(height) * 3);
    }
}

void RecordingGLLayer::TexParameteri(GLenum target, GLenum pname, GLint param)
{
    Record("TexParameteri", {double(target), double(pname), double(param)});
}

void RecordingGLLayer::ShadeModel(GLenum mode)
{
    Record("ShadeModel", {double(mode)});
}

void RecordingGLLayer::Hint(GLenum target, GLenum mode)
{
    Record("Hint", {double(target), double(mode)});
}

void RecordingGLLayer::Color3f(GLfloat red, GLfloat green, GLfloat blue)
{
    Record("Color3f", {red, green, blue});
}

void RecordingGLLayer::Begin(GLenum mode)
{
    Record("Begin", {double(mode)});
}

void RecordingGLLayer::End()
{
    Record("End");
}

void RecordingGLLayer::TexCoord2f(GLfloat s, GLfloat t)
{
    Record("TexCoord2f", {s, t});
}

void RecordingGLLayer::Vertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    Record("Vertex3f", {x, y, z});
}

void RecordingGLLayer::MatrixMode(GLenum mode)
{
    Record("MatrixMode", {double(mode)});
}

void RecordingGLLayer::LoadIdentity()
{
    Record("LoadIdentity");
}

void RecordingGLLayer::Perspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    Record("Perspective", {fovy, aspect, zNear, zFar});
}

void RecordingGLLayer::Scalef(GLfloat x, GLfloat y, GLfloat z)
{
    Record("Scalef", {x, y, z});
}

void RecordingGLLayer::Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    Record("Rotatef", {angle, x, y, z});
}

void RecordingGLLayer::Translatef(GLfloat x, GLfloat y, GLfloat z)
{
    Record("Translatef", {x, y, z});
}

void RecordingGLLayer::Viewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    Record("Viewport", {double(x), double(y), double(width), double(height)});
}

void RecordingGLLayer::Clear(GLbitfield mask)
{
    // This logs GL's buffer clear; the recorded calls stay.
    Record("Clear", {double(mask)});
}

void RecordingGLLayer::ClearDepth(GLclampd depth)
{
    Record("ClearDepth", {depth});
}

void RecordingGLLayer::Finish()
{
    Record("Finish");
}

void RecordingGLLayer::SwapBuffers()
{
    Record("SwapBuffers");
}

} // namespace velkora
