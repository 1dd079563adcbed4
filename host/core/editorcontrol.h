#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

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

  private:
    const LineTable &lines() const;

    QString text_;
    mutable std::optional<LineTable> lines_; // of text_
    qsizetype anchor_ = 0;
    qsizetype caret_ = 0;
    uint64_t revision_ = 1;
    bool modified_ = false;
    bool crlf_ = false;
};

} // namespace velkora::host
