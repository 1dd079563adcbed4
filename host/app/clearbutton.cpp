/*
 * Turns the clear button on at once for an edit that already holds text, else at its first
 * textChanged signal.
 */
#include "clearbutton.h"

#include <QLineEdit>

namespace velkora::host
{

void EnableClearButtonOnFirstText(QLineEdit *edit)
{
    if (!edit->text().isEmpty()) {
        edit->setClearButtonEnabled(true);
        return;
    }
    QObject::connect(
        edit, &QLineEdit::textChanged, edit, [edit] { edit->setClearButtonEnabled(true); },
        Qt::SingleShotConnection);
}

} // namespace velkora::host
