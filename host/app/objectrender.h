#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace velkora::host
{

class Host;

// What a render gave: the picture, or why there is none; and what the
// plug-in's code would have told the user in message boxes on the way.
struct RenderResult {
    QImage image;
    QString error;
    QStringList messages;
};

// The area an object is drawn into: the engine's screen at its usual
// resolution, so a panel or text sits where the game puts it.
inline constexpr QSize kRenderArea{640, 480};

// Draws objects of the host's loaded scripts exactly as an editor of the
// plug-in shows them: an editor window that is never shown on a screen reads
// the object through its chooser and switches its preview on. A View's frame
// is the editor's scene drawn into an offscreen surface. Needs a
// QApplication; while it lives the plug-in's layers talk to the current host
// through its callback, and settings go to a folder of their own, so the
// user's are never touched.
class ObjectRenderer
{
  public:
    explicit ObjectRenderer(Host &host);
    ~ObjectRenderer();
    ObjectRenderer(const ObjectRenderer &) = delete;
    ObjectRenderer &operator=(const ObjectRenderer &) = delete;

    // `kind` is "text", "panel" or "view". An object the scripts do not
    // define gives an error naming it and the files searched.
    RenderResult render(const QString &kind, const QString &name, int tick = 0);

  private:
    struct State;
    State *state_;
    Host &host_;
};

} // namespace velkora::host
