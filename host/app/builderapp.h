#pragma once

namespace velkora::host
{

// gst-builder's whole program: options, host, plug-ins and window.
//
//   gst-builder [--plugins DIR] [--engine-version TEXT] [--language NAME]
//               [--project DIR] [--quit-after-load] [script...]
//
// --quit-after-load opens everything, loads the plug-ins, closes the window
// as a user would and exits: 0 when every script opened and the scripts
// were indexed without a problem, 1 otherwise.
int RunGstBuilder(int argc, char **argv);

} // namespace velkora::host
