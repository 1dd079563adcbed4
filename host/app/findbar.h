#pragma once
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QsciScintilla;

namespace velkora::host
{

struct FindOptions {
    QString text;
    bool matchCase = false;
    bool wholeWords = false;
};

// Selects the next match after the selection (before it when going
// backwards), wrapping round the end of the script. False when there is none.
bool FindInEditor(QsciScintilla *editor, const FindOptions &options, bool forward);
// Replaces the selection when it is a match, then selects the next match.
bool ReplaceInEditor(QsciScintilla *editor, const FindOptions &options, const QString &with);
// Replaces every match as one undo step; returns how many.
int ReplaceAllInEditor(QsciScintilla *editor, const FindOptions &options, const QString &with);

// The find and replace bar below the script tabs. It works on the editor
// that `editorOf` gives when asked (the current tab's).
class FindBar : public QWidget
{
    Q_OBJECT
  public:
    explicit FindBar(std::function<QsciScintilla *()> currentEditor, QWidget *parent = nullptr);

    void showFind();
    void showReplace();
    bool findNext();
    bool findPrevious();
    bool replace();
    int replaceAll();

    QLineEdit *FindEdit = nullptr;
    QLineEdit *ReplaceEdit = nullptr;
    QCheckBox *MatchCase = nullptr;
    QCheckBox *WholeWords = nullptr;
    QLabel *Status = nullptr;

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    FindOptions options() const;
    bool report(bool found);
    void setReplaceShown(bool shown);

    std::function<QsciScintilla *()> currentEditor_;
    QWidget *replaceRow_ = nullptr;
};

} // namespace velkora::host
