#include "controls/qtDialogs.h"

#include "platform/codepage.h"

#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

#include <vector>

namespace velkora
{
namespace
{
QWidget *Parent()
{
    return QApplication::activeWindow();
}

QString Shown(const std::string &text)
{
    return ToQString(ShortenForDisplay(text));
}

std::vector<QPointer<QMessageBox>> gNotices;
} // namespace

void QtDialogs::Message(const std::string &title, const std::string &text)
{
    QMessageBox::information(Parent(), Shown(title), Shown(text));
}

void QtDialogs::Notice(const std::string &title, const std::string &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, Shown(title), Shown(text), QMessageBox::Ok);
    box->setObjectName(QStringLiteral("VelkoraNotice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    gNotices.emplace_back(box);
}

void QtDialogs::CloseNotices()
{
    for (const QPointer<QMessageBox> &box : gNotices)
        delete box.data();
    gNotices.clear();
}

void QtDialogs::Error(const std::string &text)
{
    QMessageBox::critical(Parent(), QApplication::applicationDisplayName(), Shown(text));
}

bool QtDialogs::AskYesNo(const std::string &title, const std::string &text)
{
    return QMessageBox::question(Parent(), Shown(title), Shown(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> QtDialogs::InputText(const std::string &title, const std::string &prompt,
                                                const std::string &initial)
{
    bool ok = false;
    QString s = QInputDialog::getText(Parent(), Shown(title), Shown(prompt), QLineEdit::Normal,
                                      ToQString(initial), &ok);
    if (!ok)
        return std::nullopt;
    return FromQString(s);
}

std::optional<uint32_t> QtDialogs::PickColor(uint32_t initial)
{
    QColor c = QColorDialog::getColor(
        QColor(int(initial & 0xFF), int((initial >> 8) & 0xFF), int((initial >> 16) & 0xFF)),
        Parent());
    if (!c.isValid())
        return std::nullopt;
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

void UseQtDialogs()
{
    static QtDialogs real;
    SetDefaultDialogs(&real);
}

} // namespace velkora
