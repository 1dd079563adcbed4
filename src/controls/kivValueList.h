#pragma once
// The property grid of the editor window: a self-drawn two-column list of
// named value texts with an in-place edit box, a choice drop-down, one level
// of groups and three events towards its owner.
#include "model/kivValues.h"

#include <QColor>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollBar;

namespace velkora
{

class TKivValueList;

// WCAG contrast ratio of two colours, 1 (same) to 21 (black on white).
double ContrastRatio(const QColor &a, const QColor &b);
// `colour` with its hue kept, made light or dark enough to be read on `background`.
QColor ReadableOn(const QColor &colour, const QColor &background);
// Whether a number entry holds a name or an expression rather than a number
// (a value read from a script, drawn in the reference colour).
bool HoldsReference(std::uint8_t flags, const std::string &value);

using TKivObjectEnter = std::function<void(TKivValueList *sender, int index)>;
// `newValue` comes in as the edit box's text; what is left in it goes into the edit box.
using TKivObjectComplexEdit =
    std::function<void(TKivValueList *sender, int index, std::string &newValue)>;
// `newValue` comes in as the stored, normalised value and is stored afterwards;
// `leave` comes in true, and false keeps the selection on the entry.
using TKivObjectLeave = std::function<void(TKivValueList *sender, int index, std::string &newValue,
                                           const std::string &old, bool &leave)>;
// What the user is to be told about entry `index`: raised whenever the entry
// is left (ValueNote::None when normalising kept the typed text), and when
// the edit box refuses a key. `typed` is the edit box's text.
using TKivValueNote = std::function<void(TKivValueList *sender, int index, ValueNote note,
                                         const std::string &typed)>;

class TKivValueList : public QWidget
{
    Q_OBJECT
  public:
    static constexpr int RowHeight = 15;
    static constexpr int LineStep = 3;
    static constexpr int PageStep = 15;

    explicit TKivValueList(QWidget *parent = nullptr);
    ~TKivValueList() override;

    int AddValue(const std::string &name, const std::string &value, std::uint8_t flags,
                 int parentIndex = 0)
    {
        return Values().AddValue(name, value, flags, parentIndex);
    }
    void SetValue(int index, int parentIndex, const std::string &name, const std::string &value,
                  std::uint8_t flags)
    {
        Values().SetValue(index, parentIndex, name, value, flags);
    }
    bool GetValue(const std::string &name, std::string &result) const
    {
        return Values().GetValue(name, result);
    }
    std::string GetValue(const std::string &name) const { return Values().GetValue(name); }
    std::string GetValue(int index) const { return Values().GetValue(index); }
    void SetChoices(int index, const std::vector<std::string> &choices)
    {
        Values().SetChoices(index, choices);
    }

    // Leaves the selected entry (normalisation and OnObjectLeave) and selects it again.
    void CommitValue();
    // Scroll range, editor place, and a re-selection of the selected entry.
    void Resize();
    // After the entries were refilled: the scroll range anew (the list may be
    // longer or shorter, or lower rows could stay out of reach), then `entry`
    // in the edit box and selected. A negative entry (nothing was refilled)
    // changes nothing.
    void ShowFrom(int entry);
    // Makes a row (byEntry false) or the row of an entry (byEntry true) the
    // selected one; a target without a row leaves the selection as it is.
    void SelectRow(int target, bool byEntry);
    // Leaves the selected entry, then selects the target as SelectRow does
    // unless the leave handler keeps the selection.
    void LeaveAndSelect(int target, bool byEntry);
    static bool ParseBool(const std::string &text, bool defaultValue)
    {
        return velkora::ParseBool(text, defaultValue);
    }

    int Count() const { return Values().Count(); }
    TkivValue &Entry(int index) { return Values().Entry(index); }
    const TkivValue &Entry(int index) const { return Values().Entry(index); }
    void Clear() { Values().Clear(); }

    bool IsEntryVisible(int index) const { return Values().IsEntryVisible(index); }
    int VisibleRowCount() const { return Values().VisibleRowCount(); }
    int EntryOfRow(int row) const { return Values().EntryOfRow(row); }
    int RowOfEntry(int index) const { return Values().RowOfEntry(index); }

    // The edit box's text in Windows-1252.
    std::string EditorText() const;
    void SetEditorText(const std::string &text);

    // Width of the area left of the scroll bar.
    int ClientWidth() const;
    // Upper end of the scroll range (0 when everything fits).
    int ScrollMax() const;

    // The entries shown: those handed over with SetValues (not owned; they
    // must outlive the list or be replaced first), else the list's own.
    TKivValues &Values() { return *Shown; }
    const TKivValues &Values() const { return *Shown; }
    // Shows `values` (nullptr: the list's own entries again) from its first row.
    void SetValues(TKivValues *values);

    int SelectedIndex = 0;
    int SelectedRow = 0;
    int SplitX = 100;
    int ScrollPos = 0;

    QColor BoolColor{0x80, 0x80, 0x00};
    QColor StringColor{0x80, 0x00, 0x00};
    QColor IntegerColor{0x00, 0x00, 0x80};
    QColor ReferenceColor{0x00, 0x80, 0x80};

    QLineEdit *Editor = nullptr;
    QPushButton *EditButton = nullptr;
    QWidget *DropDown = nullptr; // top-level, owned by the list
    QListWidget *ChoiceList = nullptr;
    QScrollBar *VertScrollBar = nullptr;

    TKivObjectEnter OnObjectEnter;
    TKivObjectComplexEdit OnObjectComplexEdit;
    TKivObjectLeave OnObjectLeave;
    TKivValueNote OnValueNote;

  protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The wheel scrolls like the scroll bar does.
    void wheelEvent(QWheelEvent *event) override;

  private:
    void ScrollBarMoved(int value);
    void EditButtonClick();
    void PlaceEditor();
    void ShowInEditor(const QString &text);
    QListWidgetItem *PickedChoice() const;
    QColor ValueColor(std::uint8_t flags, const std::string &value, const QColor &fallback) const;
    void DrawRow(class QPainter &p, const TkivValue &entry, int y, bool selected);
    void DrawGroupMarker(class QPainter &p, int y, bool expanded);
    void ColourEditor();

    class TypeValidator *Validator = nullptr;
    bool Dragging = false;
    TKivValues OwnValues;
    TKivValues *Shown = &OwnValues;
};

} // namespace velkora
