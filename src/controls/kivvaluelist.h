#pragma once
// The property grid of the editor window: a self-drawn two-column list of
// named value texts with an in-place edit box, a choice drop-down, one level
// of groups and three events towards its owner.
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

// Value type flags (bits of TkivValue::TypeFlags).
enum : std::uint8_t {
    vfString = 0x01,
    vfInteger = 0x02,
    vfChoice = 0x04,
    vfGroup = 0x08,
    vfChild = 0x10,
    vfComplex = 0x20,
    vfBoolean = 0x40,
    vfReal = 0x80,
};

// One entry. Texts are Windows-1252 byte strings; the list cuts them to the
// limits below whenever it stores them.
struct TkivValue {
    static constexpr std::size_t MaxNameLength = 50;
    static constexpr std::size_t MaxTextLength = 100;
    static constexpr std::size_t MaxChoiceLength = 75;

    std::string ValueName;
    std::string ValueText;
    std::uint8_t TypeFlags = 0;
    std::vector<std::string> Choices;
    std::uint8_t Expanded = 0;    // groups: 0 = closed
    std::uint8_t ParentIndex = 0; // children: index of the group entry
};

// The entries of a list. A new one holds one empty entry; owners clear it
// before filling.
struct TKivValues {
    TKivValues() : Values(1) {}
    std::vector<TkivValue> Values;
};

// `text` cut to at most `limit` bytes.
std::string CutToLimit(const std::string &text, std::size_t limit);

// The case-free truth words: "false", "0", "off", "aus", "-" and "true", "1",
// "on", "an", "+"; anything else gives `defaultValue`.
bool ParseBool(const std::string &text, bool defaultValue);

// What leaving an entry stores: `typed` normalised into `stored` for each type
// flag that is set (string, integer, real, boolean, in that order), cut to
// the value limit. An entry without any of these flags keeps `stored`.
std::string NormaliseValue(std::uint8_t flags, const std::string &typed, const std::string &stored);

class TKivValueList;

using TKivObjectEnter = std::function<void(TKivValueList *sender, int index)>;
// `newValue` comes in as the edit box's text; what is left in it goes into the edit box.
using TKivObjectComplexEdit =
    std::function<void(TKivValueList *sender, int index, std::string &newValue)>;
// `newValue` comes in as the stored, normalised value and is stored afterwards;
// `leave` comes in true, and false keeps the selection on the entry.
using TKivObjectLeave = std::function<void(TKivValueList *sender, int index, std::string &newValue,
                                           const std::string &old, bool &leave)>;

class TKivValueList : public QWidget
{
    Q_OBJECT
  public:
    static constexpr int RowHeight = 15;
    static constexpr int LineStep = 3;
    static constexpr int PageStep = 15;

    explicit TKivValueList(QWidget *parent = nullptr);
    ~TKivValueList() override;

    // Appends an entry through SetValue and returns its index.
    int AddValue(const std::string &name, const std::string &value, std::uint8_t flags,
                 int parentIndex = 0);
    // Grows the list to index + 1 if needed (new entries empty) and stores name,
    // value, flags and parent at `index`; Choices and Expanded stay as they are.
    void SetValue(int index, int parentIndex, const std::string &name, const std::string &value,
                  std::uint8_t flags);
    // The value of the first entry named `name` (ASCII case ignored). Without
    // one, `result` is left unchanged and false is returned.
    bool GetValue(const std::string &name, std::string &result) const;
    // The same, empty when there is no such entry.
    std::string GetValue(const std::string &name) const;
    // The value of entry `index`, empty when there is none.
    std::string GetValue(int index) const;
    // Stores `choices` (each cut to its limit) into entry `index`.
    void SetChoices(int index, const std::vector<std::string> &choices);

    // Leaves the selected entry (normalisation and OnObjectLeave) and selects it again.
    void CommitValue();
    // Scroll range, editor place, and a re-selection of the selected entry.
    void Resize();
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

    int Count() const { return static_cast<int>(Values.Values.size()); }
    TkivValue &Entry(int index) { return Values.Values.at(static_cast<std::size_t>(index)); }
    const TkivValue &Entry(int index) const
    {
        return Values.Values.at(static_cast<std::size_t>(index));
    }
    void Clear() { Values.Values.clear(); }

    // Rows are the visible entries in array order.
    bool IsEntryVisible(int index) const;
    int VisibleRowCount() const;
    int EntryOfRow(int row) const;   // -1 when there is no such row
    int RowOfEntry(int index) const; // -1 when the entry is not shown

    // The edit box's text in Windows-1252.
    std::string EditorText() const;
    void SetEditorText(const std::string &text);

    // Width of the area left of the scroll bar.
    int ClientWidth() const;
    // Upper end of the scroll range (0 when everything fits).
    int ScrollMax() const;

    TKivValues Values;
    int SelectedIndex = 0;
    int SelectedRow = 0;
    int SplitX = 100;
    int ScrollPos = 0;

    QColor BoolColor{0x80, 0x80, 0x00};
    QColor StringColor{0x80, 0x00, 0x00};
    QColor IntegerColor{0x00, 0x00, 0x80};

    QLineEdit *Editor = nullptr;
    QPushButton *EditButton = nullptr;
    QWidget *DropDown = nullptr; // top-level, owned by the list
    QListWidget *ChoiceList = nullptr;
    QScrollBar *VertScrollBar = nullptr;

    TKivObjectEnter OnObjectEnter;
    TKivObjectComplexEdit OnObjectComplexEdit;
    TKivObjectLeave OnObjectLeave;

  protected:
    void paintEvent(QPaintEvent *event) override;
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
    QColor ValueColor(std::uint8_t flags, const QColor &fallback) const;
    void DrawRow(class QPainter &p, const TkivValue &entry, int y, bool selected);

    bool Dragging = false;
};

} // namespace velkora
