#pragma once
#include <QDialog>

#include <string>

namespace velkora {

// The property name in the case chosen in Options (CharCase): 0 lower case,
// 1 upper case, 2 first character upper case and the rest lower case. Only the
// 26 ASCII letters change.
std::string ApplyCharCase(const std::string &name);

// The Options dialog. Run modally; it destroys itself when it closes.
class TfrmOptionen : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOptionen(QWidget *parent = nullptr);
};

} // namespace velkora
