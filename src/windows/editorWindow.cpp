#include "windows/editorWindow.h"

#include "controls/kivValueList.h"
#include "controls/stringSelectDialog.h"
#include "controls/toolIcons.h"
#include "editor/editorKind.h"
#include "editor/stringComposer.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/eventGuard.h"
#include "platform/pluginState.h"
#include "platform/vocabulary.h"
#include "windows/viewPreviewSurface.h"
#include "windows/windowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velkora
{

// --- TfrmEditor -----------------------------------------------------------

namespace
{

constexpr int TopBarHeight = 37;
constexpr int BottomBarHeight = 34;
constexpr int ValueListWidth = 220;
constexpr int DescriptionHeight = 59;

// A tool button's tooltip says what it does and which key does the same.
void SetHint(QToolButton *button, const LangText &hint, const QKeySequence &key)
{
    button->setShortcut(key);
    button->setToolTip(
        ToQString(LangFormat(hint, {FromQString(key.toString(QKeySequence::NativeText))})));
}

QToolButton *MakeSpeedButton(QWidget *parent, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    // Reached with Tab like every other control of the editor.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

// A plain sizeable window rather than a tool window: window managers give
// tool windows no taskbar entry, and each editor has one.
TfrmEditor::TfrmEditor(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName("frmEditor");
    SetStringComposer(SelectStrings);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("editor"));
    controller_.Title = "editor";
    // The design places fit a narrow face of 11 pixels; faces of about that
    // width stand in where the design's own face is missing.
    // Qt's font cache keeps the family names after the window is gone, and a
    // QStringLiteral points into this library: after an unload the next font
    // lookup would read unmapped memory. Names that reach Qt's caches are made
    // at run time.
    QFont f;
    f.setFamilies({QString::fromLatin1("MS Sans Serif"), QString::fromLatin1("Arial"),
                   QString::fromLatin1("Liberation Sans"),
                   QString::fromLatin1("DejaVu Sans Condensed")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    setFont(f);

    BuildImageList();

    BuildTopBar();

    Splitter2 = new QSplitter(Qt::Vertical, this);
    Splitter2->setObjectName("Splitter2");
    Splitter2->setHandleWidth(3);
    Splitter2->setChildrenCollapsible(false);

    Splitter1 = new SharingSplitter(Splitter2);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setHandleWidth(4);
    Splitter1->setOpaqueResize(true);
    Splitter1->setChildrenCollapsible(false);

    KivValueList1 = new TKivValueList(Splitter1);
    KivValueList1->setObjectName("KivValueList1");
    KivValueList1->SetValues(&controller_.State().Values);
    Panel4 = new TPanel(Splitter1, "Panel4", DesignClientWidth - ValueListWidth - 4, 100);
    PaintBox1 = new TPaintBox(Panel4);
    auto *previewLayout = new QVBoxLayout(Panel4);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(PaintBox1);
    Splitter1->addWidget(KivValueList1);
    Splitter1->addWidget(Panel4);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({ValueListWidth, DesignWidth - ValueListWidth - 4});

    GroupBox1 = new QGroupBox(Splitter2);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setTitle(QStringLiteral("Eigenschaftsbeschreibung:"));
    beschreibung = new QLabel(GroupBox1);
    beschreibung->setObjectName("beschreibung");
    beschreibung->setWordWrap(true);
    beschreibung->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    beschreibung->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *descriptionLayout = new QVBoxLayout(GroupBox1);
    descriptionLayout->setContentsMargins(2, 0, 2, 2);
    descriptionLayout->addWidget(beschreibung);
    Splitter2->addWidget(Splitter1);
    Splitter2->addWidget(GroupBox1);
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);
    Splitter2->setSizes(
        {DesignHeight - TopBarHeight - BottomBarHeight - DescriptionHeight - 3, DescriptionHeight});

    BuildBottomBar();
    BuildUndoRedo();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(100);
    Timer1->setProperty("Tag", 0);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([&] { Timer1Timer(); }); });

    sizeMoveEnd_ = new QTimer(this);
    sizeMoveEnd_->setObjectName("sizeMoveEnd");
    sizeMoveEnd_->setSingleShot(true);
    sizeMoveEnd_->setInterval(SizeMoveQuietMs);
    connect(sizeMoveEnd_, &QTimer::timeout, this, [this] {
        // A drag the application itself sees is not over while a button is held.
        if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            sizeMoveEnd_->start();
            return;
        }
        Guarded([&] { WMExitSizeMove(); });
    });

    connect(Splitter1, &QSplitter::splitterMoved, this,
            [this](int, int) { Guarded([&] { Splitter1Moved(); }); });
    Panel4->OnResize = [this] { Guarded([&] { Panel4Resize(); }); };
    PaintBox1->OnPaint = [this](QPainter &p) { Guarded([&] { PaintBox1Paint(p); }); };
    PaintBox1->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
        Guarded([&] { PaintBox1MouseDown(b, m, x, y); });
    };
    PaintBox1->OnMouseMove = [this](Qt::MouseButtons b, Qt::KeyboardModifiers m, int x, int y) {
        Guarded([&] { PaintBox1MouseMove(b, m, x, y); });
    };
    PaintBox1->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
        Guarded([&] { PaintBox1MouseUp(b); });
    };
    PaintBox1->OnKeyDown = [this](int key, Qt::KeyboardModifiers m) {
        bool used = false;
        Guarded([&] { used = PaintBox1KeyDown(key, m); });
        return used;
    };
    KivValueList1->OnObjectEnter = [this](TKivValueList *sender, int index) {
        Guarded([&] { KivValueList1ObjectEnter(sender, index); });
    };
    // Not guarded here: the value list's own events run inside a guard, and
    // callers such as the writer must stop when a rule fails.
    KivValueList1->OnObjectLeave = [this](TKivValueList *sender, int index, std::string &newValue,
                                          const std::string &old, bool &leave) {
        KivValueList1ObjectLeave(sender, index, newValue, old, leave);
    };
    KivValueList1->OnValueNote = [this](TKivValueList *sender, int index, ValueNote note,
                                        const std::string &typed) {
        Guarded([&] { KivValueList1ValueNote(sender, index, note, typed); });
    };
    KivValueList1->OnObjectComplexEdit = [this](TKivValueList *sender, int index,
                                                std::string &newValue) {
        KivValueList1ObjectComplexEdit(sender, index, newValue);
    };

    FollowController();

    // Creation.
    Initialising = true;
    controller_.State().Model.PanelBitmap.clear();
    controller_.Face = palette().color(QPalette::Button).rgb();
    controller_.TextColour = palette().color(QPalette::WindowText).rgb();
    resize(DesignWidth, DesignHeight);
    AlignBars();
    KivValueList1->setFocus();
}

TfrmEditor::~TfrmEditor()
{
    // The list outlives the document it shows and this window's filter: Qt
    // deletes children last.
    KivValueList1->Editor->removeEventFilter(this);
    KivValueList1->SetValues(nullptr);
}

void TfrmEditor::BuildImageList()
{
    ImageList1.clear();
    for (const ToolIcon picture : {ToolIcon::Panel, ToolIcon::Button, ToolIcon::Digits,
                                   ToolIcon::Window, ToolIcon::HorizontalBar, ToolIcon::VerticalBar,
                                   ToolIcon::HorizontalSlider, ToolIcon::VerticalSlider})
        ImageList1.push_back(MakeToolIcon(picture));
}

void TfrmEditor::BuildTopBar()
{
    Panel2 = new TPanel(this, "Panel2", DesignClientWidth, TopBarHeight);
    Panel2->setFixedHeight(TopBarHeight);

    Label2 = new QLabel(QStringLiteral("Texts:"), Panel2);
    Label2->setObjectName("Label2");
    Panel2->Place(Label2, 4, 5, Label2->sizeHint().width(), Label2->sizeHint().height());

    ComboBox1 = new QComboBox(Panel2);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(false);
    Panel2->Place(ComboBox1, 40, 1, 154, 21);
    connect(ComboBox1, &QComboBox::activated, this,
            [this](int) { Guarded([&] { ComboBox1Change(); }); });

    SpeedButton1 = MakeSpeedButton(Panel2, "SpeedButton1");
    SpeedButton1->setIcon(MakeToolIcon(ToolIcon::Refresh));
    SetHint(SpeedButton1, texts::EditorRefreshHint, QKeySequence(Qt::Key_F5));
    Panel2->Place(SpeedButton1, 197, 1, 21, 22);
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { Guarded([&] { SpeedButton1Click(); }); });

    Label1 = new QLabel(QStringLiteral("Properties:"), Panel2);
    Label1->setObjectName("Label1");
    Panel2->Place(Label1, 5, 23, Label1->sizeHint().width(), Label1->sizeHint().height());

    CheckBox1 = new QCheckBox(QStringLiteral("Preview:"), Panel2);
    CheckBox1->setObjectName("CheckBox1");
    Panel2->Place(CheckBox1, 232, 18, CheckBox1->sizeHint().width(), 17);
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this](bool) { Guarded([&] { CheckBox1Click(); }); });

    CheckBox2 = new QCheckBox(QStringLiteral("fog"), Panel2);
    CheckBox2->setObjectName("CheckBox2");
    CheckBox2->setEnabled(false);
    CheckBox2->hide();
    Panel2->Place(CheckBox2, 304, 17, CheckBox2->sizeHint().width(), 17);
    connect(CheckBox2, &QCheckBox::toggled, this,
            [this](bool) { Guarded([&] { CheckBox2Click(); }); });

    Label3 = new QLabel(QStringLiteral("Elements:"), Panel2);
    Label3->setObjectName("Label3");
    Label3->hide();
    Panel2->Place(Label3, 302, 0, Label3->sizeHint().width(), 14);

    ComboBoxEx1 = new QComboBox(Panel2);
    ComboBoxEx1->setObjectName("ComboBoxEx1");
    ComboBoxEx1->setEditable(false);
    ComboBoxEx1->setMaxVisibleItems(10);
    ComboBoxEx1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBoxEx1->setItemDelegate(new IndentDelegate(ComboBoxEx1));
    ComboBoxEx1->hide();
    Panel2->Place(ComboBoxEx1, 302, 14, 148, 22, TPanel::AnchorLeftRight);
    connect(ComboBoxEx1, &QComboBox::activated, this,
            [this](int) { Guarded([&] { ComboBoxEx1Change(); }); });

    SpeedButton9 = MakeSpeedButton(Panel2, "SpeedButton9");
    // The text stays for screen readers; the button shows the icon.
    SpeedButton9->setText(QStringLiteral("X"));
    SpeedButton9->setIcon(MakeToolIcon(ToolIcon::Delete));
    SetHint(SpeedButton9, texts::PaneleditorDeleteHint,
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
    SpeedButton9->hide();
    Panel2->Place(SpeedButton9, 449, 14, 22, 22, TPanel::AnchorRight);
    connect(SpeedButton9, &QToolButton::clicked, this,
            [this] { Guarded([&] { SpeedButton9Click(); }); });

    struct AddButton {
        QToolButton **field;
        const char *name;
        int x;
    };
    const AddButton addButtons[] = {
        {&SpeedButton2, "SpeedButton2", 471}, {&SpeedButton3, "SpeedButton3", 494},
        {&SpeedButton8, "SpeedButton8", 517}, {&SpeedButton4, "SpeedButton4", 540},
        {&SpeedButton5, "SpeedButton5", 563}, {&SpeedButton6, "SpeedButton6", 586},
        {&SpeedButton7, "SpeedButton7", 609},
    };
    int tag = 0;
    for (const AddButton &b : addButtons) {
        QToolButton *button = MakeSpeedButton(Panel2, b.name);
        button->setProperty("Tag", tag);
        button->setIcon(ImageList1[size_t(tag) + 1]);
        SetHint(button, AddButtonRowOf(tag)->hint,
                QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + tag)));
        button->hide();
        Panel2->Place(button, b.x, 14, 23, 22, TPanel::AnchorRight);
        connect(button, &QToolButton::clicked, this,
                [this, button] { Guarded([&] { SpeedButton2Click(button); }); });
        *b.field = button;
        ++tag;
    }
}

void TfrmEditor::BuildBottomBar()
{
    Panel1 = new TPanel(this, "Panel1", DesignClientWidth, BottomBarHeight);
    Panel1->setFixedHeight(BottomBarHeight);

    Button2 = new QPushButton(QStringLiteral("&Select object in script"), Panel1);
    Button2->setObjectName("Button2");
    Button2->setEnabled(false);
    Panel1->Place(Button2, 3, 5, 150, 25);
    connect(Button2, &QPushButton::clicked, this, [this] { Guarded([&] { Button2Click(); }); });

    Button1 = new QPushButton(QStringLiteral("&Replace selection through object "), Panel1);
    Button1->setObjectName("Button1");
    Panel1->Place(Button1, 158, 5, 187, 25);
    connect(Button1, &QPushButton::clicked, this, [this] { Guarded([&] { Button1Click(); }); });

    BitBtn1 = new QPushButton(QStringLiteral("&Close"), Panel1);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setIcon(MakeToolIcon(ToolIcon::Close));
    Panel1->Place(BitBtn1, 349, 5, 84, 25);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded([&] { close(); }); });

    sizinglabel = new QLabel(Panel1);
    sizinglabel->setObjectName("sizinglabel");
    sizinglabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Empty, the label is a few pixels wide with its right edge at 625.
    Panel1->Place(sizinglabel, 622, 16, 3, 13, TPanel::AnchorRight);
    // A long size text reaches under the close button; a label lies beneath
    // the buttons of its bar, so the button stays readable and clickable.
    sizinglabel->lower();
}

void TfrmEditor::BuildUndoRedo()
{
    UndoAction =
        new QAction(MakeToolIcon(ToolIcon::Undo), ToQString(LangString(texts::EditorUndo)), this);
    UndoAction->setObjectName("UndoAction");
    UndoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoAction =
        new QAction(MakeToolIcon(ToolIcon::Redo), ToQString(LangString(texts::EditorRedo)), this);
    RedoAction->setObjectName("RedoAction");
    RedoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction *action : {UndoAction, RedoAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        action->setEnabled(false);
        addAction(action);
        KivValueList1->addAction(action);
    }
    KivValueList1->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(UndoAction, &QAction::triggered, this, [this] { Guarded([&] { UndoClick(); }); });
    connect(RedoAction, &QAction::triggered, this, [this] { Guarded([&] { RedoClick(); }); });

    QUndoStack &history = controller_.Document.History();
    const auto updateTips = [this, &history] {
        const auto tip = [](const QAction *action, bool can, const QString &step,
                            const LangText &some, const LangText &none) {
            const std::string key =
                FromQString(action->shortcut().toString(QKeySequence::NativeText));
            return ToQString(can ? LangFormat(some, {FromQString(step), key})
                                 : LangFormat(none, {key}));
        };
        UndoAction->setToolTip(tip(UndoAction, history.canUndo(), history.undoText(),
                                   texts::EditorUndoHint, texts::EditorUndoNothingHint));
        RedoAction->setToolTip(tip(RedoAction, history.canRedo(), history.redoText(),
                                   texts::EditorRedoHint, texts::EditorRedoNothingHint));
    };
    connect(&history, &QUndoStack::canUndoChanged, UndoAction, &QAction::setEnabled);
    connect(&history, &QUndoStack::canRedoChanged, RedoAction, &QAction::setEnabled);
    connect(&history, &QUndoStack::indexChanged, this, updateTips);
    connect(&history, &QUndoStack::cleanChanged, this, updateTips);
    updateTips();
    // A rule may change other entries than the one left (the colour dialog
    // fills all three).
    connect(&controller_.Document, &EditorDocument::Changed, KivValueList1,
            qOverload<>(&QWidget::update));
    connect(&controller_.Document, &EditorDocument::Changed, this, [this] {
        // Whichever way a change came (a rule, a dialog, a read), the preview
        // shows it; a drag draws each of its moves itself.
        if (!controller_.Dragging() && !Initialising && CheckBox1->isChecked() &&
            KindOf(Kind).DrawsPicture())
            Guarded([this] {
                controller_.Redraw();
                PaintBox1->update();
            });
    });

    UndoButton = MakeSpeedButton(Panel1, "UndoButton");
    UndoButton->setDefaultAction(UndoAction);
    Panel1->Place(UndoButton, 437, 6, 24, 24);
    RedoButton = MakeSpeedButton(Panel1, "RedoButton");
    RedoButton->setDefaultAction(RedoAction);
    Panel1->Place(RedoButton, 463, 6, 24, 24);

    // The edit box would take the keys for its own undo of the typing.
    KivValueList1->Editor->installEventFilter(this);
}

bool TfrmEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == KivValueList1->Editor && event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction *action : {UndoAction, RedoAction})
            if (action->isEnabled() && action->shortcuts().contains(pressed)) {
                event->ignore();
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmEditor::UndoClick()
{
    KivValueList1->CommitValue();
    controller_.Undo();
}

void TfrmEditor::RedoClick()
{
    KivValueList1->CommitValue();
    controller_.Redo();
}

void TfrmEditor::FollowController()
{
    EditorController &c = controller_;
    connect(&c, &EditorController::CommitRequested, this, [this] { KivValueList1->CommitValue(); });
    connect(&c, &EditorController::EntriesShown, this,
            [this](int from) { KivValueList1->ShowFrom(from); });
    connect(&c, &EditorController::EntriesUpdated, this, [this] {
        KivValueList1->SetEditorText(KivValueList1->GetValue(KivValueList1->SelectedIndex));
        KivValueList1->update();
    });
    connect(&c, &EditorController::EntriesReset, this, [this] { ShowRestoredEntries(); });
    connect(&c, &EditorController::ElementsChanged, this, [this] { ShowSelectorItems(); });
    connect(&c, &EditorController::SelectionChanged, this,
            [this](int item) { ShowSelection(item); });
    connect(&c, &EditorController::PictureChanged, PaintBox1, qOverload<>(&QWidget::update));
    connect(&c, &EditorController::TimingChanged, this,
            [this](EditorController::Timing which, int ms) {
                ShowDrawingTime(which == EditorController::Timing::Drawing ? Label2 : Label1, ms);
            });
    connect(&c, &EditorController::NoteChanged, this, [this] { ShowDescription(); });
    connect(&c, &EditorController::UnwrittenChanged, this, [this] { ShowUnwrittenMarks(); });
    connect(&c, &EditorController::SelectableChanged, Button2, &QWidget::setEnabled);
    ShowSelectorItems();
}

void TfrmEditor::ShowRestoredEntries()
{
    TKivValueList &list = *KivValueList1;
    const int selected =
        list.SelectedIndex >= 0 && list.SelectedIndex < list.Count() ? list.SelectedIndex : 0;
    list.Resize();
    if (list.Count() > 0) {
        list.SelectRow(list.RowOfEntry(selected) >= 0 ? selected : 0, true);
        list.SetEditorText(list.GetValue(list.SelectedIndex));
    }
    list.update();
}

void TfrmEditor::ShowSelectorItems()
{
    const std::vector<EditorController::SelectorItem> &items = controller_.SelectorItems();
    QSignalBlocker quiet(ComboBoxEx1);
    while (ComboBoxEx1->count() > int(items.size()))
        ComboBoxEx1->removeItem(ComboBoxEx1->count() - 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const EditorController::SelectorItem &item = items[i];
        const int k = int(i);
        const QIcon icon = item.image >= 0 && std::size_t(item.image) < ImageList1.size()
                               ? ImageList1[std::size_t(item.image)]
                               : QIcon();
        const QString caption = ToQString(item.caption);
        if (k >= ComboBoxEx1->count()) {
            ComboBoxEx1->addItem(icon, caption, item.image);
        } else {
            if (ComboBoxEx1->itemText(k) != caption)
                ComboBoxEx1->setItemText(k, caption);
            if (ComboBoxEx1->itemData(k).toInt() != item.image) {
                ComboBoxEx1->setItemIcon(k, icon);
                ComboBoxEx1->setItemData(k, item.image);
            }
        }
        if (ComboBoxEx1->itemData(k, SelectorIndentRole).toInt() != item.indent)
            ComboBoxEx1->setItemData(k, item.indent, SelectorIndentRole);
    }
    if (ComboBoxEx1->currentIndex() != controller_.SelectedItem())
        ComboBoxEx1->setCurrentIndex(controller_.SelectedItem());
    ChooserNamesChanged();
}

void TfrmEditor::ShowSelection(int item)
{
    if (ComboBoxEx1->currentIndex() == item || item >= ComboBoxEx1->count())
        return;
    QSignalBlocker quiet(ComboBoxEx1);
    ComboBoxEx1->setCurrentIndex(item);
}

std::vector<QToolButton *> TfrmEditor::AddButtons() const
{
    return {SpeedButton2, SpeedButton3, SpeedButton8, SpeedButton4,
            SpeedButton5, SpeedButton6, SpeedButton7};
}

void TfrmEditor::SetCaption(QLabel *label, const std::string &text)
{
    label->setText(ToQString(text));
    QRect r = label->geometry();
    QSize hint = label->sizeHint();
    label->resize(hint.width(), std::max(r.height(), hint.height()));
}

void TfrmEditor::SetBaseCaption(QLabel *label, const std::string &text)
{
    label->setProperty("baseCaption", ToQString(text));
    SetCaption(label, text);
}

void TfrmEditor::ShowDrawingTime(QLabel *label, int ms)
{
    const QString base = label->property("baseCaption").toString();
    SetCaption(label,
               LangFormat(texts::EditorDrawingTime, {FromQString(base), std::to_string(ms)}));
    if (label == Label2 && !Initialising)
        FollowSplit();
}

int TfrmEditor::ObjectChooserLeft() const
{
    constexpr int DesignChooserLeft = 40;
    const QVariant base = Label2->property("baseCaption");
    if (!base.isValid() || Label2->text() == base.toString())
        return DesignChooserLeft;
    // Room for a four-digit time, so the chooser does not move with every drawing.
    const QString widest =
        ToQString(LangFormat(texts::EditorDrawingTime, {FromQString(base.toString()), "0000"}));
    const int needed =
        std::max(Label2->fontMetrics().horizontalAdvance(widest), Label2->sizeHint().width());
    return std::max(DesignChooserLeft, Label2->x() + needed + 4);
}

void TfrmEditor::SetSizingCaption(const QString &text)
{
    QRect r = sizinglabel->geometry();
    int right = r.x() + r.width();
    sizinglabel->setText(text);
    int width = text.isEmpty() ? 3 : sizinglabel->sizeHint().width();
    Panel1->SetBounds(sizinglabel, right - width, r.y(), width, r.height());
}

// --- first show -----------------------------------------------------------

void TfrmEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!firstShowPending_)
        return;
    firstShowPending_ = false;
    Guarded([&] { FormShow(); });
}

void TfrmEditor::WriteGeometryIfAbsent()
{
    GeometryNames names = GeometryValueNames(Kind);
    SettingsFile &settings = Settings();
    if (settings.ValueExists(names.writeSize))
        return;
    PlaceForFirstUse();
    settings.WriteInteger(names.writeSize, PackGeometry(width(), height()));
    const QPoint place = FramePlace();
    settings.WriteInteger(names.writePos, PackGeometry(place.x(), place.y()));
}

void TfrmEditor::ReadGeometry()
{
    GeometryNames names = GeometryValueNames(Kind);
    SettingsFile &settings = Settings();
    // A value changed by hand into another type, or a Pos value removed by
    // hand, costs only the remembered geometry: the window opens at its
    // design place and stores a readable value when it closes.
    try {
        resize(UnpackSize(settings.ReadInteger(names.readSize)));
        if (settings.ValueExists(names.readPos))
            PlaceFrameAt(UnpackPos(settings.ReadInteger(names.readPos)));
        if (const std::string split = SplitValueName(Kind); settings.ValueExists(split)) {
            const QList<int> sides = Splitter1->sizes();
            const int total = sides.size() == 2 ? sides[0] + sides[1] : 0;
            const int first = std::clamp(settings.ReadInteger(split), 1, std::max(1, total - 1));
            if (total > 1) {
                Splitter1->setSizes({first, total - first});
                FollowSplit();
            }
        }
    } catch (const std::exception &e) {
        ReportUnexpected(e);
    }
}

namespace
{
// The frame the window manager gives an editor, as last seen; every editor
// gets the same.
std::optional<QMargins> gSeenFrame;

std::optional<QMargins> FrameOf(const QWidget *w)
{
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    if (frame == inner)
        return std::nullopt;
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom());
}
} // namespace

QPoint TfrmEditor::FramePlace() const
{
    return framePending_ ? *framePending_ : pos();
}

void TfrmEditor::PlaceFrameAt(QPoint place)
{
    if (const std::optional<QMargins> frame = FrameOf(this)) {
        framePending_.reset();
        setGeometry(QRect(place + QPoint(frame->left(), frame->top()), size()));
        return;
    }
    framePending_ = place;
    if (gSeenFrame)
        setGeometry(QRect(place + QPoint(gSeenFrame->left(), gSeenFrame->top()), size()));
    else
        move(place);
    // The manager's answer comes later, and Qt's idea of the place may lag
    // behind it: the place is checked for a while, long enough for a manager
    // slowed by a busy machine.
    if (!frameWatch_) {
        frameWatch_ = new QTimer(this);
        frameWatch_->setInterval(50);
        connect(frameWatch_, &QTimer::timeout, this, [this] {
            CheckFramePending();
            // Done once the place has held for two looks, so a drag of the
            // user's own is not undone.
            placeHeld_ =
                framePending_ && FrameOf(this) && pos() == *framePending_ ? placeHeld_ + 1 : 0;
            if (placeHeld_ >= 2 || ++frameWatchTicks_ > 200) {
                frameWatch_->stop();
                framePending_.reset();
            }
        });
    }
    frameWatchTicks_ = 0;
    placeHeld_ = 0;
    frameWatch_->start();
}

// The window manager has framed the window and put it where it thinks right:
// the frame goes where it belongs, so the place stored at close is the place
// restored.
void TfrmEditor::CheckFramePending()
{
    const std::optional<QMargins> frame = FrameOf(this);
    if (!framePending_ || !frame)
        return;
    gSeenFrame = frame;
    if (pos() != *framePending_)
        setGeometry(QRect(*framePending_ + QPoint(frame->left(), frame->top()), size()));
}

void TfrmEditor::PlaceForFirstUse()
{
    const QRect area = screen() ? screen()->availableGeometry() : QRect();
    // Until the manager has framed an editor its frame is guessed on the
    // large side, so a window beside the scripts does not reach over them.
    const QMargins frame = gSeenFrame.value_or(QMargins(16, 48, 16, 16));
    const QSize inner(FirstPreviewWidth + DesignWidth - DesignPaintBoxWidth,
                      FirstPreviewHeight + DesignHeight - DesignPaintBoxHeight);
    const QSize outer = inner.grownBy(frame);
    // A screen too small for that keeps the design geometry.
    if (area.isEmpty() || area.width() < outer.width() || area.height() < outer.height())
        return;
    QRect scripts;
    if (TGSTCommon *channel = ChannelIfAny()) {
        try {
            scripts = ParseScreenRect(channel->GetBuilderValue("scriptarea").ToText());
        } catch (const std::exception &) {
            // A host that does not know the question: the design place.
        }
    }
    resize(inner);
    // The room goes to the preview; the value list keeps its design width.
    const QList<int> sides = Splitter1->sizes();
    const int total = sides.size() == 2 ? sides[0] + sides[1] : 0;
    const int list = DesignWidth - DesignPaintBoxWidth - Splitter1->handleWidth();
    if (total > list) {
        Splitter1->setSizes({list, total - list});
        FollowSplit();
    }
    PlaceFrameAt(FirstPlace(scripts, outer, QPoint(DesignLeft, DesignTop), area));
}

void TfrmEditor::MoveClearOfOtherEditors()
{
    std::vector<QPoint> taken;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<TfrmEditor *>(w);
            editor && editor != this && w->isVisible())
            taken.push_back(editor->FramePlace());
    const QRect area = screen() ? screen()->availableGeometry() : QRect();
    const QPoint place = FreePlace(FramePlace(), taken, frameGeometry().size(), area);
    if (place != FramePlace())
        PlaceFrameAt(place);
}

void TfrmEditor::FillObjectChooser(const std::vector<std::string> &names)
{
    ComboBox1->clear();
    // The name stays in the item's data: the text shown may carry the "*" of unwritten edits.
    for (const std::string &name : names)
        ComboBox1->addItem(ToQString(name), ToQString(name));
    ComboBox1->setCurrentIndex(-1);
    ShowUnwrittenMarks();
}

void TfrmEditor::FormShow()
{
    // The design place is given once the window has its frame: the place that
    // is stored and restored is the frame's.
    if (!testAttribute(Qt::WA_Moved))
        PlaceFrameAt(QPoint(DesignLeft, DesignTop));

    // 1. A new object's model.
    controller_.NewObject();

    // 2. By kind.
    const EditorKind &kind = KindOf(Kind);
    SetTitle(LangString(kind.Caption()));
    SetBaseCaption(Label2, LangString(kind.ChooserLabel()));
    if (const LangText *fog = kind.FogCaption()) {
        CheckBox2->show();
        CheckBox2->setText(ToQString(LangString(*fog)));
        CheckBox2->resize(CheckBox2->sizeHint().width(), CheckBox2->height());
    }
    WriteGeometryIfAbsent();
    ReadGeometry();
    FillObjectChooser(controller_.ObjectNames());
    if (kind.HasElements()) {
        SetCaption(Label3, LangString(texts::PaneleditorElements));
        for (QToolButton *b : AddButtons())
            b->show();
        SpeedButton9->show();
        Label3->show();
        ComboBoxEx1->show();
        ChooserNamesChanged();
        ComboBoxEx1->update();
    }
    MoveClearOfOtherEditors();

    // 3. The first entry and its description.
    if (KivValueList1->Count() > 0) {
        KivValueList1->SetEditorText(KivValueList1->GetValue(0));
        if (KivValueList1->OnObjectEnter)
            KivValueList1->OnObjectEnter(KivValueList1, 0);
    }

    // 4. The captions every kind shares.
    CheckBox1->setText(ToQString(LangString(texts::EditorPreview)));
    CheckBox1->resize(CheckBox1->sizeHint().width(), CheckBox1->height());
    SetBaseCaption(Label1, LangString(texts::EditorProperties));
    GroupBox1->setTitle(ToQString(LangString(texts::EditorDescription)));
    BitBtn1->setText(ToQString(LangString(texts::EditorClose)));
    Button2->setText(ToQString(LangString(texts::EditorSelect)));
    Button1->setText(ToQString(LangString(texts::EditorReplace)));

    // 5.
    Initialising = false;
    KivValueList1->Resize();

    controller_.LoadPreviewOptions();
    // A View's surface covers the paint box, so its menu is on the preview box.
    InstallPreviewMenu(
        kind.DrawsPicture() ? static_cast<QWidget *>(PaintBox1) : CheckBox1,
        [this] { return controller_.PreviewChoice; },
        [this](const PreviewOptions &o) { Guarded([&] { SetPreviewChoice(o); }); });
}

void TfrmEditor::SetPreviewChoice(const PreviewOptions &options)
{
    controller_.SetPreviewOptions(options);
    if (ViewPreview)
        ViewPreview->SetAsStarted(options.asStarted);
    if (CheckBox1->isChecked())
        controller_.Compose();
    ShowDescription();
}

// --- close ----------------------------------------------------------------

void TfrmEditor::closeEvent(QCloseEvent *event)
{
    // Edits that cannot be settled (an error on the way) keep the window open.
    bool settled = false;
    Guarded([&] { settled = SettleUnwritten(); });
    if (!settled) {
        event->ignore();
        return;
    }
    event->accept();
    Guarded([&] { FormClose(); });
}

// --- edits not yet written ------------------------------------------------

bool TfrmEditor::Typing() const
{
    const int selected = KivValueList1->SelectedIndex;
    return selected >= 0 && selected < KivValueList1->Count() &&
           KivValueList1->EditorText() != KivValueList1->Entry(selected).ValueText;
}

bool TfrmEditor::HasUnwrittenEdits() const
{
    return controller_.HasUnwrittenEdits(Typing());
}

std::string TfrmEditor::UnwrittenDescription() const
{
    return controller_.UnwrittenDescription();
}

bool TfrmEditor::SettleUnwritten()
{
    return controller_.SettleUnwritten(Typing());
}

bool TfrmEditor::WriteIntoScript()
{
    return controller_.WriteIntoScript();
}

void TfrmEditor::DiscardUnwritten()
{
    controller_.DiscardUnwritten();
}

void TfrmEditor::SetTitle(const std::string &caption)
{
    title_ = caption;
    controller_.Title = caption;
    ShowUnwrittenMarks();
}

void TfrmEditor::ShowUnwrittenMarks()
{
    const bool unwritten = controller_.HasUnwrittenEdits();
    if (!title_.empty())
        setWindowTitle(ToQString(title_) + (unwritten ? QStringLiteral(" *") : QString()));
    for (int i = 0; i < ComboBox1->count(); ++i) {
        const QString name = ComboBox1->itemData(i).toString();
        const bool marked =
            unwritten && !controller_.ReadEntry.empty() && name == ToQString(controller_.ReadEntry);
        ComboBox1->setItemText(i, marked ? name + QStringLiteral(" *") : name);
    }
}

void TfrmEditor::StoreGeometry()
{
    GeometryNames names = GeometryValueNames(Kind);
    SettingsFile &settings = Settings();
    settings.WriteInteger(names.writeSize, PackGeometry(width(), height()));
    const QPoint place = FramePlace();
    settings.WriteInteger(names.writePos, PackGeometry(place.x(), place.y()));
    settings.WriteInteger(SplitValueName(Kind), KivValueList1->width());
}

void TfrmEditor::FormClose()
{
    if (OnClosed)
        OnClosed(this);
    controller_.Preview = SoftwarePreview();
    setAttribute(Qt::WA_DeleteOnClose, true);
    StoreGeometry();
    if (ViewPreview)
        ViewPreview->SwitchOff();
}

// --- sizing ---------------------------------------------------------------

void TfrmEditor::AlignBars()
{
    const int w = width();
    const int h = height();
    Panel2->setGeometry(0, 0, w, TopBarHeight);
    Panel1->setGeometry(0, std::max(TopBarHeight, h - BottomBarHeight), w, BottomBarHeight);
    Splitter2->setGeometry(0, TopBarHeight, w, std::max(0, h - TopBarHeight - BottomBarHeight));
}

void TfrmEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int splitBefore = Splitter1->handle(1)->x();
    // Only a size the window system proposes counts as the user's drag; the
    // window's own resizes (its remembered geometry) do not. The controls
    // still have their old places here, so the paint box shows its size
    // before the change.
    if (event->spontaneous() && !Initialising && event->oldSize().isValid() &&
        event->size() != event->oldSize()) {
        Guarded([&] { WMSizing(event->size(), event->oldSize(), PaintBox1->size()); });
        // A drag on the left or top border also moves the window; the window
        // system reports that move right after the resize, in the same turn
        // of the event loop, and it is no move of the window.
        resizedThisTurn_ = true;
        QTimer::singleShot(0, this, [this] { resizedThisTurn_ = false; });
        sizeMoveEnd_->start();
    }
    AlignBars();
    // Also when the split stays: the element selector may have room again.
    // Before the first show the split has no place yet.
    if (!Initialising || Splitter1->handle(1)->x() != splitBefore)
        FollowSplit();
}

void TfrmEditor::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    CheckFramePending();
    if (event->spontaneous() && !Initialising) {
        if (!resizedThisTurn_)
            Guarded([&] { WMMoving(); });
        sizeMoveEnd_->start();
    }
}

void TfrmEditor::WMSizing(QSize proposed, QSize window, QSize paintBox)
{
    Sizing = true;
    SetSizingCaption(ToQString(SizingText(LangString(texts::EditorWindowSize),
                                          LangString(texts::EditorPreviewSize), proposed, window,
                                          paintBox, KivValueList1->width(), Panel4->width())));
}

void TfrmEditor::WMMoving()
{
    Sizing = false;
}

void TfrmEditor::WMExitSizeMove()
{
    if (!Sizing)
        return;
    SetSizingCaption(QString());
    Panel4Resize();
    WaitCursor wait;
    controller_.Redraw();
}

// --- split layout ---------------------------------------------------------

void TfrmEditor::Splitter1Moved()
{
    FollowSplit();
    // The preview area has a new size; what it newly shows is drawn at once.
    if (CheckBox1->isChecked())
        controller_.Redraw();
}

void TfrmEditor::FollowSplit()
{
    // The handle's left edge, in the top bar's coordinates as well.
    const int s = Splitter1->handle(1)->x();
    auto setLeft = [this](QWidget *w, int left) {
        QRect r = w->geometry();
        Panel2->SetBounds(w, left, r.y(), r.width(), r.height());
    };
    setLeft(CheckBox2, s + 84);

    // The element selector ends at the delete button and starts at the split,
    // unless that leaves it too narrow for its names: then it and the preview
    // box before it stand further left, over the value list's part of the
    // bar, and the object chooser there gives way. So the preview area may
    // shrink to a sliver and the names are still read whole.
    const QRect ex = ComboBoxEx1->geometry();
    const int r = std::min(ex.x() + ex.width(), SpeedButton2->x());
    int chooserLeft = s + 84;
    if (KindOf(Kind).HasElements()) {
        const int earliest = Label1->x() + Label1->width() + 6 + 73;
        chooserLeft = std::max(std::min(chooserLeft, r - chooserMinWidth_), earliest);
    }
    const int shift = s + 84 - chooserLeft;
    setLeft(CheckBox1, s + 11 - shift);
    setLeft(Label3, chooserLeft);
    Panel2->SetBounds(ComboBoxEx1, chooserLeft, ex.y(), r - chooserLeft, ex.height());

    const int objectRight = s - shift;
    QRect c = ComboBox1->geometry();
    const int left = ObjectChooserLeft();
    Panel2->SetBounds(ComboBox1, left, c.y(),
                      std::max(0, objectRight - left - SpeedButton1->width() - 3), c.height());
    QRect b = SpeedButton1->geometry();
    Panel2->SetBounds(SpeedButton1, objectRight - SpeedButton1->width(), b.y(), b.width(),
                      b.height());
}

void TfrmEditor::ChooserNamesChanged()
{
    // As wide as the design gives it, and wider where a name it holds needs
    // more, up to twice that. The box measures its names itself (it adjusts
    // its size hint to its contents) and is placed by hand, not by that hint.
    const int width =
        std::clamp(ComboBoxEx1->sizeHint().width(), ElementSelectorWidth, 2 * ElementSelectorWidth);
    if (width == chooserMinWidth_)
        return;
    chooserMinWidth_ = width;
    if (!Initialising)
        FollowSplit();
}

// --- handlers of later steps ----------------------------------------------

void TfrmEditor::SpeedButton1Click()
{
    WaitCursor wait;
    FillObjectChooser(controller_.RefreshLists());
}

void TfrmEditor::ComboBox1Change()
{
    if (Initialising || ComboBox1->currentIndex() < 0)
        return;
    const QVariant data = ComboBox1->currentData();
    const std::string entry =
        FromQString(data.isValid() ? data.toString() : ComboBox1->currentText());
    if (!controller_.Choose(entry, Typing())) {
        // The edits stay, and so does the object they belong to.
        QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(controller_.ReadEntry.empty()
                                       ? -1
                                       : ComboBox1->findData(ToQString(controller_.ReadEntry)));
    }
}

void TfrmEditor::ScriptChangedOnDisk(const std::string &file)
{
    controller_.ScriptChangedOnDisk(file);
}

void TfrmEditor::ComboBoxEx1Change()
{
    controller_.SelectElement(ComboBoxEx1->currentIndex());
}

void TfrmEditor::SpeedButton2Click(QObject *sender)
{
    const QVariant tag = sender ? sender->property("Tag") : QVariant();
    if (!tag.isValid())
        return;
    controller_.AddElement(tag.toInt(), dialogs());
}

void TfrmEditor::SpeedButton9Click()
{
    controller_.DeleteElement(dialogs());
}

void TfrmEditor::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    CheckBox2->setEnabled(on);
    const bool picture = KindOf(Kind).DrawsPicture();
    if (on && picture)
        Panel4Resize();
    controller_.SetPreviewOn(on);
    if (!picture) {
        if (!ViewPreview)
            ViewPreview = std::make_unique<ViewPreviewSurface>(
                Panel4, Timer1, [this](const std::string &name) {
                    return controller_.State().Values.GetValue(name);
                });
        ViewPreview->SetAsStarted(controller_.PreviewChoice.asStarted);
        if (on) {
            ViewPreview->SwitchOn(controller_.Fog);
            Panel4Resize();
            ViewPreview->Start();
        } else {
            ViewPreview->SwitchOff();
        }
    }
    PaintBox1->update();
}

void TfrmEditor::CheckBox2Click()
{
    controller_.Fog = CheckBox2->isChecked();
    if (CheckBox1->isChecked() && ViewPreview)
        ViewPreview->SetFog(controller_.Fog);
}

void TfrmEditor::Timer1Timer()
{
    if (KindOf(Kind).DrawsPicture() || !CheckBox1->isChecked() || !ViewPreview)
        return;
    ViewPreview->Tick();
}
void TfrmEditor::Button1Click()
{
    controller_.Write();
}

void TfrmEditor::Button2Click()
{
    controller_.SelectInScript();
}

void TfrmEditor::Panel4Resize()
{
    if (Initialising)
        return;
    controller_.SizePreview(Panel4->contentsRect().size());
}

void TfrmEditor::PaintBox1Paint(QPainter &painter)
{
    if (!CheckBox1->isChecked() || Initialising || !KindOf(Kind).DrawsPicture())
        return;
    // One picture pixel per logical pixel: on a 2x screen each becomes a
    // block of 2 x 2, repeated rather than smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(controller_.Preview.PreviewBitmap.size())),
                      controller_.Preview.PreviewBitmap);
    // Over the picture, never into it: the preview's pixels stay the engine's.
    if (const std::optional<QRect> outline = controller_.SelectedElementOutline())
        DrawDashedOutline(painter, *outline, PaintBox1->rect(),
                          palette().color(QPalette::Highlight));
    if (!controller_.PreviewChoice.asStarted && controller_.StartsHidden())
        PaintHiddenTag(painter, PaintBox1->rect(), palette());
}

void TfrmEditor::PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    controller_.Press(x, y, button == Qt::LeftButton);
}

void TfrmEditor::PaintBox1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y)
{
    if (!KindOf(Kind).HasElements())
        return;
    if (buttons & Qt::LeftButton) {
        controller_.DragTo(x, y);
        return;
    }
    // Shows what a press would take hold of.
    if (controller_.OverElement(x, y))
        PaintBox1->setCursor(Qt::SizeAllCursor);
    else
        PaintBox1->unsetCursor();
}

void TfrmEditor::PaintBox1MouseUp(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        controller_.Release();
}

bool TfrmEditor::PaintBox1KeyDown(int key, Qt::KeyboardModifiers shift)
{
    const int step = (shift & Qt::ShiftModifier) ? 10 : 1;
    switch (key) {
    case Qt::Key_Left:
        return controller_.Nudge(-step, 0);
    case Qt::Key_Right:
        return controller_.Nudge(step, 0);
    case Qt::Key_Up:
        return controller_.Nudge(0, -step);
    case Qt::Key_Down:
        return controller_.Nudge(0, step);
    default:
        return false;
    }
}

void TfrmEditor::KivValueList1ObjectEnter(TKivValueList *sender, int index)
{
    if (!sender || index < 0 || index >= sender->Count())
        return;
    BusyScope busy(ChannelIfAny());
    ShowDescription();
}

void TfrmEditor::ShowDescription()
{
    beschreibung->setText(ToQString(controller_.Description(KivValueList1->SelectedIndex)));
}

void TfrmEditor::KivValueList1ValueNote(TKivValueList *sender, int index, ValueNote note,
                                        const std::string &typed)
{
    controller_.SetValueNote(sender ? index : -1, note, typed);
}

void TfrmEditor::KivValueList1ObjectLeave(TKivValueList *sender, int index, std::string &newValue,
                                          const std::string &old, bool &leave)
{
    if (!sender)
        return;
    controller_.LeaveEntry(index, newValue, old, leave, Initialising);
}

void TfrmEditor::KivValueList1ObjectComplexEdit(TKivValueList *sender, int index,
                                                std::string &newValue)
{
    if (!sender)
        return;
    controller_.ComplexEdit(index, newValue, Initialising);
}

} // namespace velkora
