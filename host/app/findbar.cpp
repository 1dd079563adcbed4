/*
 * Searches and replaces text in a script editor, and offers this to the user as a bar. The three
 * free functions do the work on any editor they are given; the bar collects the options from its
 * fields, asks its callback for the editor at each action and shows the outcome in its status
 * label. No editor is stored, so switching tabs between two actions is fine, and a null editor
 * counts as nothing found.
 */
#include "findbar.h"

#include "clearbutton.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace velkora::host
{

bool FindInEditor(QsciScintilla *editor, const FindOptions &o, bool forward)
{
    if (!editor || o.text.isEmpty())
        return false;
    int l1 = -1, c1 = -1, l2 = -1, c2 = -1;
    editor->getSelection(&l1, &c1, &l2, &c2);
    // getSelection() gives -1 when nothing is selected; the search then starts at the cursor,
    // taken as an empty selection.
    if (l1 < 0) {
        editor->getCursorPosition(&l1, &c1);
        l2 = l1;
        c2 = c1;
    }
    // From the far end of the selection, so the match shown is not found again.
    const int line = forward ? l2 : l1;
    // With columns 4 to 7 selected, a forward search starts at 7 and a backward one at 4.
    const int index = forward ? c2 : c1;
    return editor->findFirst(o.text, false, o.matchCase, o.wholeWords, true, forward, line, index);
}

bool ReplaceInEditor(QsciScintilla *editor, const FindOptions &o, const QString &with)
{
    if (!editor || o.text.isEmpty())
        return false;
    const Qt::CaseSensitivity cs = o.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Without a matching selection nothing is replaced and the call only finds: the first press
    // selects a match, the next one replaces it.
    if (editor->hasSelectedText() && editor->selectedText().compare(o.text, cs) == 0)
        editor->replaceSelectedText(with);
    // The result tells whether a further match was selected, not whether one was replaced.
    return FindInEditor(editor, o, true);
}

int ReplaceAllInEditor(QsciScintilla *editor, const FindOptions &o, const QString &with)
{
    if (!editor || o.text.isEmpty())
        return 0;
    int count = 0;
    editor->beginUndoAction();
    // No wrapping: the search ends at the end of the script, so a replacement
    // that holds the searched text is not replaced again.
    if (editor->findFirst(o.text, false, o.matchCase, o.wholeWords, false, true, 0, 0, false)) {
        // replace() acts on the match found last, so it may run only after a successful find.
        // findNext() goes on behind the new text: "a" replaced by "aa" in "aba" gives "aabaa" and
        // a count of 2.
        do {
            editor->replace(with);
            ++count;
        } while (editor->findNext());
    }
    // Closes the undo step in every case, also when nothing was found; a return added in between
    // would leave it open.
    editor->endUndoAction();
    return count;
}

FindBar::FindBar(std::function<QsciScintilla *()> currentEditor, QWidget *parent)
    : QWidget(parent), currentEditor_(std::move(currentEditor))
{
    setObjectName(QStringLiteral("FindBar"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setPlaceholderText(tr("Find"));
    EnableClearButtonOnFirstText(FindEdit);
    auto *next = new QPushButton(tr("&Next"), this);
    auto *previous = new QPushButton(tr("Pre&vious"), this);
    MatchCase = new QCheckBox(tr("Match &case"), this);
    MatchCase->setObjectName(QStringLiteral("MatchCase"));
    WholeWords = new QCheckBox(tr("&Whole words"), this);
    WholeWords->setObjectName(QStringLiteral("WholeWords"));
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("FindStatus"));
    auto *close = new QToolButton(this);
    close->setText(QStringLiteral("\u00d7"));
    close->setToolTip(tr("Close the find bar (Escape)"));
    grid->addWidget(FindEdit, 0, 0);
    grid->addWidget(next, 0, 1);
    grid->addWidget(previous, 0, 2);
    grid->addWidget(MatchCase, 0, 3);
    grid->addWidget(WholeWords, 0, 4);
    grid->addWidget(Status, 0, 5);
    grid->addWidget(close, 0, 6);
    // The status column takes the spare width, so the buttons keep their places when its text
    // changes.
    grid->setColumnStretch(5, 1);

    // One widget holds the replace field and its buttons, so that setReplaceShown() can hide them
    // together.
    replaceRow_ = new QWidget(this);
    auto *row = new QHBoxLayout(replaceRow_);
    row->setContentsMargins(0, 0, 0, 0);
    ReplaceEdit = new QLineEdit(replaceRow_);
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    ReplaceEdit->setPlaceholderText(tr("Replace with"));
    auto *replaceOne = new QPushButton(tr("&Replace"), replaceRow_);
    auto *replaceEvery = new QPushButton(tr("Replace &all"), replaceRow_);
    row->addWidget(ReplaceEdit, 1);
    row->addWidget(replaceOne);
    row->addWidget(replaceEvery);
    grid->addWidget(replaceRow_, 1, 0, 1, 3);

    connect(FindEdit, &QLineEdit::returnPressed, this, &FindBar::findNext);
    connect(ReplaceEdit, &QLineEdit::returnPressed, this, &FindBar::replace);
    connect(next, &QPushButton::clicked, this, &FindBar::findNext);
    connect(previous, &QPushButton::clicked, this, &FindBar::findPrevious);
    connect(replaceOne, &QPushButton::clicked, this, &FindBar::replace);
    connect(replaceEvery, &QPushButton::clicked, this, &FindBar::replaceAll);
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    setReplaceShown(false);
    hide();
}

void FindBar::setReplaceShown(bool shown)
{
    replaceRow_->setVisible(shown);
}

void FindBar::showFind()
{
    setReplaceShown(false);
    show();
    QsciScintilla *editor = currentEditor_();
    // A selection within one line is what the user most likely looks for.
    if (editor && editor->hasSelectedText() && !editor->selectedText().contains(u'\n'))
        FindEdit->setText(editor->selectedText());
    FindEdit->setFocus();
    FindEdit->selectAll();
}

void FindBar::showReplace()
{
    // showFind() hides the replace row, so the row has to be shown after it.
    showFind();
    setReplaceShown(true);
}

FindOptions FindBar::options() const
{
    return {FindEdit->text(), MatchCase->isChecked(), WholeWords->isChecked()};
}

// Hands the result through, so callers can return it directly. An empty search text clears the
// status instead of being reported as missing.
bool FindBar::report(bool found)
{
    Status->setText(found || FindEdit->text().isEmpty()
                        ? QString()
                        : tr("\"%1\" is not in the script.").arg(FindEdit->text()));
    return found;
}

bool FindBar::findNext()
{
    return report(FindInEditor(currentEditor_(), options(), true));
}

bool FindBar::findPrevious()
{
    return report(FindInEditor(currentEditor_(), options(), false));
}

bool FindBar::replace()
{
    return report(ReplaceInEditor(currentEditor_(), options(), ReplaceEdit->text()));
}

int FindBar::replaceAll()
{
    const int n = ReplaceAllInEditor(currentEditor_(), options(), ReplaceEdit->text());
    // report(false) names the missing text, or clears the label when there was nothing to search
    // for.
    if (n == 0)
        report(false);
    else
        Status->setText(tr("%n replaced.", nullptr, n));
    return n;
}

void FindBar::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the bar and returns the keyboard to the script. Other keys get the default
    // handling.
    if (event->key() == Qt::Key_Escape) {
        hide();
        if (QsciScintilla *editor = currentEditor_())
            editor->setFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace velkora::host
