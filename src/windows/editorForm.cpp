// The form: the editor window's controls under their design names, where
// they stand and how they follow the window's size and the split.
#include "windows/editorWindow.h"

#include "controls/kivValueList.h"
#include "controls/toolIcons.h"
#include "editor/editorKind.h"
#include "platform/codePage.h"
#include "platform/eventGuard.h"
#include "platform/pluginState.h"
#include "platform/vocabulary.h"
#include "windows/editorGeometry.h"
#include "windows/historyActions.h"
#include "windows/previewViewport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velkora
{

namespace
{

// AlignBars gives the two bars these heights and the splitters what lies between; BuildForm uses
// the same numbers for the first split.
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

// Builds the whole form in an order its parts depend on: the font first, since some places are
// taken from size hints; the images before the top bar, whose add buttons use them; BuildBottomBar
// before BuildUndoRedo, which puts its buttons on Panel1. The events of the splitter, the preview
// and the value list are connected last, when the controls exist.
void TfrmEditor::BuildForm()
{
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
    // Pixels rather than points, because the design's places are pixels as well.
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
    Viewport = new PreviewViewport(Panel4, PaintBox1, controller_);
    // A child made with the splitter as parent is already in it; adding it again moves it to the
    // end. This fixes the order that the stretch factors and sizes below count on.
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
    // Without this the label's size hint would count, and a long description could push the split
    // up.
    beschreibung->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *descriptionLayout = new QVBoxLayout(GroupBox1);
    descriptionLayout->setContentsMargins(2, 0, 2, 2);
    descriptionLayout->addWidget(beschreibung);
    Splitter2->addWidget(Splitter1);
    Splitter2->addWidget(GroupBox1);
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);
    // Both bars, the description and the handle come off the design height: 37 + 34 + 59 + 3 = 133
    // pixels less for the upper part.
    Splitter2->setSizes(
        {DesignHeight - TopBarHeight - BottomBarHeight - DescriptionHeight - 3, DescriptionHeight});

    BuildBottomBar();
    BuildUndoRedo();
    BuildPanelTools();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(100);
    Timer1->setProperty("Tag", 0);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([&] { Timer1Timer(); }); });

    connect(Splitter1, &QSplitter::splitterMoved, this,
            [this](int, int) { Guarded([&] { Splitter1Moved(); }); });
    // Qt does not support exceptions that leave its event handlers, so the handlers of the panel
    // and the paint box run inside Guarded.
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
        // Stays false when the handler throws before it has answered, so the key then counts as
        // unused.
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
    // Unguarded like OnObjectLeave, so a failure reaches the value list. The new value goes back
    // through the reference.
    KivValueList1->OnObjectComplexEdit = [this](TKivValueList *sender, int index,
                                                std::string &newValue) {
        KivValueList1ObjectComplexEdit(sender, index, newValue);
    };
}

void TfrmEditor::BuildImageList()
{
    // The panel's picture, then each element type's at its place.
    ImageList1.assign(1, MakeToolIcon(ToolIcon::Panel));
    // The picture number is the index, so the list grows to fit: picture 3 with one image present
    // makes the size 4, and places 1 and 2 stay empty icons until a type fills them.
    for (const ElementTypeRow &type : ElementTypes()) {
        const auto at = std::size_t(type.picture);
        if (ImageList1.size() <= at)
            ImageList1.resize(at + 1);
        ImageList1[at] = MakeToolIcon(ToolIcon(type.picture));
    }
}

// Places the top bar's controls for every kind of editor. What only some kinds need starts hidden:
// the fog box, the element selector with its label, the delete button and the add buttons. The
// literal texts on the labels and check boxes stand until ShowKindCaptions, ShowElementCaptions
// and ShowSharedCaptions replace them.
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
    // activated fires on a choice by the user and not on setCurrentIndex, so filling the chooser
    // in code does not run ComboBox1Change.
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
    // toggled, unlike clicked, also fires when code changes the check, so setChecked runs this
    // handler too.
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this](bool) { Guarded([&] { CheckBox1Click(); }); });

    CheckBox2 = new QCheckBox(QStringLiteral("fog"), Panel2);
    CheckBox2->setObjectName("CheckBox2");
    // Disabled as well as hidden: ShowKindCaptions shows the box but does not enable it.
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

    // One add button an element type, by the type's tag; the first ones keep
    // their design names and fields.
    const std::pair<QToolButton **, const char *> named[] = {
        {&SpeedButton2, "SpeedButton2"}, {&SpeedButton3, "SpeedButton3"},
        {&SpeedButton8, "SpeedButton8"}, {&SpeedButton4, "SpeedButton4"},
        {&SpeedButton5, "SpeedButton5"}, {&SpeedButton6, "SpeedButton6"},
        {&SpeedButton7, "SpeedButton7"},
    };
    for (const ElementTypeRow &type : ElementTypes()) {
        // The tag is the type's index, worked out from its address. This needs type to stay a
        // reference into the one array that ElementTypes() gives at each call; the address of a
        // copy would yield a meaningless number.
        const int tag = int(&type - ElementTypes().data());
        // The table above sets the order, not the numbers in the names: tag 2 is SpeedButton8 and
        // tag 3 is SpeedButton4. A type with tag 7 would be the first to get a composed name,
        // AddButton7.
        const bool hasName = std::size_t(tag) < std::size(named);
        const std::string name = hasName ? named[tag].second : "AddButton" + std::to_string(tag);
        QToolButton *button = MakeSpeedButton(Panel2, name.c_str());
        button->setProperty("Tag", tag);
        button->setIcon(ImageList1[std::size_t(type.picture)]);
        // Tag 0 gets Ctrl+1 and tag 6 Ctrl+7, because Qt numbers its digit keys in sequence.
        SetHint(button, type.hint, QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + tag)));
        button->hide();
        // The buttons stand side by side from 471, where the delete button ends (449 + 22): tag 1
        // is at 494, tag 6 at 609.
        Panel2->Place(button, 471 + 23 * tag, 14, 23, 22, TPanel::AnchorRight);
        connect(button, &QToolButton::clicked, this,
                [this, button] { Guarded([&] { SpeedButton2Click(button); }); });
        if (hasName)
            *named[tag].first = button;
    }
}

void TfrmEditor::BuildBottomBar()
{
    Panel1 = new TPanel(this, "Panel1", DesignClientWidth, BottomBarHeight);
    Panel1->setFixedHeight(BottomBarHeight);

    Button2 = new QPushButton(QStringLiteral("&Select object in script"), Panel1);
    Button2->setObjectName("Button2");
    // Enabled later through the controller's SelectableChanged signal, which ControllerBinding
    // connects.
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
    // close() sends the same close event as the title bar's button, so both ways out share the
    // window's close handling.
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
    History = new HistoryActions(*this);
    UndoButton = MakeSpeedButton(Panel1, "UndoButton");
    // A default action lends the button its icon, text, tooltip and enabled state, so the button
    // follows the action and needs no SetHint or connection of its own.
    UndoButton->setDefaultAction(UndoAction);
    Panel1->Place(UndoButton, 437, 6, 24, 24);
    RedoButton = MakeSpeedButton(Panel1, "RedoButton");
    RedoButton->setDefaultAction(RedoAction);
    Panel1->Place(RedoButton, 463, 6, 24, 24);
}

// Returns the add buttons indexed by tag, found among Panel2's direct children, so types without a
// named field are included. A type whose button is not found has a null place, which a caller must
// expect.
std::vector<QToolButton *> TfrmEditor::AddButtons() const
{
    std::vector<QToolButton *> buttons(ElementTypes().size());
    // SpeedButton1 and SpeedButton9 are tool buttons on the same panel but carry no Tag. The
    // isValid test keeps them out; an invalid QVariant reads as 0 and would put them in place 0.
    for (QToolButton *b : Panel2->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if (const QVariant tag = b->property("Tag");
            tag.isValid() && tag.toInt() >= 0 && std::size_t(tag.toInt()) < buttons.size())
            buttons[std::size_t(tag.toInt())] = b;
    return buttons;
}

// Lays out the bars and the splitters by the window's present size. At a height of 400 the
// splitters take 400 - 37 - 34 = 329 pixels and the bottom bar starts at 366.
void TfrmEditor::AlignBars()
{
    const int w = width();
    const int h = height();
    Panel2->setGeometry(0, 0, w, TopBarHeight);
    // In a window lower than both bars together, 71 pixels, the bottom bar stays under the top one
    // and the splitters get no height: at 60 the bar would start at 26 but is held at 37.
    Panel1->setGeometry(0, std::max(TopBarHeight, h - BottomBarHeight), w, BottomBarHeight);
    Splitter2->setGeometry(0, TopBarHeight, w, std::max(0, h - TopBarHeight - BottomBarHeight));
}

} // namespace velkora
