#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include "preview/previewOptions.h"

namespace velkora::host
{

class Host;

// What a render gave: the picture, or why there is none; and why the object
// draws little or nothing (what the editor lists, each once, identical ones
// folded), with what the plug-in's code would have told in boxes on the way.
struct RenderResult {
    QImage image;
    QString error;
    QStringList causes;
    bool startsHidden = false;
    // A picture or font was there but could not be decoded.
    bool pictureRefused = false;
};

// The editor's options the render uses.
struct RenderOptions {
    int tick = 0;
    bool fog = false;
    velkora::PreviewOptions preview;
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
    RenderResult render(const QString &kind, const QString &name,
                        const RenderOptions &options = {});

  private:
    struct State;
    State *state_;
    Host &host_;
};

} // namespace velkora::host
