#pragma once
// The Panel editor's element actions: select all, the clipboard, duplicate,
// delete, align and distribute, with their keys, in the preview's context
// menu and on the layout button. Keys act only while the preview or the
// element selector has the focus, so text fields keep their own Ctrl+C and
// Ctrl+V. Zoom entries appear once a view hands over what they do.
#include <QObject>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

namespace velkora
{

class EditorController;

// What the zoom entries do; an empty one leaves its entry out. The keys are
// shown in the menu and belong to the view that zooms.
struct ZoomCallbacks {
    std::function<void()> zoomIn, zoomOut, fit, oneToOne;
};

class ElementActions : public QObject
{
    Q_OBJECT
  public:
    ElementActions(EditorController &controller, QWidget *window);

    // The keys work while `widget` or one of its children has the focus.
    void AttachKeysTo(QWidget *widget);
    // The entries open the context menu of `target` (a widget whose menu is
    // made of its actions), followed by `more`.
    void AddMenuEntriesTo(QWidget *target, const std::vector<QAction *> &more = {});
    void SetZoom(const ZoomCallbacks &zoom);
    // A tool button that opens the align and distribute entries.
    QToolButton *MakeLayoutButton(QWidget *parent);
    // Each entry enabled only where it applies.
    void Refresh();

    QAction *SelectAll = nullptr;
    QAction *Cut = nullptr;
    QAction *Copy = nullptr;
    QAction *Paste = nullptr;
    QAction *Duplicate = nullptr;
    QAction *Delete = nullptr;
    // Align left, right, top, bottom, horizontal and vertical centres.
    std::vector<QAction *> Align;
    QAction *DistributeHorizontally = nullptr;
    QAction *DistributeVertically = nullptr;
    QMenu *LayoutMenu = nullptr;
    QMenu *ZoomMenu = nullptr;

  private:
    QAction *Make(const char *name, const QString &text, const QKeySequence &key,
                  std::function<void()> run);
    EditorController &controller_;
    QWidget *window_;
    std::vector<QAction *> keyed_;
    QAction *zoomEntry_ = nullptr;
    QToolButton *layoutButton_ = nullptr;
    bool clipboardHasText_ = false;
};

} // namespace velkora
