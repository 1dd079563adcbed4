#include "windows/editorWindow.h"

#include "controls/kivValueList.h"
#include "controls/stringSelectDialog.h"
#include "editor/editorKind.h"
#include "editor/stringComposer.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/eventGuard.h"
#include "platform/pluginState.h"
#include "platform/vocabulary.h"
#include "windows/previewViewport.h"
#include "windows/viewPreviewSurface.h"
#include "windows/windowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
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

#include <algorithm>

namespace velkora
{

// --- TfrmEditor -----------------------------------------------------------

// A plain sizeable window rather than a tool window: window managers give
// tool windows no taskbar entry, and each editor has one.
TfrmEditor::TfrmEditor(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName("frmEditor");
    SetStringComposer(SelectStrings);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("editor"));
    controller_.Title = "editor";
    framePlacer_ = new FramePlacer(this);
    BuildForm();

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

    FollowController();

    // Creation.
    Initialising = true;
    controller_.State().Model.PanelBitmap.clear();
    FollowPalette();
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

    EditorController &c = controller_;
    connect(&c, &EditorController::CommitRequested, this, [this] { KivValueList1->CommitValue(); });
    connect(&c, &EditorController::EntriesShown, this, [this](int from) {
        ShowRestoredEntries();
        KivValueList1->ShowFrom(from);
    });
    connect(&c, &EditorController::EntriesUpdated, this, [this] {
        KivValueList1->SetEditorText(KivValueList1->GetValue(KivValueList1->SelectedIndex));
        KivValueList1->update();
    });
    connect(&c, &EditorController::EntriesReset, this, [this] { ShowRestoredEntries(); });
    connect(&c, &EditorController::ElementsChanged, this, [this] { ShowSelectorItems(); });
    connect(&c, &EditorController::SelectionChanged, this,
            [this](int item) { ShowSelection(item); });
    connect(&c, &EditorController::PictureChanged, this, [this] { RepaintPicture(); });
    connect(&c, &EditorController::TimingChanged, this,
            [this](EditorController::Timing which, int ms) {
                ShowDrawingTime(which == EditorController::Timing::Drawing ? Label2 : Label1, ms);
            });
    connect(&c, &EditorController::NoteChanged, this, [this] { ShowDescription(); });
    connect(&c, &EditorController::UnwrittenChanged, this, [this] { ShowUnwrittenMarks(); });
    connect(&c, &EditorController::SelectableChanged, Button2, &QWidget::setEnabled);
    connect(Viewport, &PreviewViewport::ZoomChanged, this, [this](int percent) {
        if (ViewPreview)
            ViewPreview->SetZoomPercent(percent);
    });
    ShowSelectorItems();
}

void TfrmEditor::RepaintPicture()
{
    Viewport->RepaintPicture();
}

void TfrmEditor::ShowRestoredEntries()
{
    TKivValueList &list = *KivValueList1;
    if (&list.Values() != &controller_.ShownEntries())
        list.SetValues(&controller_.ShownEntries());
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

QPoint TfrmEditor::FramePlace() const
{
    return framePlacer_->Place();
}

void TfrmEditor::PlaceFrameAt(QPoint place)
{
    framePlacer_->PlaceAt(place);
}

void TfrmEditor::PlaceForFirstUse()
{
    const QRect area = screen() ? screen()->availableGeometry() : QRect();
    // Until the manager has framed an editor its frame is guessed on the
    // large side, so a window beside the scripts does not reach over them.
    const QMargins frame = FramePlacer::SeenFrame().value_or(QMargins(16, 48, 16, 16));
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
    if (kind.HasElements())
        ShowPanelTools();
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
    framePlacer_->Check();
    if (event->spontaneous() && !Initialising) {
        if (!resizedThisTurn_)
            Guarded([&] { WMMoving(); });
        sizeMoveEnd_->start();
    }
}

void TfrmEditor::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        FollowPalette();
}

void TfrmEditor::FollowPalette()
{
    controller_.Face = palette().color(QPalette::Button).rgb();
    controller_.TextColour = palette().color(QPalette::WindowText).rgb();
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

// --- handlers of later steps ----------------------------------------------

void TfrmEditor::SpeedButton1Click()
{
    WaitCursor wait;
    FillObjectChooser(controller_.RefreshLists());
    // The entries' choice lists are new; what is typed in the edit box stays.
    KivValueList1->update();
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
    // Several selected together go after one question.
    if (controller_.SelectedElements().size() > 1)
        controller_.DeleteSelected(dialogs());
    else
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
        ViewPreview->SetZoomPercent(Viewport->Zoom());
        ViewPreview->OnZoomWheel = [this](int notches) {
            Guarded([&] { notches > 0 ? Viewport->ZoomIn() : Viewport->ZoomOut(); });
        };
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
    Viewport->Paint(painter);
    if (!controller_.PreviewChoice.asStarted && controller_.StartsHidden())
        PaintHiddenTag(painter, PaintBox1->rect(), palette());
}

void TfrmEditor::PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                    int y)
{
    Viewport->MouseDown(button, shift, QPoint(x, y));
}

void TfrmEditor::PaintBox1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x,
                                    int y)
{
    Viewport->MouseMove(buttons, shift, QPoint(x, y));
}

void TfrmEditor::PaintBox1MouseUp(Qt::MouseButton button)
{
    Viewport->MouseUp(button);
}

bool TfrmEditor::PaintBox1KeyDown(int key, Qt::KeyboardModifiers shift)
{
    // Ctrl with Shift and an arrow aligns; while too few are selected it moves nothing.
    if ((shift & Qt::ControlModifier) && (shift & Qt::ShiftModifier))
        return false;
    if (Viewport->KeyDown(key, shift))
        return true;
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
