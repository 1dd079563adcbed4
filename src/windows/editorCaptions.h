#pragma once
// The editor window's texts from the language file: the captions of its kind
// and those every kind shares, and the drawing times two labels show after
// their own captions ("Panels: 3 ms").
#include <string>

class QLabel;

namespace velkora
{

class EditorKind;
class TfrmEditor;

// A label's text, the label as wide as it needs and no lower than it was.
void SetCaption(QLabel *label, const std::string &text);
// A label's own caption, which a drawing time later follows.
void SetBaseCaption(QLabel *label, const std::string &text);
void ShowDrawingTime(QLabel *label, int ms);

// The object chooser's label and the fog box of the kind; the element
// selector's label of a kind with elements.
void ShowKindCaptions(TfrmEditor &window, const EditorKind &kind);
void ShowElementCaptions(TfrmEditor &window);
// The captions every kind shares.
void ShowSharedCaptions(TfrmEditor &window);

} // namespace velkora
