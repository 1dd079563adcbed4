/*
 * Puts up the message boxes, the text input and the colour picker that the Dialogs service asks
 * for, and turns what the user did into plain values. Blocking questions go through Run or a local
 * dialog whose exec() returns once it is closed, with cancelling mapped to a fixed answer or
 * nullopt. Notices don't block: they stay open on their own, and gNotices tracks them so that
 * CloseNotices can remove those still there.
 */
#include "controls/qtDialogs.h"

#include "platform/codePage.h"
#include "platform/vocabulary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <vector>

namespace velkora
{
namespace
{
// Null while no window of the application is active; the dialog then opens without a parent.
QWidget *Parent()
{
    return QApplication::activeWindow();
}

QString Shown(const std::string &text)
{
    return ToQString(ShortenForDisplay(text));
}

// A closed notice deletes itself and its QPointer turns null, so an entry never dangles. Null
// entries stay until CloseNotices clears the list.
std::vector<QPointer<QMessageBox>> gNotices;

QString Text(const LangText &text)
{
    return ToQString(LangString(text));
}

// The box's buttons speak the plug-in's language, not the toolkit's.
void SetButtonTexts(QMessageBox &box)
{
    const std::pair<QMessageBox::StandardButton, const LangText *> captions[] = {
        {QMessageBox::Ok, &texts::DialogsOk},
        {QMessageBox::Yes, &texts::DialogsYes},
        {QMessageBox::No, &texts::DialogsNo}};
    // button() gives null for a button the box was not created with, so one table serves every
    // combination.
    for (const auto &[which, caption] : captions)
        if (QAbstractButton *b = box.button(which))
            b->setText(Text(*caption));
}

// Blocks until the box is closed. Closing it without a button counts as its escape button: Ok when
// that is the only one, No in a Yes/No box.
QMessageBox::StandardButton Run(QMessageBox::Icon icon, const QString &title, const QString &text,
                                QMessageBox::StandardButtons buttons, const QString &detail = {})
{
    QMessageBox box(icon, title, text, buttons, Parent());
    box.setInformativeText(detail);
    SetButtonTexts(box);
    return QMessageBox::StandardButton(box.exec());
}
} // namespace

void QtDialogs::Message(const std::string &title, const std::string &text,
                        const std::string &detail)
{
    Run(QMessageBox::Information, Shown(title), Shown(text), QMessageBox::Ok, Shown(detail));
}

void QtDialogs::Notice(const std::string &title, const std::string &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, Shown(title), Shown(text), QMessageBox::Ok);
    box->setObjectName(QStringLiteral("VelkoraNotice"));
    // The box has no parent to delete it, so it must delete itself on closing.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    SetButtonTexts(*box);
    box->show();
    gNotices.emplace_back(box);
}

void QtDialogs::CloseNotices()
{
    // Deleting a null pointer does nothing, so notices the user has already closed are passed
    // over.
    for (const QPointer<QMessageBox> &box : gNotices)
        delete box.data();
    gNotices.clear();
}

void QtDialogs::Error(const std::string &text)
{
    Run(QMessageBox::Critical, QApplication::applicationDisplayName(), Shown(text),
        QMessageBox::Ok);
}

bool QtDialogs::AskYesNo(const std::string &title, const std::string &text,
                         const std::string &detail)
{
    return Run(QMessageBox::Question, Shown(title), Shown(text),
               QMessageBox::Yes | QMessageBox::No, Shown(detail)) == QMessageBox::Yes;
}

int QtDialogs::AskChoice(const std::string &title, const std::string &text,
                         const std::vector<std::string> &answers, const std::string &detail)
{
    QMessageBox box(QMessageBox::Question, Shown(title), Shown(text), QMessageBox::NoButton,
                    Parent());
    box.setObjectName(QStringLiteral("VelkoraChoice"));
    box.setInformativeText(Shown(detail));
    std::vector<QAbstractButton *> buttons;
    // The last answer is the one for backing out, even when it is the only one. Three answers get
    // the accept, destructive and reject roles in turn. The platform may arrange buttons by role,
    // so the result is found by pointer, not by position.
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const bool last = i + 1 == answers.size();
        buttons.push_back(box.addButton(ToQString(answers[i]), last ? QMessageBox::RejectRole
                                                               : i == 0 ? QMessageBox::AcceptRole
                                                                        : QMessageBox::DestructiveRole));
    }
    // Without answers no box is shown and the result is 0.
    if (buttons.empty())
        return 0;
    box.setDefaultButton(qobject_cast<QPushButton *>(buttons.front()));
    box.setEscapeButton(buttons.back());
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return int(i);
    return int(buttons.size()) - 1;
}

std::optional<std::string> QtDialogs::InputText(const std::string &title, const std::string &prompt,
                                                const std::string &initial)
{
    QInputDialog dialog(Parent());
    dialog.setWindowTitle(Shown(title));
    dialog.setLabelText(Shown(prompt));
    // Not shortened, because this text is edited and returned.
    dialog.setTextValue(ToQString(initial));
    dialog.setOkButtonText(Text(texts::DialogsOk));
    dialog.setCancelButtonText(Text(texts::DialogsCancel));
    // Cancel gives nullopt, while OK on an empty field gives an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FromQString(dialog.textValue());
}

std::optional<uint32_t> QtDialogs::PickColor(uint32_t initial)
{
    // Red is the lowest byte: 0xFF8000 means red 0, green 128, blue 255. The top byte is ignored
    // here and zero in the result.
    QColor c = QColorDialog::getColor(
        QColor(int(initial & 0xFF), int((initial >> 8) & 0xFF), int((initial >> 16) & 0xFF)),
        Parent(), Text(texts::DialogsColour));
    if (!c.isValid())
        return std::nullopt;
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

void UseQtDialogs()
{
    // Static, because the service keeps using the pointer after this function returns.
    static QtDialogs real;
    SetDefaultDialogs(&real);
}

} // namespace velkora
