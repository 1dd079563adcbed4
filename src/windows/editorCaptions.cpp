/*
 * Puts the language file's texts on the editor window's controls and sizes labels and check boxes
 * to fit them. A label that later shows a drawing time keeps its plain caption in the property
 * baseCaption, which SetBaseCaption stores. ShowDrawingTime has to come after that, or it builds
 * on an empty text.
 */
#include "windows/editorCaptions.h"

#include "editor/editorKind.h"
#include "platform/codePage.h"
#include "platform/vocabulary.h"
#include "windows/editorWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace velkora
{

void SetCaption(QLabel *label, const std::string &text)
{
    label->setText(ToQString(text));
    QRect r = label->geometry();
    QSize hint = label->sizeHint();
    label->resize(hint.width(), std::max(r.height(), hint.height()));
}

void SetBaseCaption(QLabel *label, const std::string &text)
{
    label->setProperty("baseCaption", ToQString(text));
    SetCaption(label, text);
}

void ShowDrawingTime(QLabel *label, int ms)
{
    // Built from the stored caption, not from the text shown, so a second time replaces the first
    // instead of following it.
    const QString base = label->property("baseCaption").toString();
    SetCaption(label,
               LangFormat(texts::EditorDrawingTime, {FromQString(base), std::to_string(ms)}));
}

void ShowKindCaptions(TfrmEditor &w, const EditorKind &kind)
{
    SetBaseCaption(w.Label2, LangString(kind.ChooserLabel()));
    // A null caption means the kind has no fog box, which then stays hidden as BuildTopBar left
    // it.
    if (const LangText *fog = kind.FogCaption()) {
        w.CheckBox2->show();
        w.CheckBox2->setText(ToQString(LangString(*fog)));
        w.CheckBox2->resize(w.CheckBox2->sizeHint().width(), w.CheckBox2->height());
    }
}

void ShowElementCaptions(TfrmEditor &w)
{
    SetCaption(w.Label3, LangString(texts::PaneleditorElements));
}

void ShowSharedCaptions(TfrmEditor &w)
{
    w.CheckBox1->setText(ToQString(LangString(texts::EditorPreview)));
    w.CheckBox1->resize(w.CheckBox1->sizeHint().width(), w.CheckBox1->height());
    SetBaseCaption(w.Label1, LangString(texts::EditorProperties));
    w.GroupBox1->setTitle(ToQString(LangString(texts::EditorDescription)));
    w.BitBtn1->setText(ToQString(LangString(texts::EditorClose)));
    w.Button2->setText(ToQString(LangString(texts::EditorSelect)));
    w.Button1->setText(ToQString(LangString(texts::EditorReplace)));
}

} // namespace velkora
