#pragma once
// The game's screen at start: every panel and text of the project that the
// game draws when it starts, composed in layer order (a tie in script order)
// as each one's preview draws it, on a black screen of a chosen size. The
// object being edited can be shown as it is and the others dimmed.
#include "model/causes.h"
#include "model/editorModel.h"
#include "model/kivValues.h"
#include "model/objectKind.h"

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkora
{

class TGSTCommon;

struct ScreenObject {
    ObjectKind kind = ObjectKind::Panel;
    std::string name;
    bool operator==(const ScreenObject &) const = default;
};

struct ScreenOptions {
    QSize size{1024, 768};
    // Objects that start hidden are drawn too, as the game draws them once shown.
    bool includeHidden = false;
    // With an edited object the others are drawn at half strength when
    // `dimOthers`, and a frame in `highlight` shows where it drew.
    std::optional<ScreenObject> edited;
    bool dimOthers = true;
    QRgb background = qRgb(0, 0, 0);
    QRgb highlight = qRgb(255, 200, 0);
};

class GameScreen
{
  public:
    GameScreen();
    ~GameScreen();
    GameScreen(const GameScreen &) = delete;
    GameScreen &operator=(const GameScreen &) = delete;

    // Reads `objects` (panels and texts; views are no part of the screen),
    // given in script order, through the host; a picture file that several
    // name is decoded once. What cannot be read is left out or drawn without
    // it, and why is kept in ReadCauses rather than told in a box per object.
    void Read(TGSTCommon &channel, const std::vector<ScreenObject> &objects);
    const Causes &ReadCauses() const { return causes_; }
    // The object as the editor holds it now, in place of what was read; its
    // record is what counts, `values` only shows it.
    void Update(const ScreenObject &object, const EditorModel &model, const TKivValues &values);

    // The objects drawn, bottom first.
    std::vector<ScreenObject> DrawingOrder(bool includeHidden) const;
    const EditorModel *Model(const ScreenObject &object) const;

    // The screen in Format_BGR888. `editedBounds`, when given, becomes where
    // the edited object drew (empty when it drew nothing).
    QImage Compose(const ScreenOptions &options, QRect *editedBounds = nullptr);

  private:
    struct Layer;
    std::vector<Layer *> Ordered(bool includeHidden) const;
    std::vector<std::unique_ptr<Layer>> layers_;
    Causes causes_;
};

} // namespace velkora
