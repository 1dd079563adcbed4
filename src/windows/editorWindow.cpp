/*
 * Runs an editor window from construction to close and passes its controls' events on: place, size
 * and split go to Geometry, the object and its edits to the controller, the picture to Viewport or
 * ViewPreview. The constructor builds the form and the first show fills it by kind; until that is
 * nearly done Initialising is true and several handlers hold back. Resize and move events reach
 * Geometry, which calls back through the WM methods to show the size and to redraw once a drag has
 * ended. Closing settles unwritten edits first, and only then stores the geometry and lets Qt
 * delete the window.
 */
#include "windows/editorWindow.h"

#include "controls/kivValueList.h"
#include "controls/stringSelectDialog.h"
#include "editor/arrowStep.h"
#include "editor/editorKind.h"
#include "editor/previewSwitch.h"
#include "editor/stringComposer.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/eventGuard.h"
#include "platform/pluginState.h"
#include "platform/vocabulary.h"
#include "windows/controllerBinding.h"
#include "windows/editorCaptions.h"
#include "windows/editorGeometry.h"
#include "windows/historyActions.h"
#include "windows/previewViewport.h"
#include "windows/unwrittenMarks.h"
#include "windows/viewPreviewSurface.h"
#include "windows/viewSurfaceSwitch.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>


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
    // Both resizeEvent and moveEvent use Geometry without a null check, so it has to exist before
    // either can arrive.
    Geometry = new EditorGeometry(*this);
    BuildForm();
    // The marks take the ComboBox1 of the built form and the binding takes the marks, so
    // BuildForm, marks_ and binding_ keep this order.
    marks_ = std::make_unique<UnwrittenMarks>(*this, *ComboBox1, controller_);
    binding_ = new ControllerBinding(*this, *marks_);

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
    // The list outlives the document it shows and the units that filter its
    // events or follow the controller: Qt deletes children last, when the
    // window is no editor window any more.
    delete History;
    // controller_ is a member and is gone before the QWidget base deletes the list, so the list
    // must let go of its values here.
    KivValueList1->SetValues(nullptr);
    // The binding refers to *marks_, which its unique_ptr frees only after this body, so the
    // binding goes first.
    delete binding_;
}

void TfrmEditor::UndoClick()
{
    // Text still in the edit box is committed before the step back, so the undo starts from a
    // state that includes it.
    KivValueList1->CommitValue();
    controller_.Undo();
}

void TfrmEditor::RedoClick()
{
    KivValueList1->CommitValue();
    controller_.Redo();
}

// --- first show -----------------------------------------------------------

void TfrmEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event again whenever a hidden window reappears; the form is filled only
    // once. The flag is cleared before FormShow, so a show event arriving during it cannot start
    // it a second time.
    if (!firstShowPending_)
        return;
    firstShowPending_ = false;
    Guarded([&] { FormShow(); });
}

QPoint TfrmEditor::FramePlace() const
{
    return Geometry->FramePlace();
}

bool TfrmEditor::PlacementPending() const
{
    return Geometry->PlacementPending();
}

void TfrmEditor::FormShow()
{
    // The design place is only a fallback: Restore below replaces it when it can read a stored
    // place.
    Geometry->PlaceAtDesign();

    // 1. A new object's model.
    controller_.NewObject();

    // 2. By kind.
    const EditorKind &kind = KindOf(Kind);
    marks_->SetTitle(LangString(kind.Caption()));
    ShowKindCaptions(*this, kind);
    // For a kind with no stored size this first picks and stores a first-use geometry, then reads
    // it back like any other.
    Geometry->Restore();
    binding_->FillObjectChooser(controller_.ObjectNames());
    if (kind.HasElements()) {
        ShowElementCaptions(*this);
        for (QToolButton *b : AddButtons())
            b->show();
        SpeedButton9->show();
        Label3->show();
        ComboBoxEx1->show();
        // Initialising is still true, so this only records the width the names need; the next
        // FollowSplit applies it.
        Geometry->ChooserNamesChanged();
        ComboBoxEx1->update();
    }
    // Geometry is stored per kind, so a second editor of the same kind would open exactly over the
    // first. The check has to follow Restore, which sets the place being compared.
    Geometry->MoveClearOfOtherEditors();

    // 3. The first entry and its description.
    if (KivValueList1->Count() > 0) {
        // The enter handler is called by hand for entry 0, so its description shows without a
        // click. An empty list skips both steps.
        KivValueList1->SetEditorText(KivValueList1->GetValue(0));
        if (KivValueList1->OnObjectEnter)
            KivValueList1->OnObjectEnter(KivValueList1, 0);
    }

    // 4. The captions every kind shares.
    ShowSharedCaptions(*this);

    // 5.
    Initialising = false;
    // With Initialising now false, PreviewArea returns a size, and the object chooser and the
    // paint handler start to react.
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
    // Composing again is needed only while the preview is on; the description is refreshed either
    // way.
    if (CheckBox1->isChecked())
        controller_.Compose();
    binding_->ShowDescription();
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

bool TfrmEditor::HasUnwrittenEdits() const
{
    return controller_.HasUnwrittenEdits(HoldsTypedText(*KivValueList1));
}

std::string TfrmEditor::UnwrittenDescription() const
{
    return controller_.UnwrittenDescription();
}

bool TfrmEditor::SettleUnwritten()
{
    return controller_.SettleUnwritten(HoldsTypedText(*KivValueList1));
}

bool TfrmEditor::WriteIntoScript()
{
    return controller_.WriteIntoScript();
}

void TfrmEditor::DiscardUnwritten()
{
    controller_.DiscardUnwritten();
}

void TfrmEditor::FormClose()
{
    // The callback runs while the window and its controls are still whole.
    if (OnClosed)
        OnClosed(this);
    controller_.Preview = SoftwarePreview();
    // Off since the constructor and set only on an accepted close, so a refused close leaves the
    // window alive. Qt looks at the attribute after closeEvent returns, so the steps below can
    // still use the controls.
    setAttribute(Qt::WA_DeleteOnClose, true);
    Geometry->Store();
    if (ViewPreview)
        ViewPreview->SwitchOff();
}

// --- sizing ---------------------------------------------------------------

void TfrmEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Geometry->Resized(*event);
}

void TfrmEditor::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    Geometry->Moved(*event);
}

void TfrmEditor::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        FollowPalette();
}

void TfrmEditor::FollowPalette()
{
    // The controller keeps plain rgb copies that do not follow the palette, so they are taken once
    // in the constructor and again on each PaletteChange.
    controller_.Face = palette().color(QPalette::Button).rgb();
    controller_.TextColour = palette().color(QPalette::WindowText).rgb();
}

void TfrmEditor::WMSizing(QSize proposed, QSize window, QSize paintBox)
{
    // Reached from Geometry's Resized for a size the window system proposes, not for the window's
    // own resizes. paintBox is the size before the change.
    Geometry->Sizing(proposed, window, paintBox);
}

void TfrmEditor::WMMoving()
{
    // Clears the Sizing flag, so a drag that only moves the window ends without a redraw.
    Geometry->Moving();
}

void TfrmEditor::WMExitSizeMove()
{
    // Called by Geometry's timer once 300 ms pass without a resize or move event and no mouse
    // button is held. If Sizing is set, it empties the size caption, calls Panel4Resize and
    // redraws.
    Geometry->ExitSizeMove();
}

void TfrmEditor::Splitter1Moved()
{
    Geometry->SplitterMoved();
}

// --- handlers of later steps ----------------------------------------------

void TfrmEditor::SpeedButton1Click()
{
    WaitCursor wait;
    binding_->FillObjectChooser(controller_.RefreshLists());
    // The entries' choice lists are new; what is typed in the edit box stays.
    KivValueList1->update();
}

void TfrmEditor::ComboBox1Change()
{
    // An index of -1 means nothing is chosen, for instance after the chooser was emptied.
    if (Initialising || ComboBox1->currentIndex() < 0)
        return;
    const QVariant data = ComboBox1->currentData();
    // The item's data is the entry's name where there is one; otherwise the visible text serves as
    // the name.
    const std::string entry =
        FromQString(data.isValid() ? data.toString() : ComboBox1->currentText());
    if (!controller_.Choose(entry, HoldsTypedText(*KivValueList1))) {
        // The edits stay, and so does the object they belong to.
        QSignalBlocker quiet(ComboBox1);
        // Without the blocker, setting the index back would signal a change and run this handler
        // again. With no entry read yet, the chooser returns to no selection.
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
    // One handler serves the add buttons; the sender's Tag property says what to add, and a sender
    // without one does nothing.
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
    // While Initialising is true the area is nullopt, so the switch is told that no size is known
    // yet.
    SwitchPreview(controller_, on, PreviewArea());
    if (!KindOf(Kind).DrawsPicture())
        SwitchViewSurface(*this, on);
    PaintBox1->update();
}

void TfrmEditor::CheckBox2Click()
{
    // The choice is kept even while the preview is off; the surface hears of it only when it
    // exists and the preview is on.
    controller_.Fog = CheckBox2->isChecked();
    if (CheckBox1->isChecked() && ViewPreview)
        ViewPreview->SetFog(controller_.Fog);
}

void TfrmEditor::Timer1Timer()
{
    // Only kinds that do not draw a picture have a surface to advance, and only while their
    // preview is on.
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
    // Geometry also calls this at the end of a border drag, just before it redraws.
    PreviewAreaResized(controller_, PreviewArea());
}

std::optional<QSize> TfrmEditor::PreviewArea() const
{
    if (Initialising)
        return std::nullopt;
    // The panel's margins are left out: a 640 x 480 panel with margins of 2 on each side gives 636
    // x 476.
    return Panel4->contentsRect().size();
}

void TfrmEditor::PaintBox1Paint(QPainter &painter)
{
    if (!CheckBox1->isChecked() || Initialising || !KindOf(Kind).DrawsPicture())
        return;
    Viewport->Paint(painter);
    // Painted after the viewport, so the tag lies on top of the picture.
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
    // The viewport has the first claim on a key; only one it leaves is tried as an arrow step. The
    // result is false when the key is no step, and otherwise what Nudge returns.
    if (Viewport->KeyDown(key, shift))
        return true;
    const std::optional<QPoint> by = ArrowStep(key, shift);
    return by && controller_.Nudge(by->x(), by->y());
}

void TfrmEditor::KivValueList1ObjectEnter(TKivValueList *sender, int index)
{
    if (!sender || index < 0 || index >= sender->Count())
        return;
    // The scope lasts until the handler returns, so it covers the making of the description.
    BusyScope busy(ChannelIfAny());
    binding_->ShowDescription();
}

void TfrmEditor::KivValueList1ValueNote(TKivValueList *sender, int index, ValueNote note,
                                        const std::string &typed)
{
    // Without a sender the index is passed as -1, whatever index came in.
    controller_.SetValueNote(sender ? index : -1, note, typed);
}

void TfrmEditor::KivValueList1ObjectLeave(TKivValueList *sender, int index, std::string &newValue,
                                          const std::string &old, bool &leave)
{
    if (!sender)
        return;
    // newValue and leave are the caller's own variables, so the controller can replace the text or
    // decide about leaving through them. Without a sender both stay as they came.
    controller_.LeaveEntry(index, newValue, old, leave, Initialising);
}

void TfrmEditor::KivValueList1ObjectComplexEdit(TKivValueList *sender, int index,
                                                std::string &newValue)
{
    if (!sender)
        return;
    // As on leaving an entry, the edited text goes back to the list through newValue.
    controller_.ComplexEdit(index, newValue, Initialising);
}

} // namespace velkora
