/*
 * Translates the editor-control operations into QScintilla calls and reports edits back through a
 * revision count and notifyEdited(). Lines and columns are zero-based, columns count characters,
 * and a line's text comes without its line end. Selections are clamped to the document before they
 * reach the editor. Moving the selection or the caret's line ends in RevealClearOfWindows(), which
 * scrolls the place out from under the application's other windows. The editor is held weakly, so
 * it may be destroyed before the control.
 */
#include "scintillacontrol.h"

#include "wdllexer.h"

#include "uncovered.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>

#include <algorithm>
#include <vector>

namespace velkora::host
{

ScintillaControl::ScintillaControl(QsciScintilla *editor) : editor_(editor)
{
    changed_ = QObject::connect(editor, &QsciScintilla::textChanged, [this] { ++revision_; });
    modified_ = QObject::connect(
        editor, &QsciScintillaBase::SCN_MODIFIED,
        [this](int position, int type, const char *, int, int linesAdded, int, int, int, int,
               int) {
            // SCN_MODIFIED also comes for changes of style, markers and folding; only inserted or
            // deleted text counts as an edit here.
            if (!editor_ || !(type & (QsciScintilla::SC_MOD_INSERTTEXT |
                                      QsciScintilla::SC_MOD_DELETETEXT)))
                return;
            const int first = int(editor_->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION,
                                                         static_cast<unsigned long>(position)));
            notifyEdited(first, first + std::max(0, linesAdded), linesAdded);
        });
}

// The connected lambdas hold a bare pointer to this control, and the editor may outlive it, so
// both connections must be cut here.
ScintillaControl::~ScintillaControl()
{
    QObject::disconnect(changed_);
    QObject::disconnect(modified_);
}

void ScintillaControl::beginUndoAction()
{
    if (editor_)
        editor_->beginUndoAction();
}

void ScintillaControl::endUndoAction()
{
    if (editor_)
        editor_->endUndoAction();
}

int ScintillaControl::firstVisibleLine() const
{
    return editor_ ? editor_->firstVisibleLine() : 0;
}

void ScintillaControl::setFirstVisibleLine(int line)
{
    // In a script of 120 lines, 500 becomes 119. The inner max keeps the upper bound from falling
    // below 0, which std::clamp does not allow.
    if (editor_)
        editor_->setFirstVisibleLine(std::clamp(line, 0, std::max(0, lineCount() - 1)));
}

QString ScintillaControl::text() const
{
    if (!editor_)
        return QString();
    // The document's own bytes, without the copy text() makes first: the
    // index asks for the whole script after every edit.
    const long length = editor_->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    // The pointer holds only until the document changes or Scintilla is called again in a way that
    // moves its buffer, so the bytes are turned into a QString at once.
    const auto *bytes = reinterpret_cast<const char *>(
        editor_->SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
    // Bytes of a document that is not in UTF-8 would be misread below, so the editor converts them
    // itself.
    if (!bytes || !editor_->isUtf8())
        return editor_->text();
    return QString::fromUtf8(bytes, qsizetype(length));
}

void ScintillaControl::setText(const QString &text)
{
    if (editor_)
        editor_->setText(text);
}

int ScintillaControl::lineCount() const
{
    return editor_ ? editor_->lines() : 0;
}

QString ScintillaControl::line(int n) const
{
    if (!editor_)
        return {};
    QString s = editor_->text(n);
    // QScintilla returns a line with its line end: "abc\r\n" becomes "abc". lineLength() relies on
    // this to leave the line end out of its count.
    while (s.endsWith(u'\n') || s.endsWith(u'\r'))
        s.chop(1);
    return s;
}

int ScintillaControl::lineLength(int n) const
{
    // QScintilla's index counts characters, as a column does.
    return int(CharacterCount(line(n)));
}

TextRange ScintillaControl::selection() const
{
    if (!editor_)
        return {};
    int l1 = -1, c1 = -1, l2 = -1, c2 = -1;
    editor_->getSelection(&l1, &c1, &l2, &c2);
    // With nothing selected the editor gives -1 for all four values; the caret then stands for an
    // empty range.
    if (l1 < 0) {
        editor_->getCursorPosition(&l1, &c1);
        return {{l1, c1}, {l1, c1}};
    }
    return {{l1, c1}, {l2, c2}};
}

void ScintillaControl::setSelection(const TextRange &range)
{
    if (!editor_)
        return;
    // Lines are clamped first because each column's limit depends on its line: column 99 on a line
    // of 10 characters becomes 10, just before the line end.
    const int last = std::max(0, lineCount() - 1);
    const int l1 = std::clamp(range.start.line, 0, last);
    const int l2 = std::clamp(range.end.line, 0, last);
    const int c1 = std::clamp(range.start.column, 0, lineLength(l1));
    const int c2 = std::clamp(range.end.column, 0, lineLength(l2));
    if (l1 == l2 && c1 == c2)
        editor_->setCursorPosition(l1, c1);
    else
        editor_->setSelection(l1, c1, l2, c2);
    RevealClearOfWindows(editor_, l1, c1);
}

void RevealClearOfWindows(QsciScintilla *editor, int line, int column)
{
    // Plug-in windows live in this process, so their frames are known here;
    // a selection they cover is moved to the part of the script left free.
    QWidget *view = editor->viewport();
    if (!view->isVisible())
        return;
    const QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());
    std::vector<QRect> covers;
    // Only ordinary windows and dialogs count as covers; menus, tool tips and the editor's own
    // window are passed over.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != editor->window() && w->isVisible() && !w->isMinimized() &&
            (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            covers.push_back(w->frameGeometry());
    const QRect free = UncoveredPart(area, covers);
    // With nothing left free, scrolling cannot help; with the whole area free, it is not needed.
    if (free.isEmpty() || free == area)
        return;
    const long pos = editor->positionFromLineIndex(line, column);
    // Scintilla takes the position as the second argument of these messages and ignores the first.
    // The points are relative to the view, whereas the window frames are in screen coordinates, so
    // the free part is shifted by the area's corner below.
    const QPoint at(int(editor->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, pos)),
                    int(editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, pos)));
    const int height = std::max(1, editor->textHeight(line));
    const QSize box(std::max(1, editor->fontMetrics().averageCharWidth()), height);
    const QPoint by = ScrollToShow(at, box, free.translated(-area.topLeft()));
    // Pixels become whole lines: 60 pixels at a line height of 20 move the view 3 lines down.
    if (by.y() != 0)
        editor->setFirstVisibleLine(std::max(0, editor->firstVisibleLine() + by.y() / height));
    // The horizontal offset is in pixels already and must not go below 0.
    if (by.x() != 0) {
        const long x = editor->SendScintilla(QsciScintilla::SCI_GETXOFFSET);
        editor->SendScintilla(QsciScintilla::SCI_SETXOFFSET, std::max(0L, x + by.x()));
    }
}

QString WithLineEnds(const QString &text, QsciScintilla::EolMode mode)
{
    QString unified = text;
    // The pairs must go first: replacing single CRs before them would turn each CR LF into two
    // line ends. "a\r\nb\rc" becomes "a\nb\nc" here, and the mode's own line end is put in
    // afterwards.
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(u'\r', u'\n');
    switch (mode) {
    case QsciScintilla::EolWindows:
        unified.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        break;
    case QsciScintilla::EolMac:
        unified.replace(u'\n', u'\r');
        break;
    case QsciScintilla::EolUnix:
        break;
    }
    return unified;
}

void ScintillaControl::replaceSelection(const QString &text)
{
    // Also inserts at the caret, and leaves the caret after the new text,
    // when nothing is selected. Plug-ins write CR LF; the script keeps the
    // line end it uses, as it does for typed lines, so a save keeps it too.
    if (editor_)
        editor_->replaceSelectedText(WithLineEnds(text, editor_->eolMode()));
}

void ScintillaControl::gotoLine(int n)
{
    if (!editor_)
        return;
    editor_->setCursorPosition(n, 0);
    editor_->ensureLineVisible(n);
    // Comes last because it measures where the line stands after the calls above have scrolled the
    // view.
    RevealClearOfWindows(editor_, n, 0);
}

bool ScintillaControl::isModified() const
{
    return editor_ && editor_->isModified();
}

void ScintillaControl::setModified(bool modified)
{
    if (editor_)
        editor_->setModified(modified);
}

QsciScintilla *CreateScriptEditor(const QString &text, QWidget *parent)
{
    auto *editor = new QsciScintilla(parent);
    editor->setObjectName(QStringLiteral("ScriptEditor"));
    // text() reads the document's bytes directly only in this mode.
    editor->setUtf8(true);
    editor->setLexer(new WdlLexer(editor));
    editor->setMarginType(0, QsciScintilla::NumberMargin);
    editor->setMarginLineNumbers(0, true);
    editor->setMarginWidth(0, QStringLiteral("00000"));
    editor->setFolding(QsciScintilla::NoFoldStyle);
    editor->setBraceMatching(QsciScintilla::SloppyBraceMatch);
    editor->setAutoIndent(true);
    editor->setTabWidth(4);
    // New lines get the line end the file already uses.
    editor->setEolMode(text.contains(QLatin1String("\r\n")) ? QsciScintilla::EolWindows
                                                            : QsciScintilla::EolUnix);
    editor->setText(text);
    // Cleared after the text is set, so that filling the editor does not count as a change by the
    // user.
    editor->setModified(false);
    return editor;
}

} // namespace velkora::host
