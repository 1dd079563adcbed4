/*
 * Builds the modal Options dialog, loads the current settings into its controls and stores them
 * when the user presses OK. The constructor creates the controls, lets FitToTexts size them to the
 * language's texts, sets the chosen case and then connects the signals. A case picked in the combo
 * box waits in PendingCharCase, while the check boxes and the grid size are read straight from
 * their controls on OK. Cancel runs reject, so it stores nothing.
 */
#include "shell/optionsDialog.h"

#include "controls/toolIcons.h"
#include "editor/previewSettings.h"
#include "platform/codePage.h"
#include "platform/eventGuard.h"
#include "platform/pluginState.h"
#include "platform/vocabulary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include <algorithm>

namespace velkora
{
namespace
{

QString Lang(const LangText &text)
{
    return ToQString(LangString(text));
}

} // namespace

TfrmOptionen::TfrmOptionen(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName("frmOptionen");
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(Lang(texts::OptionenCaption));

    Label2 = new QLabel(Lang(texts::OptionenCharCase), this);
    Label2->setObjectName("Label2");
    Label2->move(8, 8);
    Label2->adjustSize();

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(false);
    ComboBox1->setGeometry(8, 24, 265, 21);
    ComboBox1->addItem(Lang(texts::OptionenLower));
    ComboBox1->addItem(Lang(texts::OptionenUpper));
    ComboBox1->addItem(Lang(texts::OptionenMixed));

    CheckBox1 = new QCheckBox(Lang(texts::OptionenWriteAsYouEdit), this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setChecked(WriteAsYouEdit());

    CheckBox2 = new QCheckBox(Lang(texts::OptionenSnap), this);
    CheckBox2->setObjectName("CheckBox2");
    CheckBox2->setChecked(SnapEnabled());
    Label3 = new QLabel(Lang(texts::OptionenGrid), this);
    Label3->setObjectName("Label3");
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName("SpinEdit1");
    // The range goes in before the value because a spin box clamps to its range, which by default
    // ends at 99. A grid size above MaxGridSize would show as MaxGridSize, and OK would then store
    // the clamped number since it differs from GridSize().
    SpinEdit1->setRange(0, MaxGridSize);
    SpinEdit1->setValue(GridSize());
    Label3->setBuddy(SpinEdit1);

    BitBtn1 = new QPushButton(MakeToolIcon(ToolIcon::Ok),
                              Lang(texts::DialogsOk), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(40, 48, 81, 25);
    BitBtn1->setDefault(true);

    BitBtn2 = new QPushButton(MakeToolIcon(ToolIcon::Cancel),
                              Lang(texts::DialogsCancel), this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setGeometry(152, 48, 83, 25);

    // Needs the controls above to exist, since it measures them, and has to precede the centring
    // below, which uses the final size.
    FitToTexts();

    // A hand-edited CharCase outside 0-2 selects no item; OK then keeps it.
    PendingCharCase = CharCase;
    // Set even for -1, because a combo box makes the first item added to it current by itself.
    ComboBox1->setCurrentIndex(CharCase < ComboBox1->count() ? CharCase : -1);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [this](int index) { Guarded([&] { ComboBox1Change(index); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = rect();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TfrmOptionen::FitToTexts()
{
    // The design's places, grown where a language's texts need more room.
    constexpr int Margin = 8, ButtonGap = 31;
    Label2->adjustSize();
    const QSize combo(std::max(265, ComboBox1->sizeHint().width()),
                      std::max(21, ComboBox1->sizeHint().height()));
    // A label 13 pixels high at y 8 ends at 20, so the design's 24 holds; one 20 high ends at 27
    // and moves the combo box down to 30.
    const int comboTop = std::max(24, Label2->geometry().bottom() + 3);
    ComboBox1->setGeometry(Margin, comboTop, combo.width(), combo.height());

    const QSize ok = BitBtn1->sizeHint().expandedTo(QSize(81, 25));
    const QSize cancel = BitBtn2->sizeHint().expandedTo(QSize(83, 25));
    const int buttonHeight = std::max(ok.height(), cancel.height());
    Label3->adjustSize();
    const QSize spin = SpinEdit1->sizeHint().expandedTo(QSize(60, 21));
    // The widest row decides. The design's combo box gives 8 + 265 + 2 = 275, which is also the
    // least width.
    const int width =
        std::max({275, Margin + combo.width() + 2, Margin + Label2->width() + Margin,
                  Margin + CheckBox1->sizeHint().width() + Margin,
                  Margin + CheckBox2->sizeHint().width() + Margin,
                  Margin + Label3->width() + 6 + spin.width() + Margin,
                  Margin + ok.width() + ButtonGap + cancel.width() + Margin});
    const QSize check = CheckBox1->sizeHint();
    CheckBox1->setGeometry(Margin, ComboBox1->geometry().bottom() + 6, check.width(),
                           check.height());
    const QSize snap = CheckBox2->sizeHint();
    CheckBox2->setGeometry(Margin, CheckBox1->geometry().bottom() + 4, snap.width(),
                           snap.height());
    const int gridTop = CheckBox2->geometry().bottom() + 4;
    const int gridHeight = std::max(spin.height(), Label3->height());
    Label3->move(Margin, gridTop + (gridHeight - Label3->height()) / 2);
    SpinEdit1->setGeometry(Label3->geometry().right() + 7, gridTop, spin.width(), spin.height());
    const int buttonsTop = std::max(48, gridTop + gridHeight + 6);
    // Centred as a pair, as in the design.
    const int left = (width - (ok.width() + ButtonGap + cancel.width())) / 2;
    // At their least sizes the pair takes 81 + 31 + 83 = 195 of 275 pixels, so OK starts at 40 and
    // Cancel at 40 + 81 + 31 = 152, the places the constructor gave them.
    BitBtn1->setGeometry(left, buttonsTop, ok.width(), buttonHeight);
    BitBtn2->setGeometry(left + ok.width() + ButtonGap, buttonsTop, cancel.width(),
                         buttonHeight);
    setFixedSize(width, buttonsTop + buttonHeight + 3);
}

void TfrmOptionen::ComboBox1Change(int index)
{
    // An index of -1 means no item is selected; the pending case then stays as it was.
    if (index >= 0)
        PendingCharCase = static_cast<std::uint8_t>(index);
}

void TfrmOptionen::BitBtn1Click()
{
    CharCase = PendingCharCase;
    // A setter runs just when its control differs from the stored setting. accept comes last, so
    // an exception from a setter leaves the dialog open.
    if (CheckBox1->isChecked() != WriteAsYouEdit())
        SetWriteAsYouEdit(CheckBox1->isChecked());
    if (CheckBox2->isChecked() != SnapEnabled())
        SetSnapEnabled(CheckBox2->isChecked());
    if (SpinEdit1->value() != GridSize())
        SetGridSize(SpinEdit1->value());
    accept();
}

} // namespace velkora
