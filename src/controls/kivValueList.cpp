/*
 * Shows typed name and value pairs in two columns, with one edit box laid over the value of the
 * selected row. SelectRow loads an entry into that box; LeaveAndSelect writes the typed text back,
 * tells the owner through its handlers and then moves on, so mouse and keys share one way of
 * storing. SelectedIndex counts entries while SelectedRow counts visible rows, and the two can
 * differ when entries are hidden. Resize must follow a change in what is visible, since it sets
 * the scroll range, ScrollPos and the edit box's place anew.
 */
#include "controls/kivValueList.h"

#include "platform/codePage.h"
#include "platform/eventGuard.h"
#include "platform/numberFormat.h"
#include "platform/textCase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QValidator>
#include <QWheelEvent>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace velkora
{

namespace
{
// Relative luminance as WCAG defines it, from 0 for black to 1 for white; each channel is made
// linear before it is weighted.
double Luminance(const QColor &c)
{
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor &colour, const QColor &background)
{
    // The type colours carry meaning, so their hue stays; only their lightness
    // moves away from the background until small text is readable (WCAG AA).
    constexpr double MinContrast = 4.5;
    if (ContrastRatio(colour, background) >= MinContrast)
        return colour;
    // At a luminance of 0.18 white reaches 1.05 / 0.23 = 4.57 and black 0.23 / 0.05 = 4.6, so the
    // chosen direction can reach the minimum on either side of this limit.
    const bool lighten = Luminance(background) < 0.18;
    float h = 0, s = 0, l = 0, a = 1;
    colour.getHslF(&h, &s, &l, &a);
    for (int step = 1; step <= 100; ++step) {
        // Each step covers a hundredth of the way to white or black, and the first that is
        // readable wins, so the colour changes as little as possible. From a lightness of 0.4,
        // step 50 gives 0.7 when lightening and 0.2 when darkening.
        const float lightness =
            lighten ? l + (1.0f - l) * step / 100.0f : l * (100 - step) / 100.0f;
        const QColor moved = QColor::fromHslF(h, s, lightness, a);
        if (ContrastRatio(moved, background) >= MinContrast)
            return moved;
    }
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

// Keeps out of the edit box what the selected entry's type cannot hold.
class TypeValidator : public QValidator
{
  public:
    using QValidator::QValidator;
    // Type flags of the selected entry; SelectRow sets them before it loads the entry's text.
    std::uint8_t Flags = 0;
    State validate(QString &text, int &) const override
    {
        // Intermediate is not used: text the type cannot hold is refused at the keystroke, which
        // makes the edit box emit inputRejected.
        return TypeableText(Flags, FromQString(text)) ? Acceptable : Invalid;
    }
};

TKivValueList::TKivValueList(QWidget *parent) : QWidget(parent)
{
    resize(200, 400);
    setMouseTracking(true);
    setAutoFillBackground(false);

    Editor = new QLineEdit(this);
    // A value longer than the edit box's default limit must not be cut on leaving.
    Editor->setMaxLength(std::numeric_limits<int>::max());
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setFrame(false);
    Editor->setGeometry(SplitX + 2, 1, width() - SplitX + 20, 13);
    Editor->installEventFilter(this);
    Validator = new TypeValidator(Editor);
    Editor->setValidator(Validator);
    connect(Editor, &QLineEdit::inputRejected, this, [this] {
        Guarded([this] {
            if (!OnValueNote || SelectedIndex < 0 || SelectedIndex >= Count())
                return;
            // The refused key never entered the box, so the note carries the text as it stood
            // before. An entry without vfInteger is reported as a real number.
            const ValueNote note = (Entry(SelectedIndex).TypeFlags & vfInteger)
                                       ? ValueNote::KeyNotInteger
                                       : ValueNote::KeyNotReal;
            OnValueNote(this, SelectedIndex, note, EditorText());
        });
    });

    EditButton = new QPushButton(this);
    EditButton->setObjectName(QStringLiteral("EditButton"));
    EditButton->setGeometry(width() - 17, 1, 13, 13);
    // A click on the button must not take the keyboard focus from the edit box.
    EditButton->setFocusPolicy(Qt::NoFocus);
    EditButton->hide();
    connect(EditButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { EditButtonClick(); }); });

    VertScrollBar = new QScrollBar(Qt::Vertical, this);
    VertScrollBar->setObjectName(QStringLiteral("ScrollBar"));
    VertScrollBar->setSingleStep(LineStep);
    VertScrollBar->setPageStep(PageStep);
    VertScrollBar->setRange(0, 0);
    VertScrollBar->hide();
    connect(VertScrollBar, &QScrollBar::valueChanged, this,
            [this](int value) { Guarded([this, value] { ScrollBarMoved(value); }); });

    // A window of its own without a parent, so it can reach beyond the list; the destructor has to
    // delete it.
    DropDown = new QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    DropDown->setObjectName(QStringLiteral("DropDown"));
    DropDown->resize(121, 97);
    ChoiceList = new QListWidget(DropDown);
    ChoiceList->setObjectName(QStringLiteral("ChoiceList"));
    auto *layout = new QVBoxLayout(DropDown);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ChoiceList);
    // Key presses arrive at the list itself but mouse events at its viewport, so both need the
    // filter.
    ChoiceList->installEventFilter(this);
    ChoiceList->viewport()->installEventFilter(this);
    DropDown->installEventFilter(this);
}

TKivValueList::~TKivValueList()
{
    // The edit box and the drop-down still send events while they are torn
    // down; none may reach the filter once the drop-down's list is gone.
    Editor->removeEventFilter(this);
    ChoiceList->viewport()->removeEventFilter(this);
    ChoiceList->removeEventFilter(this);
    DropDown->removeEventFilter(this);
    delete DropDown;
    DropDown = nullptr;
    ChoiceList = nullptr;
}

std::string TKivValueList::EditorText() const
{
    return FromQString(Editor->text());
}

void TKivValueList::SetEditorText(const std::string &text)
{
    ShowInEditor(ToQString(text));
}

void TKivValueList::ShowInEditor(const QString &text)
{
    Editor->setText(text);
    // A new text is shown from its start, as in the painted rows, not scrolled to its end.
    Editor->setCursorPosition(0);
}

QListWidgetItem *TKivValueList::PickedChoice() const
{
    // Focusing the list makes its first item current without selecting it; only
    // an item the user chose counts.
    const QList<QListWidgetItem *> picked = ChoiceList->selectedItems();
    return picked.isEmpty() ? nullptr : picked.front();
}

// isHidden asks whether the bar itself was hidden, so the width is also right while the list is
// not yet on screen.
int TKivValueList::ClientWidth() const
{
    return VertScrollBar->isHidden() ? width() : width() - VertScrollBar->sizeHint().width();
}

int TKivValueList::ScrollMax() const
{
    return VertScrollBar->maximum();
}

// True for a number entry whose text is not a number. The value is passed as both the typed and
// the stored text, with only the number bits of the flags, and the resulting note decides. An
// entry that may also hold a string never counts.
bool HoldsReference(std::uint8_t flags, const std::string &value)
{
    const std::uint8_t number = flags & (vfInteger | vfReal);
    if (!number || (flags & vfString))
        return false;
    const ValueNote note = NormalisingNote(number, value, value);
    return note == ValueNote::NoInteger || note == ValueNote::NoReal;
}

// The order of the tests decides for entries with several flags: one with both vfString and
// vfInteger gets the string colour. The fallback is returned as it is, without the contrast
// adjustment.
QColor TKivValueList::ValueColor(std::uint8_t flags, const std::string &value,
                                 const QColor &fallback) const
{
    const QColor background = palette().color(QPalette::Base);
    if (HoldsReference(flags, value))
        return ReadableOn(ReferenceColor, background);
    if (flags & vfString)
        return ReadableOn(StringColor, background);
    if (flags & (vfInteger | vfReal))
        return ReadableOn(IntegerColor, background);
    if (flags & vfBoolean)
        return ReadableOn(BoolColor, background);
    return fallback;
}

void TKivValueList::ColourEditor()
{
    if (SelectedIndex < 0 || SelectedIndex >= Count())
        return;
    // Only the text colour is the edit box's own; the rest follows the list's palette.
    QPalette pal;
    pal.setColor(QPalette::Text,
                 ValueColor(Entry(SelectedIndex).TypeFlags, Entry(SelectedIndex).ValueText,
                            palette().color(QPalette::Text)));
    Editor->setPalette(pal);
}

// Depends on SelectedRow, ScrollPos, SplitX and the scroll bar's visibility, so it has to run
// again after these change. Row 3 with a ScrollPos of 20 puts the box at 3 * RowHeight - 19; a
// negative top simply lies out of view. The button is measured from ClientWidth to stay clear of
// the scroll bar.
void TKivValueList::PlaceEditor()
{
    const int top = SelectedRow * RowHeight + 1 - ScrollPos;
    Editor->setGeometry(SplitX + 2, top, width() - SplitX - 2, 13);
    EditButton->setGeometry(ClientWidth() - 13, top, 13, 13);
}

// The target is an entry index when byEntry is set and a visible row otherwise; the other number
// is looked up, and if either is negative nothing changes. Text typed in the edit box is
// overwritten here without being stored, so a caller that wants to keep it goes through
// LeaveAndSelect.
void TKivValueList::SelectRow(int target, bool byEntry)
{
    int row = -1;
    int entry = -1;
    if (byEntry) {
        entry = target;
        row = RowOfEntry(target);
    } else {
        row = target;
        entry = EntryOfRow(target);
    }
    if (row < 0 || entry < 0)
        return;

    SelectedRow = row;
    const TkivValue &value = Entry(entry);
    PlaceEditor();
    Validator->Flags = value.TypeFlags;

    EditButton->hide();
    QString caption;
    if (value.TypeFlags & (vfChoice | vfBoolean))
        caption = QStringLiteral("V");
    // Tested last, so an entry that is complex and also has choices gets the dots. EditButtonClick
    // reads this caption to decide what to open.
    if (value.TypeFlags & vfComplex)
        caption = QStringLiteral("...");
    EditButton->setText(caption);
    if (!caption.isEmpty())
        EditButton->show();

    ShowInEditor(ToQString(value.ValueText));
    // Set before ColourEditor, which takes the entry from SelectedIndex. OnObjectEnter comes after
    // both, so its handler finds the new selection complete.
    SelectedIndex = entry;
    ColourEditor();
    if (OnObjectEnter)
        OnObjectEnter(this, entry);
    update();
}

// Keeps the pointer and makes no copy; null switches to the list's own values. Text typed for the
// former values is not stored, so CommitValue has to come first if it matters.
void TKivValueList::SetValues(TKivValues *values)
{
    Shown = values ? values : &OwnValues;
    SelectedIndex = 0;
    SelectedRow = 0;
    ScrollPos = 0;
    Resize();
    SetEditorText(GetValue(SelectedIndex));
    update();
}

// Stores the edit box's text in the selected entry, reports it, and then selects the target, which
// is read as in SelectRow. The store happens even when the target does not exist, so pressing Up
// on the first row still commits the value.
void TKivValueList::LeaveAndSelect(int target, bool byEntry)
{
    // After the owner has emptied or shortened the list there is nothing to leave.
    if (SelectedIndex >= 0 && SelectedIndex < Count()) {
        // Copied because a handler called below may change the selection.
        const int index = SelectedIndex;
        const std::string old = Entry(index).ValueText;
        const std::string typed = EditorText();
        const std::uint8_t flags = Entry(index).TypeFlags;
        // Passing over a row is no edit: a name, an expression or a number
        // written another way ("0x10", "007") stays as the script has it.
        const bool edited = typed != old;
        if (edited)
            Entry(index).ValueText = NormaliseValue(flags, typed, old);
        // Called for an unedited row too, then with None.
        if (OnValueNote)
            OnValueNote(this, index,
                        edited ? NormalisingNote(flags, typed, Entry(index).ValueText)
                               : ValueNote::None,
                        typed);
        if (OnObjectLeave) {
            // The handler gets a copy it may rewrite; what it leaves there is what gets stored,
            // cut to the length limit.
            std::string newValue = Entry(index).ValueText;
            bool leave = true;
            OnObjectLeave(this, index, newValue, old, leave);
            // The handler may have changed the list; store only into what is still there.
            if (index < Count())
                Entry(index).ValueText = CutToLimit(newValue, TkivValue::MaxTextLength);
            // A refusal only stops the move: the value is already stored, and the edit box stays
            // on this row with its text.
            if (!leave) {
                update();
                return;
            }
        }
    }
    // Up on the first row asks for row -1, which is stopped here before any lookup.
    if (target >= 0 && (byEntry ? RowOfEntry(target) : EntryOfRow(target)) >= 0)
        SelectRow(target, byEntry);
    else
        update();
}

// Leaves the entry and enters it again, so both owner handlers run and the edit box reloads the
// value as it was stored, for example after normalising.
void TKivValueList::CommitValue()
{
    LeaveAndSelect(SelectedIndex, true);
}

// Does not store typed text. Resize selects the old entry again on its way, so the wanted entry is
// selected after it, and OnObjectEnter can run for both.
void TKivValueList::ShowFrom(int entry)
{
    if (entry < 0)
        return;
    Resize();
    SetEditorText(GetValue(entry));
    SelectRow(entry, true);
}

void TKivValueList::Resize()
{
    const int contentHeight = RowHeight * VisibleRowCount();
    // The part that does not fit is the scroll range: 480 pixels of rows in a list 400 high can
    // scroll by 80.
    const int range = contentHeight - height();
    {
        // Keeps ScrollBarMoved from running while range and position are only half set; ScrollPos
        // is read from the bar below, after setRange has clamped the value.
        const QSignalBlocker block(VertScrollBar);
        if (range <= 0) {
            VertScrollBar->setRange(0, 0);
            VertScrollBar->setValue(0);
            VertScrollBar->hide();
        } else {
            VertScrollBar->setRange(0, range);
            VertScrollBar->show();
        }
    }
    const int barWidth = VertScrollBar->sizeHint().width();
    VertScrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    // The edit box reaches to the list's right edge, so the bar has to lie above it.
    VertScrollBar->raise();

    ScrollPos = VertScrollBar->value();
    PlaceEditor();
    // Selected by entry, not by row, because opening or closing a group above shifts the row
    // numbers while the entry index stays. This also reloads the edit box from the stored value.
    SelectRow(SelectedIndex, true);
    update();
}

void TKivValueList::ScrollBarMoved(int value)
{
    ScrollPos = std::max(0, std::min(value, VertScrollBar->maximum()));
    PlaceEditor();
    update();
}

// A caption of "V" opens the drop-down; with another caption the owner's editor is called, if
// there is one.
void TKivValueList::EditButtonClick()
{
    if (EditButton->text() == QStringLiteral("V")) {
        ChoiceList->clear();
        if (SelectedIndex >= 0 && SelectedIndex < Count()) {
            const TkivValue &entry = Entry(SelectedIndex);
            // An entry's own choices win over true and false when both flags are set.
            if (entry.TypeFlags & vfChoice) {
                for (const std::string &choice : entry.Choices)
                    ChoiceList->addItem(ToQString(choice));
            } else {
                ChoiceList->addItem(QStringLiteral("true"));
                ChoiceList->addItem(QStringLiteral("false"));
            }
        }
        // No item is chosen yet: Enter alone picks nothing, and the first Down picks
        // the first item.
        ChoiceList->setCurrentIndex(QModelIndex());
        // Framed, so it stands apart from what lies under it, and in the
        // list's own font, as the rows it belongs to.
        ChoiceList->setFrameShape(QFrame::Box);
        ChoiceList->setLineWidth(1);
        ChoiceList->setFont(font());
        const int frame = 2 * ChoiceList->frameWidth();
        // The row stays in sight: the list opens below it, or above it where
        // there is more room there, as far as the screen holds its choices.
        const QPoint rowTop = mapToGlobal(QPoint(Editor->x() + 2, Editor->y() - 1));
        const QPoint rowBottom =
            mapToGlobal(QPoint(Editor->x() + 2, Editor->y() + Editor->height() + 2));
        const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 4096, 4096);
        // An empty list has no first row to measure and reports a negative height; the lower limit
        // also keeps the division below valid.
        const int rowHeight = std::max(1, ChoiceList->sizeHintForRow(0));
        const int rows = std::max(1, int(ChoiceList->count()));
        const int below = area.y() + area.height() - rowBottom.y();
        const int above = rowTop.y() - area.y();
        // Ten choices of 20 pixels and a frame of 2 need 202. With 100 below and 500 above the
        // list opens upwards and shows all ten; with 150 below and 100 above it opens downwards
        // and shows 148 / 20 = 7, with a scroll bar.
        const bool upwards = rows * rowHeight + frame > below && above > below;
        const int room = std::max(rowHeight + frame, upwards ? above : below);
        const int shown = std::min(rows, std::max(1, (room - frame) / rowHeight));
        const int bar = shown < rows ? ChoiceList->verticalScrollBar()->sizeHint().width() : 0;
        // At least as wide as the value column and wide enough for the longest choice, but never
        // wider than the screen.
        const int width = std::min(std::max(ClientWidth() - SplitX - 2,
                                            ChoiceList->sizeHintForColumn(0) + bar + frame + 4),
                                   area.width());
        const int height = shown * rowHeight + frame;
        DropDown->resize(width, height);
        // Shifted left where it would pass the screen's right edge, but not beyond the left one.
        DropDown->move(
            std::max(area.x(), std::min(rowBottom.x() - 1, area.x() + area.width() - width)),
            upwards ? rowTop.y() - height : rowBottom.y());
        ChoiceList->setEnabled(true);
        DropDown->show();
        DropDown->raise();
        ChoiceList->setFocus();
    } else if (OnObjectComplexEdit) {
        // The owner edits a copy of the text in the box, and the result goes back into the box
        // only; the entry gets it when the row is left.
        std::string newValue = EditorText();
        OnObjectComplexEdit(this, SelectedIndex, newValue);
        SetEditorText(newValue);
    }
}

void TKivValueList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Base));

    int y = -ScrollPos;
    int row = 0;
    for (int i = 0; i < Count(); ++i) {
        // Hidden entries take neither height nor a row number, which keeps row in step with
        // SelectedRow. Rows scrolled out of view are not drawn but still counted.
        if (!IsEntryVisible(i))
            continue;
        const TkivValue &entry = Entry(i);
        if (y + RowHeight >= 0 && y <= height()) {
            DrawRow(p, entry, y, row == SelectedRow);
            if (entry.TypeFlags & vfGroup)
                DrawGroupMarker(p, y, entry.Expanded != 0);
        }
        y += RowHeight;
        ++row;
    }

    // Drawn after the rows, whose highlight and border lines would otherwise cover the divider.
    p.setPen(QPen(pal.color(QPalette::Mid), 1, Qt::SolidLine));
    p.drawLine(SplitX, 0, SplitX, height());
    p.setPen(QPen(pal.color(QPalette::Light), 1, Qt::SolidLine));
    p.drawLine(SplitX + 1, 0, SplitX + 1, height());
}

void TKivValueList::DrawGroupMarker(QPainter &p, int y, bool expanded)
{
    // Drawn as lines, not as a glyph, so it stays sharp at any pixel ratio.
    const QPalette &pal = palette();
    const QRect box(1, y + 3, 9, 9);
    p.fillRect(box, pal.color(QPalette::Button));
    // A one pixel pen draws a rectangle one pixel larger than its size, so the outline is shrunk
    // to stay within the 9 by 9 box. The strokes run from 3 to 7 across, centred, and the upright
    // one turns the minus of an open group into a plus.
    p.setPen(QPen(pal.color(QPalette::Mid), 1));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(QPen(pal.color(QPalette::ButtonText), 1));
    p.drawLine(box.left() + 2, box.top() + 4, box.right() - 2, box.top() + 4);
    if (!expanded)
        p.drawLine(box.left() + 4, box.top() + 2, box.left() + 4, box.bottom() - 2);
}

void TKivValueList::DrawRow(QPainter &p, const TkivValue &entry, int y, bool selected)
{
    const int w = width();
    const int indent = (entry.TypeFlags & vfChild) ? 10 : 0;
    const QPalette &pal = palette();

    p.save();
    // Clipped so that a long name cannot run into the value column; restore lifts the clip again
    // before the border lines, which span the whole row.
    p.setClipRect(QRect(0, y, SplitX, RowHeight));
    if (selected)
        p.fillRect(QRect(0, y, SplitX, RowHeight), pal.color(QPalette::Highlight));
    p.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
    p.drawText(QRect(indent + 10, y, SplitX, RowHeight), Qt::AlignLeft | Qt::AlignTop,
               ToQString(entry.ValueName));
    p.setClipRect(QRect(SplitX, y, w - SplitX, RowHeight));
    // The highlight fills only the name column, so the value keeps its type colour in a selected
    // row too.
    p.setPen(ValueColor(entry.TypeFlags, entry.ValueText, pal.color(QPalette::Text)));
    p.drawText(QRect(SplitX + 3, y, w, RowHeight), Qt::AlignLeft | Qt::AlignTop,
               ToQString(entry.ValueText));
    p.restore();

    if (selected) {
        p.setPen(QPen(pal.color(QPalette::Mid), 1, Qt::SolidLine));
        p.drawLine(1, y + 15, 1, y);
        p.drawLine(1, y, w, y);
        p.setPen(QPen(pal.color(QPalette::Dark), 1, Qt::SolidLine));
        p.drawLine(0, y + 15, 0, y);
        p.drawLine(0, y, w, y);
        p.setPen(QPen(pal.color(QPalette::Light), 1, Qt::SolidLine));
        p.drawLine(0, y + 14, w, y + 14);
    } else {
        p.setPen(QPen(pal.color(QPalette::Mid), 1, Qt::DotLine));
        p.drawLine(0, y + 15, w, y + 15);
    }
}

void TKivValueList::changeEvent(QEvent *event)
{
    // A new desktop theme must recolour the edit box, whose text colour is set explicitly.
    if (event->type() == QEvent::PaletteChange)
        ColourEditor();
    QWidget::changeEvent(event);
}

void TKivValueList::resizeEvent(QResizeEvent *)
{
    Guarded([this] { Resize(); });
}

void TKivValueList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    Guarded([&] {
        Editor->setFocus();
        // Within two pixels of the divider the press starts a drag. The row under the mouse is not
        // selected until the button is released.
        const int x = event->position().toPoint().x();
        if (SplitX - 3 < x && x < SplitX + 3)
            Dragging = true;
    });
}

void TKivValueList::mouseMoveEvent(QMouseEvent *event)
{
    Guarded([&] {
        // Mouse tracking is on, so this also runs with no button down and can show the split
        // cursor before a drag.
        const int x = event->position().toPoint().x();
        if (Dragging && event->buttons() == Qt::LeftButton) {
            SplitX = x;
            Editor->setGeometry(x + 2, Editor->y(), width() - SplitX - 2, Editor->height());
            EditButton->move(EditButton->x(), Editor->y());
            update();
        }
        setCursor((SplitX - 4 < x && x < SplitX + 4) ? Qt::SplitHCursor : Qt::ArrowCursor);
    });
}

void TKivValueList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    Guarded([&] {
        const QPoint pos = event->position().toPoint();
        if (SplitX - 3 < pos.x() && pos.x() < SplitX + 3)
            Dragging = false;
        // ScrollPos turns the position in the window into one in the content, so at y 40 with 80
        // scrolled away the row is 120 / RowHeight.
        LeaveAndSelect((pos.y() + ScrollPos) / RowHeight, false);
    });
}

void TKivValueList::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    Guarded([&] {
        const QPoint pos = event->position().toPoint();
        const int contentY = pos.y() + ScrollPos;
        const int row = contentY / RowHeight;
        // On a row's border line the double click belongs to no row.
        if (contentY <= row * RowHeight)
            return;
        const int entry = EntryOfRow(row);
        if (entry < 0)
            return;
        // Only a double click on the name side opens or closes a group; on the value side it just
        // selects the row.
        if (pos.x() < SplitX - 3 && (Entry(entry).TypeFlags & vfGroup))
            Entry(entry).Expanded = Entry(entry).Expanded ? 0 : 1;
        // Must come before Resize, which selects the entry again and would replace the typed text
        // with the stored one. Resize is needed because toggling a group changes the number of
        // visible rows.
        LeaveAndSelect(row, false);
        Resize();
    });
}

void TKivValueList::wheelEvent(QWheelEvent *event)
{
    // Without a bar there is nothing to scroll, and ignoring the event lets the parent widget have
    // it. Otherwise the bar takes it and its valueChanged signal moves the rows.
    if (VertScrollBar->isHidden()) {
        event->ignore();
        return;
    }
    QApplication::sendEvent(VertScrollBar, event);
}

bool TKivValueList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Editor) {
        if (event->type() == QEvent::KeyPress) {
            const auto *press = static_cast<QKeyEvent *>(event);
            const int key = press->key();
            const bool isBoolean = SelectedIndex >= 0 && SelectedIndex < Count() &&
                                   (Entry(SelectedIndex).TypeFlags & vfBoolean);
            // Alt+Down and F4 open a row's choices, as in any drop-down list.
            if ((key == Qt::Key_F4 ||
                 (key == Qt::Key_Down && (press->modifiers() & Qt::AltModifier))) &&
                EditButton->isVisible()) {
                Guarded([this] { EditButtonClick(); });
                return true;
            }
            // Alt+letter belongs to the window's buttons; a disabled button's
            // letter must not end up in the value.
            const Qt::KeyboardModifiers mods = press->modifiers();
            // Tested after Alt+Down, which has its own use. Ctrl with Alt is let through because
            // AltGr can arrive as that pair and types ordinary characters.
            if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) &&
                !press->text().isEmpty() && press->text().at(0).isPrint())
                return true;
            // Space flips a truth value, as a check box does.
            if (key == Qt::Key_Space && isBoolean && press->modifiers() == Qt::NoModifier) {
                // Changes only the text in the box; the entry follows when the row is left.
                // Returning true keeps the space itself out of the value.
                Guarded([this] {
                    ShowInEditor(ParseBool(EditorText(), false) ? QStringLiteral("false")
                                                                : QStringLiteral("true"));
                });
                return true;
            }
            if (key == Qt::Key_Up)
                Guarded([this] { LeaveAndSelect(SelectedRow - 1, false); });
            else if (key == Qt::Key_Down)
                Guarded([this] { LeaveAndSelect(SelectedRow + 1, false); });
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            Guarded([this] {
                if (SelectedIndex >= 0 && SelectedIndex < Count() &&
                    (Entry(SelectedIndex).TypeFlags & vfBoolean))
                    ShowInEditor(ParseBool(EditorText(), false) ? QStringLiteral("false")
                                                                : QStringLiteral("true"));
            });
        }
        return false;
    }
    // The press has already selected the item, so the release can read it. A click only fills the
    // edit box, while Enter also commits. The null test covers events that arrive after the
    // destructor has cleared the pointer.
    if (ChoiceList && watched == ChoiceList->viewport() &&
        event->type() == QEvent::MouseButtonRelease) {
        Guarded([this] {
            if (QListWidgetItem *item = PickedChoice())
                ShowInEditor(item->text());
            DropDown->hide();
            Editor->setFocus();
        });
        return false;
    }
    if (watched == ChoiceList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Guarded([this] {
                // Stored as leaving the row stores it, so the edit rules carry the
                // pick into the model (a panel's bitmap, a text's font) like a
                // typed value.
                DropDown->hide();
                Editor->setFocus();
                if (QListWidgetItem *item = PickedChoice()) {
                    ShowInEditor(item->text());
                    CommitValue();
                }
                update();
            });
            return true;
        }
        return false;
    }
    // Sent however the drop-down was closed, so the keyboard returns to the edit box even when
    // nothing was picked.
    if (watched == DropDown && event->type() == QEvent::Hide) {
        Editor->setFocus();
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velkora
