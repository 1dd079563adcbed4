#pragma once
#include <QDialog>

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace velkora
{

// The Options dialog. Run modally; it destroys itself when it closes. CharCase
// changes only through OK.
class TfrmOptionen : public QDialog
{
    Q_OBJECT
  public:
    explicit TfrmOptionen(QWidget *parent = nullptr);

    QLabel *Label2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    // "Write as you edit"; stored through OK as the case is.
    QCheckBox *CheckBox1 = nullptr;
    // Snapping of dragged elements and the grid they snap to; stored through OK.
    QCheckBox *CheckBox2 = nullptr;
    QLabel *Label3 = nullptr;
    QSpinBox *SpinEdit1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // OK
    QPushButton *BitBtn2 = nullptr; // Cancel

    // The choice that OK will store.
    std::uint8_t PendingCharCase = 0;

    void ComboBox1Change(int index);

  private:
    void FitToTexts();
    void BitBtn1Click();
};

} // namespace velkora
