// One case of each problem that gst-builder --check finds, file by file;
// clean.wdl beside it has none.
PATH "pictures";

include <names.wdl>;
include <files.wdl>;
include <layout.wdl>;
include <twice.wdl>;
include <nowhere.wdl>;
include <loop_a.wdl>;
include <comment.wdl>;
include <unclosed.wdl>;
