#pragma once
// The preview's own choices in the editor window: the context menu that
// switches between drawing hidden objects and following their visible flag and
// picks the background, remembered per kind; the tag that marks an object
// which starts hidden; and the causes the window shows of what is not drawn.
#include "model/causes.h"
#include "model/objectKind.h"
#include "preview/previewOptions.h"

#include <QRect>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QMenu;
class QPainter;
class QPalette;
class QWidget;

namespace velkora
{

// The options a kind's preview last used (the defaults when none are stored
// or a stored one cannot be read).
PreviewOptions ReadPreviewOptions(ObjectKind kind);
void WritePreviewOptions(ObjectKind kind, const PreviewOptions &options);

// The pixels of a BMAP background, from the scripts through `channel`; what
// goes wrong on the way becomes a cause in `causes`. Other backgrounds and no
// channel leave none.
class TGSTCommon;
void LoadBackdropBmap(TGSTCommon *channel, PreviewOptions &options, Causes &causes);

// A Text's font for its preview; what goes wrong becomes a cause in `causes`
// (a picture that cannot be read leaves the font without pixels).
struct TFont;
void LoadPreviewFont(TGSTCommon &channel, const std::string &name, TFont &font, Causes &causes);

// The text of the tag and of the cause an object that starts hidden gets, in
// the user's language.
std::string HiddenAtStartTag();
std::string StartsHiddenCause();

// What the window tells about an object: "starts hidden" when it does, then
// the causes met while it was read and while its font was loaded.
std::vector<std::string> ShownCauses(bool startsHidden,
                                     std::initializer_list<const Causes *> lists);

// The context menu of `target` (made of its actions): `current` asks for
// the options in use, `changed` gets the new ones after each choice.
void InstallPreviewMenu(QWidget *target, std::function<PreviewOptions()> current,
                        std::function<void(const PreviewOptions &)> changed);

// The tag in the top right corner of `area`, over the picture.
void PaintHiddenTag(QPainter &painter, const QRect &area, const QPalette &palette);

} // namespace velkora
