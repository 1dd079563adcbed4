// A small game for the preview's tests: each file below holds the objects of
// one group of rules, with the pictures of pictures/ (made by
// tools/fieldgame/make_fieldgame.py). Every PANEL, TEXT and VIEW has its
// expected causes, and where its picture follows from the rules by hand its
// expected picture, in expected/.
PATH "pictures";

include <hidden.wdl>;
include <without_bitmap.wdl>;
include <causes.wdl>;
include <bad_pictures.wdl>;
include <views.wdl>;
include <texts.wdl>;
include <transparency.wdl>;
include <parts.wdl>;
include <iff_pictures.wdl>;
include <older_forms.wdl>;
include <aliases.wdl>;
