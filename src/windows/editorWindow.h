#pragma once
// The one editor window that serves as Text, Panel or View editor; its Kind,
// set by the registry right after creation, decides which. The window is a
// view: it forwards what the user does to its controller and shows what the
// controller's signals report.
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/anchorPanel.h"
#include "controls/indentDelegate.h"
#include "controls/paintBox.h"
#include "controls/sharingSplitter.h"
#include "editor/editorController.h"
#include "editor/editorDocument.h"
#include "editor/objectIO.h"
#include "editor/panelElements.h"
#include "editor/propertyRules.h"
#include "editor/propertySets.h"
#include "model/editorModel.h"
#include "model/objectKind.h"
#include "preview/softwarePreview.h"
#include "windows/previewChoices.h"
#include "windows/windowPlacement.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;
class QSplitter;
class QTimer;
class QToolButton;

namespace velkora
{

class ControllerBinding;
class EditorGeometry;
class ElementActions;
class HistoryActions;
class UnwrittenMarks;
class ScreenView;
class TKivValueList;
class TfrmEditor;
class PreviewViewport;
class ViewPreviewSurface;
using EditorClosedFn = std::function<void(TfrmEditor *)>;

// The registry sets Kind, ListIndex and OnClosed right after creating the
// window. Closing it calls OnClosed first, then the window destroys itself.
class TfrmEditor : public QWidget
{
    Q_OBJECT
    // First: Kind below refers into it.
    EditorController controller_;

  public:
    // The design geometry, used until stored values exist. Size is the
    // window's inner size (what Qt's resize() restores), Pos its frame's place:
    // so the inner area is 640 x 484 and the paint box starts at 416 x 351.
    // The bars are laid out for the design's client width and keep their
    // right-anchored controls at the right edge of the wider inner area.
    static constexpr int DesignLeft = 42;
    static constexpr int DesignTop = 58;
    static constexpr int DesignWidth = 640;
    static constexpr int DesignHeight = 484;
    static constexpr int DesignClientWidth = 632;
    // The element selector's width at the design size, the narrowest it
    // becomes while the window is no narrower.
    static constexpr int ElementSelectorWidth = 156;
    // The paint box at the design size, and the preview a first-used editor
    // makes room for at 1:1 where the screen is large enough.
    static constexpr int DesignPaintBoxWidth = 416;
    static constexpr int DesignPaintBoxHeight = 351;
    static constexpr int FirstPreviewWidth = 640;
    static constexpr int FirstPreviewHeight = 480;

    explicit TfrmEditor(QWidget *parent = nullptr);
    ~TfrmEditor() override;

    EditorController &Controller() { return controller_; }

    ObjectKind &Kind = controller_.Kind;
    int32_t ListIndex = 0;
    EditorClosedFn OnClosed;

    bool Initialising = true;
    bool Sizing = false;
    // A View editor's OpenGL preview, made at its first switch-on.
    std::unique_ptr<ViewPreviewSurface> ViewPreview;
    // The preview's zoom, pan and mouse (see PreviewViewport).
    PreviewViewport *Viewport = nullptr;

    // The preview menu's choice: how the preview shows hidden objects and on
    // which background.
    void SetPreviewChoice(const PreviewOptions &options);

    TPanel *Panel2 = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLabel *Label1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QLabel *Label3 = nullptr;
    QComboBox *ComboBoxEx1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton8 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QToolButton *SpeedButton6 = nullptr;
    QToolButton *SpeedButton7 = nullptr;
    QToolButton *SpeedButton9 = nullptr;
    TKivValueList *KivValueList1 = nullptr;
    QSplitter *Splitter1 = nullptr;
    TPanel *Panel4 = nullptr;
    TPaintBox *PaintBox1 = nullptr;
    QSplitter *Splitter2 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *beschreibung = nullptr;
    TPanel *Panel1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QLabel *sizinglabel = nullptr;
    QTimer *Timer1 = nullptr;
    // Undo and redo of the document's steps: Ctrl+Z, Ctrl+Shift+Z and
    // Ctrl+Y anywhere in the window, the two buttons of the bottom bar and the
    // value list's context menu.
    QAction *UndoAction = nullptr;
    QAction *RedoAction = nullptr;
    QToolButton *UndoButton = nullptr;
    QToolButton *RedoButton = nullptr;
    // "Write as you edit" in the value list's context menu, the option the
    // Options dialog sets too.
    QAction *WriteAsYouEditAction = nullptr;
    HistoryActions *History = nullptr;
    // The Panel editor's element keys and menu entries, the layout button
    // that opens align and distribute, and the Screen view with its button.
    ElementActions *ElementTools = nullptr;
    QToolButton *LayoutButton = nullptr;
    ScreenView *Screen = nullptr;
    QToolButton *ScreenButton = nullptr;
    // The element selector's item data: how many levels an item is indented.
    static constexpr int SelectorIndentRole = IndentDelegate::LevelRole;
    // Pictures of the element selector: the panel, then one per element type
    // in the order of the add buttons.
    std::vector<QIcon> ImageList1;

    // The add buttons in the order of their tags.
    std::vector<QToolButton *> AddButtons() const;

    // The frame, its stored geometry, border drags and the split.
    EditorGeometry *Geometry = nullptr;
    // The frame's place on the screen: where the window manager put it, or
    // where it goes as soon as the manager has framed the window.
    QPoint FramePlace() const;
    // Whether the frame still waits to be framed or put in its place.
    bool PlacementPending() const;

    void FormShow();
    void FormClose();
    void Splitter1Moved();
    // The three window messages of a border drag: a proposed new size, a move,
    // and the end of the size-or-move. The window's resize and move events
    // from the window system drive them; tests may call them directly.
    void WMSizing(QSize proposed, QSize window, QSize paintBox);
    void WMMoving();
    void WMExitSizeMove();

    void SpeedButton1Click();
    void ComboBox1Change();
    // The host tells that another program changed `file`: when the object read
    // into this editor is defined there and its definition is another now,
    // the user is offered to read it again.
    void ScriptChangedOnDisk(const std::string &file);
    void ComboBoxEx1Change();
    void SpeedButton2Click(QObject *sender);
    void SpeedButton9Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void Timer1Timer();
    void Button1Click();
    void Button2Click();
    void Panel4Resize();
    // The preview panel's inner size; none while the window is set up.
    std::optional<QSize> PreviewArea() const;
    void PaintBox1Paint(QPainter &painter);
    void PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void PaintBox1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    // Ends a drag: the next one is a step of its own.
    void PaintBox1MouseUp(Qt::MouseButton button);
    // Arrow keys move the selected element by a pixel, with Shift by ten.
    bool PaintBox1KeyDown(int key, Qt::KeyboardModifiers shift);
    void KivValueList1ObjectEnter(TKivValueList *sender, int index);
    void KivValueList1ObjectLeave(TKivValueList *sender, int index, std::string &newValue,
                                  const std::string &old, bool &leave);
    void KivValueList1ObjectComplexEdit(TKivValueList *sender, int index, std::string &newValue);
    // Tells why the value left is not what was typed, or why a key was refused.
    void KivValueList1ValueNote(TKivValueList *sender, int index, ValueNote note,
                                const std::string &typed);
    // Whether the object differs from what was last read from or written
    // into the script (a text typed and not yet left counts).
    bool HasUnwrittenEdits() const;
    // What the user knows the edited object by: the editor and the object's name.
    std::string UnwrittenDescription() const;
    // Before the edits would be lost (close, a pick of another object): asks
    // whether to write them into the script, discard them or cancel. True
    // when the edits may go (written, discarded, or there were none).
    bool SettleUnwritten();
    // Selects the object's definition in its script and replaces it, as the
    // two buttons do one after the other; false when it was not written
    // (the user has been told why).
    bool WriteIntoScript();
    // The host was told to drop this editor's edits: nothing asks about them again.
    void DiscardUnwritten();
    // What was typed and not yet left counts as an edit of its own first.
    void UndoClick();
    void RedoClick();

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    // The preview is drawn in the window's colours as they are now.
    void changeEvent(QEvent *event) override;

  private:
    friend class EditorGeometry;

    // The controls and their places, and which handler each one calls.
    void BuildForm();
    void BuildTopBar();
    void BuildBottomBar();
    void BuildImageList();
    void BuildUndoRedo();
    // Made with the form, shown at the first show of a kind with elements.
    void BuildPanelTools();
    void ShowPanelTools();
    void FollowPalette();
    // Places the top bar, the bottom bar and the split area between them.
    void AlignBars();

    bool firstShowPending_ = true;
    std::unique_ptr<UnwrittenMarks> marks_;
    ControllerBinding *binding_ = nullptr;
};

} // namespace velkora
