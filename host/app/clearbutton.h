#pragma once
class QLineEdit;

namespace velkora::host
{

// The edit's clear button, made when it first holds text: the button shows
// only then, and making it loads the style's icon pictures, which start-up
// need not wait for.
void EnableClearButtonOnFirstText(QLineEdit *edit);

} // namespace velkora::host
