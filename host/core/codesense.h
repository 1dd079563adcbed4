#pragma once
#include "editorcontrol.h"

#include <gst/plugin.h>

#include <QString>
#include <memory>

namespace velkora::host
{

// A new editor-control object for a plug-in, holding one reference for the
// caller. It answers queries for GST_IID_ICodeSense and GST_IID_IUnknown. It
// holds the control weakly: a plug-in may keep the object after the script was
// closed, and every operation then fails with GST_E_FAIL.
GstUnknown *CreateCodeSenseObject(std::weak_ptr<EditorControl> control);

// A new selection-range object (one reference for the caller).
GstSelectionRange *CreateSelectionRange(const TextRange &range);

// Interface objects alive right now, for checking that references balance.
int LiveInterfaceObjects();

QString FromWide(const GstWideChar *text);
// A new wide string (free with gst_wstr_free); null when memory runs out.
GstWideChar *ToWide(const QString &text);

} // namespace velkora::host
