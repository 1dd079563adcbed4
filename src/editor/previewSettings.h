#pragma once
// The preview's choices of a kind as stored in the settings, the pictures
// they need, and the causes an editor tells of what is not drawn.
#include "model/causes.h"
#include "model/kivValues.h"
#include "model/objectKind.h"
#include "preview/previewOptions.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace velkora
{

// The options a kind's preview last used (the defaults when none are stored
// or a stored one cannot be read).
PreviewOptions ReadPreviewOptions(ObjectKind kind);
void WritePreviewOptions(ObjectKind kind, const PreviewOptions &options);

// Whether a dragged element snaps to edges, centres and the grid, and the
// grid's size in panel pixels (0: no grid); set in the Options dialog, kept
// in the settings. A stored grid outside 0 to MaxGridSize reads as 0.
inline constexpr int MaxGridSize = 256;
bool SnapEnabled();
void SetSnapEnabled(bool on);
int GridSize();
void SetGridSize(int pixels);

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
// A number entry holding a name or expression the preview cannot work out (it
// is kept as written, and the preview draws it as 0), one cause each.
std::vector<std::string> UnresolvedNumberCauses(const TKivValues &values);

// What the window tells about an object: "starts hidden" when it does, then
// the causes met while it was read and while its font was loaded.
std::vector<std::string> ShownCauses(bool startsHidden,
                                     std::initializer_list<const Causes *> lists);

} // namespace velkora
