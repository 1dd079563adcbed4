/*
 * Lets the user build a comma-separated list of names by moving items between two list boxes or by
 * typing. Edit1's text is the master copy: FillLists splits it into the lists, ListToEdit writes
 * ListBox2 back after each button or drop, and OK stores the text in SelectedStrings. Dragging is
 * done by hand in eventFilter, from the press through the moves to EndDrag. SelectStrings ties it
 * together: it sets the text, fills the lists, runs the dialog and returns the result.
 */
#include "controls/stringSelectDialog.h"

#include "controls/toolIcons.h"
#include "platform/hostChannel.h"
#include "platform/byteText.h"
#include "platform/codePage.h"
#include "platform/eventGuard.h"
#include "platform/vocabulary.h"
#include "script/objectLookup.h"

#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QValidator>

#include <algorithm>
#include <memory>
#include <vector>

namespace velkora
{

// Keeps its old value when the dialog is cancelled, so it is only meaningful after an accepted
// run.
std::string SelectedStrings;

namespace
{

// Layout at the design size: 444 x 327 with the tool window's frame.
constexpr int ClientWidth = 436;
constexpr int ClientHeight = 300;
constexpr int Panel2Width = 28;
constexpr int SplitterWidth = 4;
constexpr int Panel4Height = 60;
constexpr int SplitterMinSize = 30;

// Blocks typing past the limit, but lets a longer text that the buttons built
// be shortened; texts set by the program are never cut.
class TypedLengthValidator : public QValidator
{
  public:
    // Being a child of the edit, the validator is deleted with it. textChanged also fires for
    // texts set by the program, so previousLength_ follows those too.
    TypedLengthValidator(QLineEdit *edit, int limit) : QValidator(edit), edit_(edit), limit_(limit)
    {
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString &text) { previousLength_ = static_cast<int>(text.size()); });
    }
    State validate(QString &input, int &) const override
    {
        if (!edit_->hasFocus())
            return Acceptable;
        // previousLength_ is still the length before this edit. With a limit of 100 and a text of
        // 130, 131 is refused and 120 accepted; from then on 120 is the most, until the text is
        // back to 100 or less.
        const int limit = std::max(limit_, previousLength_);
        return input.size() <= limit ? Acceptable : Invalid;
    }

  private:
    QLineEdit *edit_;
    int limit_;
    int previousLength_ = 0;
};

QFrame *MakePanel(QWidget *parent, const char *name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

QLabel *MakeLabel(QWidget *parent, const char *name, const std::string &text, int x, int y)
{
    auto *label = new QLabel(ToQString(text), parent);
    label->setObjectName(name);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QListWidget *MakeList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

// The tag gives the direction: 0 moves from ListBox1 to ListBox2, 1 moves back. The click handlers
// read it, so each pair of buttons can share one.
QPushButton *MakeMoveButton(QWidget *parent, const char *name, const char *caption,
                            const LangText &hint, int tag, int x, int y)
{
    auto *button = new QPushButton(caption, parent);
    button->setToolTip(ToQString(LangString(hint)));
    button->setObjectName(name);
    button->setProperty("Tag", tag);
    button->setGeometry(x, y, 22, 23);
    QFont font = button->font();
    font.setBold(true);
    font.setPixelSize(13);
    button->setFont(font);
    return button;
}

// Appends the selected items of `from` to `to` in list order, and deletes them
// from `from` when `remove` is set.
void CopySelected(QListWidget *from, QListWidget *to, bool remove)
{
    // Row numbers are collected first, so adding and removing items can't disturb the search for
    // selected ones.
    std::vector<int> rows;
    for (int i = 0; i < from->count(); ++i)
        if (from->item(i)->isSelected())
            rows.push_back(i);
    for (int row : rows)
        to->addItem(from->item(row)->text());
    if (!remove)
        return;
    // From the bottom up, so the rows still to be removed keep their numbers: with rows 1 and 3,
    // taking 1 first would turn 3 into 2. takeItem hands over ownership, hence the delete.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        delete from->takeItem(*it);
}

// The two lists must differ; with the same list, count() would grow with every item added and the
// loop would not end.
void CopyAll(QListWidget *from, QListWidget *to)
{
    for (int i = 0; i < from->count(); ++i)
        to->addItem(from->item(i)->text());
    from->clear();
}

// Call this for key events only, since the cast is unchecked. Shift+Tab arrives as Key_Backtab.
bool IsFocusKey(QEvent *event)
{
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

// Created on first use, so a runner can be installed at any time. It is empty until then.
StringSelectRunner &Runner()
{
    static StringSelectRunner runner;
    return runner;
}

} // namespace

TSplitterBar::TSplitterBar(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
}

void TSplitterBar::mousePressEvent(QMouseEvent *event)
{
    // Global coordinates, because the bar itself moves under the mouse while it is dragged.
    lastX_ = event->globalPosition().toPoint().x();
}

void TSplitterBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const int x = event->globalPosition().toPoint().x();
    const int dx = x - lastX_;
    // Each move reports only the distance since the last one, so the receiver has to add them up.
    lastX_ = x;
    if (dx != 0 && OnMoved)
        OnMoved(dx);
}

TfrmStringSelect::TfrmStringSelect(TGSTCommon *channel)
    : QDialog(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      channel_(channel)
{
    setObjectName("frmStringSelect");
    setModal(true);
    setWindowTitle(ToQString(LangString(texts::StringsCaption)));
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    setFont(font);

    Panel1 = MakePanel(this, "Panel1");
    Label1 = MakeLabel(Panel1, "Label1", LangString(texts::StringsAvailable), 5, 3);
    ListBox1 = MakeList(Panel1, "ListBox1");

    Splitter1 = new TSplitterBar(this);
    Splitter1->setObjectName("Splitter1");
    // Redrawn while dragging: every move resizes at once.
    Splitter1->OnMoved = [this](int dx) {
        // Leaves at least SplitterMinSize for Panel3: at a width of 436 the limit is 436 - 4 - 28
        // - 30 = 374. The inner max keeps the upper bound from falling below the lower one in a
        // narrow window, which std::clamp does not allow.
        const int widest = width() - SplitterWidth - Panel2Width - SplitterMinSize;
        panel1Width_ =
            std::clamp(panel1Width_ + dx, SplitterMinSize, std::max(SplitterMinSize, widest));
        Arrange();
    };

    Panel2 = MakePanel(this, "Panel2");
    BitBtn2 = MakeMoveButton(Panel2, "BitBtn2", ">", texts::StringsMoveHint, 0, 3, 12);
    BitBtn1 = MakeMoveButton(Panel2, "BitBtn1", ">>", texts::StringsMoveAllHint, 0, 3, 34);
    BitBtn4 = MakeMoveButton(Panel2, "BitBtn4", "<", texts::StringsBackHint, 1, 3, 58);
    BitBtn3 = MakeMoveButton(Panel2, "BitBtn3", "<<", texts::StringsBackAllHint, 1, 3, 80);

    Panel3 = MakePanel(this, "Panel3");
    Label2 = MakeLabel(Panel3, "Label2", LangString(texts::StringsUsed), 8, 3);
    // Nothing lies before it in its panel, so dragging it resizes nothing.
    Splitter2 = new TSplitterBar(Panel3);
    Splitter2->setObjectName("Splitter2");
    ListBox2 = MakeList(Panel3, "ListBox2");

    Panel4 = MakePanel(this, "Panel4");
    Label3 = MakeLabel(Panel4, "Label3", LangString(texts::StringsList), 6, 8);
    Edit1 = new QLineEdit(Panel4);
    Edit1->setObjectName("Edit1");
    Edit1->setValidator(new TypedLengthValidator(Edit1, MaxTypedLength));
    Label4 = MakeLabel(Panel4, "Label4", "(100)", 403, 27);
    Label4->hide();
    BitBtn5 = new QPushButton(MakeToolIcon(ToolIcon::Ok),
                              ToQString(LangString(texts::DialogsOk)), Panel4);
    BitBtn5->setObjectName("BitBtn5");
    BitBtn5->setGeometry(6, 29, 91, 25);
    BitBtn5->setDefault(true);
    BitBtn6 = new QPushButton(MakeToolIcon(ToolIcon::Cancel),
                              ToQString(LangString(texts::StringsCancel)), Panel4);
    BitBtn6->setObjectName("BitBtn6");
    BitBtn6->setGeometry(104, 28, 89, 25);

    for (QPushButton *b : {BitBtn2, BitBtn4})
        connect(b, &QPushButton::clicked, this, [this, b] { Guarded([&] { BitBtn2Click(b); }); });
    for (QPushButton *b : {BitBtn1, BitBtn3})
        connect(b, &QPushButton::clicked, this, [this, b] { Guarded([&] { BitBtn1Click(b); }); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { Guarded([&] { BitBtn5Click(); }); });
    connect(BitBtn6, &QPushButton::clicked, this, &QDialog::reject);

    // Mouse events of a list box go to its viewport, so the filter has to sit there and not on the
    // list itself.
    ListBox1->viewport()->installEventFilter(this);
    ListBox2->viewport()->installEventFilter(this);
    Edit1->installEventFilter(this);

    resize(ClientWidth, ClientHeight);
    move(194, 128);
    // A hidden window gets its resize event only when it is shown, so the first layout is made
    // directly.
    Arrange();
}

// Works out every position from the window size and panel1Width_. At 436 x 300 the upper panels
// are 240 high, Panel3 starts at 200 + 4 + 28 = 232 and is 204 wide, and ListBox1 is 189 x 216.
// The max calls keep sizes from going negative in a small window.
void TfrmStringSelect::Arrange()
{
    const int w = width();
    const int top = std::max(0, height() - Panel4Height);
    panel1Width_ = std::max(0, panel1Width_);
    Panel1->setGeometry(0, 0, panel1Width_, top);
    Splitter1->setGeometry(panel1Width_, 0, SplitterWidth, top);
    Panel2->setGeometry(panel1Width_ + SplitterWidth, 0, Panel2Width, top);
    const int left3 = panel1Width_ + SplitterWidth + Panel2Width;
    const int width3 = std::max(0, w - left3);
    Panel3->setGeometry(left3, 0, width3, top);
    Panel4->setGeometry(0, top, w, Panel4Height);

    // Anchored on all sides: the margins of the design size stay.
    ListBox1->setGeometry(4, 17, std::max(0, panel1Width_ - 4 - 7), std::max(0, top - 17 - 7));
    Splitter2->setGeometry(0, 0, SplitterWidth, top);
    ListBox2->setGeometry(6, 17, std::max(0, width3 - 6 - 5), std::max(0, top - 17 - 7));
    Edit1->setGeometry(46, 5, std::max(0, w - 46 - 7), 21);
    // Keeps its distance of 33 from the right edge.
    Label4->move(w - (ClientWidth - 403), 27);
}

void TfrmStringSelect::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Arrange();
}

// Starts with all defined names on the left, then moves each name found in Edit1 to the right, in
// the order of the text. Selections in both lists are lost.
void TfrmStringSelect::FillLists()
{
    ListBox1->clear();
    ListBox2->clear();
    if (channel_)
        for (const std::string &name : ObjectNames(*channel_, "string"))
            ListBox1->addItem(ToQString(name));

    // The match ignores case, and the spelling from the text is the one kept. A match leaves
    // ListBox1, so a name used twice is not found the second time and is added through the branch
    // for undefined names: "A, B, A" gives three used items.
    const auto use = [this](const std::string &part) {
        const QString name = ToQString(part);
        for (int i = 0; i < ListBox1->count(); ++i) {
            if (ListBox1->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
                delete ListBox1->takeItem(i);
                ListBox2->addItem(name);
                return;
            }
        }
        // Names the scripts do not define stay used.
        if (!part.empty())
            ListBox2->addItem(name);
    };
    std::string text = FromQString(Edit1->text());
    std::string::size_type comma;
    // Cuts off one part at a time up to the next comma. Blanks around a part don't count.
    while ((comma = text.find(',')) != std::string::npos) {
        use(std::string(TrimBlanks(std::string_view(text).substr(0, comma))));
        text.erase(0, comma + 1);
    }
    // What follows the last comma, or the whole text when it has none.
    use(std::string(TrimBlanks(text)));
}

void TfrmStringSelect::ListToEdit()
{
    QString text;
    // Every item is written as " name,", and the last comma then becomes a blank: A and B give "
    // A, B ". FillLists trims these blanks again. An empty list gives an empty text, which the
    // endsWith check leaves alone.
    for (int i = 0; i < ListBox2->count(); ++i)
        text += QLatin1Char(' ') + ListBox2->item(i)->text() + QLatin1Char(',');
    if (text.endsWith(QLatin1Char(',')))
        text[text.size() - 1] = QLatin1Char(' ');
    Edit1->setText(text);
}

void TfrmStringSelect::BitBtn2Click(QPushButton *sender)
{
    if (sender->property("Tag").toInt() == 0)
        CopySelected(ListBox1, ListBox2, true);
    else
        CopySelected(ListBox2, ListBox1, true);
    ListToEdit();
}

void TfrmStringSelect::BitBtn1Click(QPushButton *sender)
{
    if (sender->property("Tag").toInt() == 0)
        CopyAll(ListBox1, ListBox2);
    else
        CopyAll(ListBox2, ListBox1);
    ListToEdit();
}

void TfrmStringSelect::BitBtn5Click()
{
    // Taken from the text and not from ListBox2, so typed changes count even if the lists have not
    // been refilled.
    SelectedStrings = FromQString(Edit1->text());
    accept();
}

// Every press starts afresh. DragStarted otherwise stays set after a drop, so one press can start
// only one drag.
void TfrmStringSelect::ListBox1MouseDown(QListWidget *, Qt::MouseButton, const QPoint &pos)
{
    CopyMode = false;
    DragStarted = false;
    DragStart = pos;
}

void TfrmStringSelect::ListBox1MouseMove(QListWidget *sender, Qt::MouseButtons buttons,
                                         Qt::KeyboardModifiers modifiers, const QPoint &pos)
{
    // With Shift held no drag starts, which leaves the move to the list's own range selection.
    if (!(buttons & Qt::LeftButton) || (modifiers & Qt::ShiftModifier) || DragStarted)
        return;
    const QPoint moved = pos - DragStart;
    // Horizontal and vertical distance are added: a move by 10 and 6 starts the drag, one by 9 and
    // 6 does not.
    if (std::abs(moved.x()) + std::abs(moved.y()) < DragDistance)
        return;
    dragSource_ = sender;
    DragStarted = true;
    // Ctrl is read only at this moment; pressing or releasing it later in the drag changes
    // nothing.
    if (modifiers & Qt::ControlModifier)
        CopyMode = true;
}

bool TfrmStringSelect::ListBox1DragOver(QListWidget *source) const
{
    return source == ListBox2;
}

void TfrmStringSelect::ListBox1DragDrop(QListWidget *source)
{
    if (source != ListBox2)
        return;
    CopySelected(ListBox2, ListBox1, !CopyMode);
    ListToEdit();
}

// Unlike ListBox1, this list also accepts its own items, because their order matters and can be
// changed by dragging.
bool TfrmStringSelect::ListBox2DragOver(QListWidget *source) const
{
    return source == ListBox1 || source == ListBox2;
}

void TfrmStringSelect::ListBox2DragDrop(QListWidget *source, const QPoint &pos)
{
    if (source == ListBox2) {
        const QList<QListWidgetItem *> selected = ListBox2->selectedItems();
        // Only a single item can be moved within the list; with several selected the drop does
        // nothing.
        if (selected.size() != 1)
            return;
        const int from = ListBox2->row(selected.front());
        QListWidgetItem *under = ListBox2->itemAt(pos);
        // Below the last item means the end. The target row is fixed before the item is taken out:
        // in A B C, dragging A onto C gives B C A, and dragging C onto A gives C A B. The row is
        // at most count() - 1, so it is still valid for the insertion once the list is one
        // shorter.
        const int to = under ? ListBox2->row(under) : ListBox2->count() - 1;
        QListWidgetItem *item = ListBox2->takeItem(from);
        ListBox2->insertItem(to, item);
        ListBox2->setCurrentItem(ListBox2->item(to), QItemSelectionModel::ClearAndSelect);
    } else if (source == ListBox1) {
        CopySelected(ListBox1, ListBox2, !CopyMode);
    } else {
        return;
    }
    ListToEdit();
}

void TfrmStringSelect::Edit1Enter()
{
    EnteredText = FromQString(Edit1->text());
}

void TfrmStringSelect::Edit1Exit()
{
    // Refilling only after a real change keeps the selections when the focus merely passes
    // through.
    if (FromQString(Edit1->text()) != EnteredText)
        FillLists();
}

void TfrmStringSelect::Edit1KeyDown()
{
    // Runs before Edit1 handles the key, so the count is that of the text before it: 30 characters
    // show (70). A longer text built by the buttons shows a negative number.
    Label4->setText(QStringLiteral("(%1)").arg(MaxTypedLength - Edit1->text().size()));
    Label4->adjustSize();
    Label4->show();
}

void TfrmStringSelect::Edit1KeyUp()
{
    Label4->hide();
}

// Takes a global point because, while the button is down, the mouse events keep going to the
// viewport where the drag began, even over the other list.
QListWidget *TfrmStringSelect::ListAt(const QPoint &global) const
{
    for (QListWidget *list : {ListBox1, ListBox2}) {
        QWidget *view = list->viewport();
        if (list->isVisible() && view->rect().contains(view->mapFromGlobal(global)))
            return list;
    }
    return nullptr;
}

// Needs a running drag, as dragSource_ is used unchecked. It is cleared before the drop is
// handled, so the drag is over whatever the drop does.
void TfrmStringSelect::EndDrag(const QPoint &global)
{
    QListWidget *source = dragSource_;
    dragSource_ = nullptr;
    source->viewport()->unsetCursor();
    QListWidget *target = ListAt(global);
    if (target == ListBox2 && ListBox2DragOver(source))
        ListBox2DragDrop(source, ListBox2->viewport()->mapFromGlobal(global));
    else if (target == ListBox1 && ListBox1DragOver(source))
        ListBox1DragDrop(source);
}

// Edit1's events are only watched and always passed on. Of the list events, only mouse moves
// during a drag are swallowed.
bool TfrmStringSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1) {
        switch (event->type()) {
        case QEvent::FocusIn:
            Guarded([&] { Edit1Enter(); });
            break;
        case QEvent::FocusOut:
            Guarded([&] { Edit1Exit(); });
            break;
        // Tab moves the focus on before its key comes up, so it never counts.
        case QEvent::KeyPress:
            if (!IsFocusKey(event))
                Guarded([&] { Edit1KeyDown(); });
            break;
        case QEvent::KeyRelease:
            // A held key sends repeated releases; ignoring them keeps the counter visible until
            // the key really comes up.
            if (!IsFocusKey(event) && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
                Guarded([&] { Edit1KeyUp(); });
            break;
        default:
            break;
        }
        return false;
    }

    QListWidget *list = nullptr;
    if (watched == ListBox1->viewport())
        list = ListBox1;
    else if (watched == ListBox2->viewport())
        list = ListBox2;
    if (!list)
        return QDialog::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        Guarded([&] { ListBox1MouseDown(list, mouse->button(), mouse->position().toPoint()); });
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        if (!dragSource_) {
            Guarded([&] {
                ListBox1MouseMove(list, mouse->buttons(), mouse->modifiers(),
                                  mouse->position().toPoint());
            });
            // The move that starts the drag goes on below, so the cursor changes at once and the
            // list doesn't see this event.
            if (!dragSource_)
                return false;
        }
        // While dragging, the list's own selection by mouse stays still.
        QListWidget *target = ListAt(global);
        // Over neither list the target is null, both tests fail and the forbidden cursor is shown.
        const bool accepted = (target == ListBox1 && ListBox1DragOver(dragSource_)) ||
                              (target == ListBox2 && ListBox2DragOver(dragSource_));
        dragSource_->viewport()->setCursor(
            accepted ? (CopyMode ? Qt::DragCopyCursor : Qt::DragMoveCursor) : Qt::ForbiddenCursor);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (dragSource_ && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            Guarded([&] { EndDrag(global); });
        }
        // The release reaches the list even after a drop, so it can finish the press it saw at the
        // start.
        return false;
    default:
        return false;
    }
}

void SetStringSelectRunner(StringSelectRunner runner)
{
    Runner() = std::move(runner);
}

std::optional<std::string> SelectStrings(TGSTCommon *channel, const std::string &current)
{
    // Gone as soon as it has closed, however it was closed.
    auto dialog = std::make_unique<TfrmStringSelect>(channel);
    // Must come before FillLists, which reads the names from Edit1.
    dialog->Edit1->setText(ToQString(current));
    dialog->FillLists();
    // The runner must return QDialog::Accepted for the result to count, and SelectedStrings is set
    // only by BitBtn5Click.
    const int result = Runner() ? Runner()(*dialog) : dialog->exec();
    if (result != QDialog::Accepted)
        return std::nullopt;
    return SelectedStrings;
}

} // namespace velkora
