#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace velkora::host
{

// A position in a script: zero-based line, column in characters. A character
// outside the Basic Multilingual Plane is one column, as it is one character
// to the plug-in and to the code editor, though it takes two UTF-16 units.
struct TextPos {
    int line = 0;
    int column = 0;
    friend bool operator==(const TextPos &, const TextPos &) = default;
};

struct TextRange {
    TextPos start;
    TextPos end;
    friend bool operator==(const TextRange &, const TextRange &) = default;
};

// The editing operations a plug-in reaches through its editor-control
// interface. The host core's MemoryEditorControl and the application's
// code-editor adapter both implement it.
class EditorControl
{
  public:
    virtual ~EditorControl() = default;

    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    virtual int lineCount() const = 0;
    // The line without its line end; the caller keeps n in range.
    virtual QString line(int n) const = 0;
    // Start before end, both at the caret when nothing is selected.
    virtual TextRange selection() const = 0;
    // Lines in range; columns past a line's end mean its end.
    virtual void setSelection(const TextRange &range) = 0;
    virtual void replaceSelection(const QString &text) = 0;
    virtual void gotoLine(int n) = 0;
    // Changes whenever the text changes, so indexes know when to look again.
    virtual uint64_t revision() const = 0;
    virtual bool isModified() const = 0;
    virtual void setModified(bool modified) = 0;
    // Replacements between the two are one undo step; pairs may nest.
    virtual void beginUndoAction() = 0;
    virtual void endUndoAction() = 0;
    // The line at the top of the view; setting it scrolls (clamped).
    virtual int firstVisibleLine() const = 0;
    virtual void setFirstVisibleLine(int line) = 0;

    // Told after every change of the text, by typing, replacing or undoing:
    // lines first through last of the new text hold what changed, and the
    // script has `linesAdded` more lines than before (fewer when negative).
    using EditListener = std::function<void(int first, int last, int linesAdded)>;
    void setEditListener(EditListener listener) { listener_ = std::move(listener); }

  protected:
    bool listened() const { return bool(listener_); }
    void notifyEdited(int first, int last, int linesAdded)
    {
        if (listener_)
            listener_(first, last, linesAdded);
    }

  private:
    EditListener listener_;
};

// The characters of `text`: a surrogate pair counts once.
qsizetype CharacterCount(QStringView text);

// Line ends in a script: CR LF, a lone CR or a lone LF. Offsets are in
// UTF-16 units of `text`, the one the table was made from.
struct LineTable {
    explicit LineTable(const QString &text);
    QList<qsizetype> starts;  // offset of each line's first unit
    QList<qsizetype> lengths; // each line's length in units, without its line end
    // pos.line in range; the column is clamped to the line.
    qsizetype offset(const QString &text, TextPos pos) const;
    TextPos position(const QString &text, qsizetype offset) const;
};

// `text` with every CR LF, lone CR and lone LF made `lineEnd`.
QString WithLineEnd(const QString &text, QStringView lineEnd);

// An editor control without a window: the text and a selection in memory.
// Replaced text takes the line end the script uses (CR LF when its text held
// one when it was set, else LF), as the application's control does. Its line
// table is made when first asked for, so opening a script does not wait for
// it.
class MemoryEditorControl : public EditorControl
{
  public:
    explicit MemoryEditorControl(const QString &text = QString());

    QString text() const override { return text_; }
    void setText(const QString &text) override;
    int lineCount() const override { return int(lines().starts.size()); }
    QString line(int n) const override;
    TextRange selection() const override;
    void setSelection(const TextRange &range) override;
    void replaceSelection(const QString &text) override;
    void gotoLine(int n) override;
    uint64_t revision() const override { return revision_; }
    bool isModified() const override { return modified_; }
    void setModified(bool modified) override { modified_ = modified; }
    void beginUndoAction() override;
    void endUndoAction() override;
    int firstVisibleLine() const override { return firstVisible_; }
    void setFirstVisibleLine(int line) override;
    // The control's own undo and redo of whole steps, as Ctrl+Z and Ctrl+Y
    // in the application's control; false when there is none.
    bool undo();
    bool redo();

  private:
    const LineTable &lines() const;
    // One replacement: at `offset`, `removed` gave way to `inserted`.
    struct Splice {
        qsizetype offset = 0;
        QString removed;
        QString inserted;
    };
    using Step = std::vector<Splice>;
    // Puts `with` over `length` units at `offset` and tells the listener.
    void splice(qsizetype offset, qsizetype length, const QString &with);
    void record(Splice s);

    QString text_;
    mutable std::optional<LineTable> lines_; // of text_
    qsizetype anchor_ = 0;
    qsizetype caret_ = 0;
    uint64_t revision_ = 1;
    bool modified_ = false;
    bool crlf_ = false;
    int firstVisible_ = 0;
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    int grouping_ = 0;
    bool groupOpen_ = false; // a step of the current group has been begun
};

} // namespace velkora::host
