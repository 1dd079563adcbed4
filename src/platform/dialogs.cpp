#include "platform/dialogs.h"

#include "platform/codepage.h"

#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace velkora
{
namespace
{
QtDialogs g_qtDialogs;
Dialogs *g_current = nullptr;

QWidget *Parent()
{
    return QApplication::activeWindow();
}
} // namespace

Dialogs &dialogs()
{
    return g_current ? *g_current : g_qtDialogs;
}
void SetDialogs(Dialogs *d)
{
    g_current = d;
}

void QtDialogs::Message(const std::string &title, const std::string &text)
{
    QMessageBox::information(Parent(), ToQString(title), ToQString(text));
}

void QtDialogs::Error(const std::string &text)
{
    QMessageBox::critical(Parent(), QApplication::applicationDisplayName(), ToQString(text));
}

bool QtDialogs::AskYesNo(const std::string &title, const std::string &text)
{
    return QMessageBox::question(Parent(), ToQString(title), ToQString(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> QtDialogs::InputText(const std::string &title, const std::string &prompt,
                                                const std::string &initial)
{
    bool ok = false;
    QString s = QInputDialog::getText(Parent(), ToQString(title), ToQString(prompt),
                                      QLineEdit::Normal, ToQString(initial), &ok);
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

ScriptedDialogs::ScriptedDialogs() : previous_(g_current)
{
    SetDialogs(this);
}
ScriptedDialogs::~ScriptedDialogs()
{
    SetDialogs(previous_);
}

void ScriptedDialogs::Message(const std::string &title, const std::string &text)
{
    requests.push_back({"message", title, text});
}

void ScriptedDialogs::Error(const std::string &text)
{
    requests.push_back({"error", "", text});
}

bool ScriptedDialogs::AskYesNo(const std::string &title, const std::string &text)
{
    requests.push_back({"yesno", title, text});
    if (yesNoAnswers.empty())
        return true;
    bool a = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return a;
}

std::optional<std::string>
ScriptedDialogs::InputText(const std::string &title, const std::string &prompt, const std::string &)
{
    requests.push_back({"input", title, prompt});
    if (inputAnswers.empty())
        return std::nullopt;
    auto a = inputAnswers.front();
    inputAnswers.pop_front();
    return a;
}

std::optional<uint32_t> ScriptedDialogs::PickColor(uint32_t)
{
    requests.push_back({"color", "", ""});
    if (colorAnswers.empty())
        return std::nullopt;
    auto a = colorAnswers.front();
    colorAnswers.pop_front();
    return a;
}

int ScriptedDialogs::Count(const std::string &kind) const
{
    int n = 0;
    for (const auto &r : requests)
        n += r.kind == kind;
    return n;
}

} // namespace velkora
