#pragma once
// The preview's own choices in the editor window: the context menu that
// switches between drawing hidden objects and following their visible flag and
// picks the background, remembered per kind; the tag that marks an object
// which starts hidden; and the causes the window shows of what is not drawn.
#include "editor/previewSettings.h"

#include <QRect>

#include <functional>

class QMenu;
class QPainter;
class QPalette;
class QWidget;

namespace velkora
{

// The context menu of `target` (made of its actions): `current` asks for
// the options in use, `changed` gets the new ones after each choice.
void InstallPreviewMenu(QWidget *target, std::function<PreviewOptions()> current,
                        std::function<void(const PreviewOptions &)> changed);

// The tag in the top right corner of `area`, over the picture.
void PaintHiddenTag(QPainter &painter, const QRect &area, const QPalette &palette);

} // namespace velkora
