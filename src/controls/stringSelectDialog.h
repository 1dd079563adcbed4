#pragma once
// The modal dialog in which a text's comma-separated list of string objects
// is composed: the strings the scripts define and that are not used yet on the
// left, the used ones in their order on the right, the list as text below.
#include <QDialog>
#include <QPoint>

#include <functional>
#include <optional>
#include <string>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velkora
{

class TGSTCommon;

// A thin bar that resizes the control before it while it is dragged.
class TSplitterBar : public QWidget
{
    Q_OBJECT
  public:
    explicit TSplitterBar(QWidget *parent);
    // Called with the horizontal distance of each mouse move while dragging.
    std::function<void(int dx)> OnMoved;

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

  private:
    int lastX_ = 0;
};

// The result: set by OK, read by the caller after the dialog has closed.
extern std::string SelectedStrings;

class TfrmStringSelect : public QDialog
{
    Q_OBJECT
  public:
    // Typed text is limited to this many characters; the buttons may build more.
    static constexpr int MaxTypedLength = 100;
    static constexpr int DragDistance = 16;

    // The string names come from `channel`; none without one.
    explicit TfrmStringSelect(TGSTCommon *channel);

    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    TSplitterBar *Splitter1 = nullptr;
    QFrame *Panel2 = nullptr;
    QPushButton *BitBtn2 = nullptr; // ">"
    QPushButton *BitBtn1 = nullptr; // ">>"
    QPushButton *BitBtn4 = nullptr; // "<"
    QPushButton *BitBtn3 = nullptr; // "<<"
    QFrame *Panel3 = nullptr;
    QLabel *Label2 = nullptr;
    TSplitterBar *Splitter2 = nullptr;
    QListWidget *ListBox2 = nullptr;
    QFrame *Panel4 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label4 = nullptr;
    QPushButton *BitBtn5 = nullptr; // OK
    QPushButton *BitBtn6 = nullptr; // Cancel

    bool CopyMode = false;
    bool DragStarted = false;
    QPoint DragStart;
    std::string EnteredText;

    // Both lists anew from Edit1's text and the script's string names.
    void FillLists();
    // The used list into Edit1.
    void ListToEdit();

    // ">" and "<", told apart by the button's tag.
    void BitBtn2Click(QPushButton *sender);
    // ">>" and "<<", told apart by the button's tag.
    void BitBtn1Click(QPushButton *sender);
    void BitBtn5Click();
    // Shared by both lists; positions are in the list's viewport.
    void ListBox1MouseDown(QListWidget *sender, Qt::MouseButton button, const QPoint &pos);
    void ListBox1MouseMove(QListWidget *sender, Qt::MouseButtons buttons,
                           Qt::KeyboardModifiers modifiers, const QPoint &pos);
    bool ListBox1DragOver(QListWidget *source) const;
    void ListBox1DragDrop(QListWidget *source);
    bool ListBox2DragOver(QListWidget *source) const;
    void ListBox2DragDrop(QListWidget *source, const QPoint &pos);
    void Edit1Enter();
    void Edit1Exit();
    void Edit1KeyDown();
    void Edit1KeyUp();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void Arrange();
    // The list box whose viewport lies under `global`, or null.
    QListWidget *ListAt(const QPoint &global) const;
    void EndDrag(const QPoint &global);

    TGSTCommon *channel_;
    int panel1Width_ = 200;
    QListWidget *dragSource_ = nullptr; // the list being dragged, while a drag runs
};

// Runs a prepared dialog modally and returns its result code; tests install
// their own to drive it without blocking. An empty runner restores exec().
using StringSelectRunner = std::function<int(TfrmStringSelect &dialog)>;
void SetStringSelectRunner(StringSelectRunner runner);

// Creates the dialog, sets Edit1 to `current`, fills the lists and runs it.
// SelectedStrings after OK, nullopt after Cancel.
std::optional<std::string> SelectStrings(TGSTCommon *channel, const std::string &current);

} // namespace velkora
