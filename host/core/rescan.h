#pragma once
#include "wdlscanner.h"

#include <optional>

namespace velkora::host
{

// The scan of `text`, made from `old` (the scan of the text before an edit)
// when the edit lies after the keyword line of one definition and before the
// next one: only that stretch is scanned again, and the definitions after it
// move with the edit. `firstLine` is the first line of `text` the edit
// changed. Nothing when the stretch cannot be shown to read as it did (text
// before or after it changed, a comment or string reaching out of it, another
// definition in it): the whole text is to be scanned then. What it gives is
// what ScanScript(text) gives.
std::optional<ScanResult> RescanEdited(const ScanResult &old, const QString &text, int firstLine);

} // namespace velkora::host
