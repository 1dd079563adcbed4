#pragma once
#include "scriptcheck.h"

#include <QDockWidget>

class QLabel;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace velkora::host
{

class Workspace;

// The problems gst-builder --check finds, for the open project, in a dock:
// one row a problem with its severity, text, id, file and line. It checks
// again shortly after it is told the scripts changed (a save, another
// program's change); a double-click asks for the problem's place. The count
// goes to a label the window shows in its status bar.
class ProblemsPane : public QDockWidget
{
    Q_OBJECT
  public:
    ProblemsPane(Workspace &workspace, QWidget *parent = nullptr);

    // Made when first asked for or brought into sight.
    QTreeWidget *list();
    QLabel *countLabel() const { return Count; }
    const QList<CheckProblem> &problems() const { return problems_; }

    // Checks again soon; many calls in a row give one check.
    void refreshSoon();
    // Checks now.
    void refresh();

  signals:
    // One-based line and column.
    void goTo(const QString &file, int line, int column);
    void refreshed();

  private:
    void ListItemActivated(QTreeWidgetItem *item);
    void fillList();

    Workspace &workspace_;
    QTreeWidget *List = nullptr;
    QLabel *Count = nullptr;
    QTimer *Later = nullptr;
    QList<CheckProblem> problems_;
};

} // namespace velkora::host
