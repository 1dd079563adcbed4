/*
 * Checks the project's scripts and shows the result as rows in a tree and as a count in a label.
 * Requests to check restart a single-shot timer that ends in refresh(), which replaces problems_
 * and then brings rows and count into line with it. The tree is made only when the pane is first
 * seen or asked for, so checks can run without it. Each row carries its index into problems_,
 * which leads an activated row back to its problem.
 */
#include "problemspane.h"

#include "workspace.h"

#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

namespace velkora::host
{

namespace
{

// The order must match both the header labels in list() and the strings each row is built from in
// fillList().
enum Column { SeverityColumn, TextColumn, IdColumn, FileColumn, LineColumn };

} // namespace

ProblemsPane::ProblemsPane(Workspace &workspace, QWidget *parent)
    : QDockWidget(tr("Problems"), parent), workspace_(workspace)
{
    setObjectName(QStringLiteral("ProblemsDock"));
    Count = new QLabel(this);
    Count->setObjectName(QStringLiteral("ProblemsCount"));
    Later = new QTimer(this);
    Later->setSingleShot(true);
    // A save often comes with a change on disk and a new index: one check for all.
    Later->setInterval(150);
    connect(Later, &QTimer::timeout, this, &ProblemsPane::refresh);
    // The first check waits until the window is up; bringing the list into
    // sight (its tab chosen, the pane shown) makes it and checks at once if
    // a check is due.
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (!visible)
            return;
        // Made before the check below, so that refresh() finds a tree to fill.
        list();
        if (Later->isActive())
            refresh();
    });
    refreshSoon();
}

QTreeWidget *ProblemsPane::list()
{
    if (List)
        return List;
    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("ProblemsList"));
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setHeaderLabels({tr("Severity"), tr("Problem"), tr("Id"), tr("File"), tr("Line")});
    List->header()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
    List->header()->setStretchLastSection(false);
    // A double-click, or Return on the row.
    connect(List, &QTreeWidget::itemActivated, this, &ProblemsPane::ListItemActivated);
    setWidget(List);
    // A check may have run before the tree existed; its problems are shown now without checking
    // again.
    fillList();
    return List;
}

void ProblemsPane::refreshSoon()
{
    // Starting a running timer sets it back to its full 150 ms, so requests that follow each other
    // faster than that put the check off until they pause.
    Later->start();
}

void ProblemsPane::refresh()
{
    // A direct call also drops the check still waiting, which would only repeat this one.
    Later->stop();
    problems_ = CheckScripts(workspace_);
    int errors = 0, warnings = 0;
    for (const CheckProblem &p : std::as_const(problems_))
        ++(p.severity == Severity::Error ? errors : warnings);
    if (List)
        fillList();
    Count->setText(errors + warnings == 0
                       ? tr("No problems")
                       : tr("%1 error(s), %2 warning(s)").arg(errors).arg(warnings));
    // Sent last, so that a listener finds the new problems, rows and count in place.
    emit refreshed();
}

void ProblemsPane::fillList()
{
    List->clear();
    const QString project = workspace_.projectFolder();
    QList<QTreeWidgetItem *> items;
    for (qsizetype i = 0; i < problems_.size(); ++i) {
        const CheckProblem &p = problems_[i];
        const bool error = p.severity == Severity::Error;
        // With the project folder "/p/game/", the file "/p/game/a.wdl" shows as "a.wdl"; a file
        // elsewhere keeps its full path.
        const QString file =
            !project.isEmpty() && p.file.startsWith(project) ? p.file.mid(project.size()) : p.file;
        auto *item = new QTreeWidgetItem(
            {error ? tr("error") : tr("warning"), p.text, p.id, file, QString::number(p.line)});
        item->setIcon(SeverityColumn, style()->standardIcon(error ? QStyle::SP_MessageBoxCritical
                                                                  : QStyle::SP_MessageBoxWarning));
        item->setToolTip(TextColumn, p.text);
        // The index holds only as long as problems_ does, which is why refresh() rebuilds the rows
        // whenever it replaces the list.
        item->setData(SeverityColumn, Qt::UserRole, int(i));
        items << item;
    }
    List->addTopLevelItems(items);
}

void ProblemsPane::ListItemActivated(QTreeWidgetItem *item)
{
    const int i = item ? item->data(SeverityColumn, Qt::UserRole).toInt() : -1;
    // No item gives -1 and ends here, as does an index past the end of the list.
    if (i < 0 || i >= problems_.size())
        return;
    const CheckProblem &p = problems_[i];
    emit goTo(p.file, p.line, p.column);
}

} // namespace velkora::host
