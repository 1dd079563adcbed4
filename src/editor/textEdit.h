#pragma once
#include <QWidget>

#include <cstdint>
#include <functional>

#include "shell/objectKind.h"

namespace velkora {

class TfrmEditor;
using EditorClosedFn = std::function<void(TfrmEditor *)>;

// The editor window that serves as Text, Panel or View editor. The registry
// sets Kind, ListIndex and OnClosed right after creating it. Closing it calls
// OnClosed first, then the window destroys itself.
class TfrmEditor : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEditor(QWidget *parent = nullptr);
    ~TfrmEditor() override;

    ObjectKind Kind = ObjectKind::Text;
    int32_t ListIndex = 0;
    EditorClosedFn OnClosed;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool shown_ = false;
};

} // namespace velkora
