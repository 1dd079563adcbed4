#pragma once
#include "editorcontrol.h"

#include <Qsci/qsciscintilla.h>

#include <QMetaObject>
#include <QPointer>

class QWidget;

namespace velkora::host
{

// Serves the editor-control operations from a QScintilla editor. When the
// editor is gone, reads give empty results and edits do nothing (the
// plug-in's interface object then reports failures through its weak hold).
class ScintillaControl : public EditorControl
{
  public:
    explicit ScintillaControl(QsciScintilla *editor);
    ~ScintillaControl() override;

    QsciScintilla *editor() const { return editor_; }

    QString text() const override;
    void setText(const QString &text) override;
    int lineCount() const override;
    QString line(int n) const override;
    TextRange selection() const override;
    void setSelection(const TextRange &range) override;
    void replaceSelection(const QString &text) override;
    void gotoLine(int n) override;
    uint64_t revision() const override { return revision_; }
    bool isModified() const override;
    void setModified(bool modified) override;
    void beginUndoAction() override;
    void endUndoAction() override;
    int firstVisibleLine() const override;
    void setFirstVisibleLine(int line) override;

  private:
    int lineLength(int n) const;

    QPointer<QsciScintilla> editor_;
    QMetaObject::Connection changed_;
    QMetaObject::Connection modified_;
    uint64_t revision_ = 1;
};

// The text with every line end (CR LF, CR or LF) made the one of the mode.
QString WithLineEnds(const QString &text, QsciScintilla::EolMode mode);

// Scrolls so that the character at line, column lies in the part of the
// editor that no other window of the application covers.
void RevealClearOfWindows(QsciScintilla *editor, int line, int column);

// A QScintilla editor set up for WDL: line numbers, highlighter, the line-end
// mode of the text it shows.
QsciScintilla *CreateScriptEditor(const QString &text, QWidget *parent = nullptr);

} // namespace velkora::host
