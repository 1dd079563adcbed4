/*
 * One window class serves as three editors: the title is chosen by Kind at the first show, because
 * Kind is set only after the constructor has run, and closing calls OnClosed before Qt deletes the
 * window.
 */
#include "editor/textEdit.h"

#include "platform/codepage.h"
#include "platform/eventguard.h"
#include "shell/globInfos.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace velkora {

TfrmEditor::TfrmEditor(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName("frmEditor");
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 480);
}

TfrmEditor::~TfrmEditor() = default;

void TfrmEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window that is hidden and shown again keeps its first title; changing Kind later does not
    // alter it.
    if (shown_)
        return;
    shown_ = true;
    Guarded([&] {
        switch (Kind) {
        case ObjectKind::Text:
            setWindowTitle(ToQString(LangString("Texteditor", "caption", "Texteditor")));
            break;
        case ObjectKind::Panel:
            setWindowTitle(ToQString(LangString("Paneleditor", "caption", "Paneleditor")));
            break;
        case ObjectKind::View:
            setWindowTitle(ToQString(LangString("Vieweditor", "caption", "Vieweditor")));
            break;
        }
    });
}

void TfrmEditor::closeEvent(QCloseEvent *event)
{
    Guarded([&] {
        if (OnClosed)
            OnClosed(this);
    });
    event->accept();
}

} // namespace velkora
