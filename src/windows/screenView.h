#pragma once
// The Panel editor's Screen view: the project's screen at its chosen size,
// every panel and text drawn at start composed in layer order, the edited
// panel as it is now and the others dimmed. It lies over the panel preview
// while switched on; clicks and drags on it pick and move the edited
// panel's elements through the controller, and it follows every change the
// controller reports.
#include "editor/gameScreen.h"
#include "editor/projectScreen.h"

#include <QImage>
#include <QWidget>

#include <string>

class QAction;
class QComboBox;
class QLabel;

namespace velkora
{

class EditorController;

class ScreenView : public QWidget
{
    Q_OBJECT
  public:
    // Covers the contents of `preview` while shown.
    ScreenView(EditorController &controller, QWidget *preview);

    // The checkable "Screen" entry that switches the view.
    QAction *Toggle = nullptr;
    QComboBox *SizeBox = nullptr;
    // What the screen could not read, beside the size box.
    QLabel *CausesLabel = nullptr;

    void SwitchOn(bool on);
    QSize ScreenSize() const { return size_; }
    // The size chosen for the project, remembered for it.
    void SetScreenSize(QSize size);
    // The screen as last composed, and where the view shows it.
    const QImage &Composed() const { return composed_; }
    ScreenFit Fit() const;
    // The view's context menu is that of `widget` (the preview's).
    void SetMenuSource(QWidget *widget) { menuSource_ = widget; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The arrow keys move the selected element, as in the preview.
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    void FollowPreview();
    void ReadProject();
    // The project's objects read anew: the script holds what the editor
    // last wrote or left.
    void ReadObjects();
    void FillSizeBox();
    void ShowCauses();
    void SizeChosen(int index);
    void Compose();
    ScreenObject Edited() const;

    EditorController &controller_;
    QWidget *preview_;
    QWidget *menuSource_ = nullptr;
    GameScreen screen_;
    QImage composed_;
    QSize size_ = DefaultScreenSize;
    std::string project_;
    bool dirty_ = true;
    // The edited object the objects were last read beside.
    ScreenObject readBeside_;
    bool rereadPending_ = false;
};

} // namespace velkora
