#include "builderwindow.h"

#include "host.h"
#include "pluginloader.h"
#include "scintillacontrol.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

namespace velkora::host
{

namespace
{
constexpr const char *kPathProperty = "scriptPath";
}

BuilderWindow::BuilderWindow(Host &host, PluginManager &plugins, QWidget *parent)
    : QMainWindow(parent), host_(host), plugins_(plugins)
{
    setObjectName(QStringLiteral("BuilderWindow"));
    resize(1100, 750);

    auto *splitter = new QSplitter(this);
    ToolsTree = new QTreeView(splitter);
    ToolsTree->setObjectName(QStringLiteral("ToolsTree"));
    ToolsTree->setModel(&host_.tools());
    ToolsTree->header()->hide();
    ToolsTree->setExpandsOnDoubleClick(false);
    ScriptTabs = new QTabWidget(splitter);
    ScriptTabs->setObjectName(QStringLiteral("ScriptTabs"));
    ScriptTabs->setTabsClosable(true);
    ScriptTabs->setDocumentMode(true);
    splitter->addWidget(ToolsTree);
    splitter->addWidget(ScriptTabs);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 880});
    setCentralWidget(splitter);

    auto *logDock = new QDockWidget(tr("Log"), this);
    logDock->setObjectName(QStringLiteral("LogDock"));
    HostLog = new QPlainTextEdit(logDock);
    HostLog->setObjectName(QStringLiteral("HostLog"));
    HostLog->setReadOnly(true);
    HostLog->setMaximumBlockCount(2000);
    logDock->setWidget(HostLog);
    addDockWidget(Qt::BottomDockWidgetArea, logDock);
    resizeDocks({logDock}, {110}, Qt::Vertical);
    for (const QString &line : host_.log())
        appendLog(line);

    BusyIndicator = new QProgressBar(this);
    BusyIndicator->setObjectName(QStringLiteral("BusyIndicator"));
    BusyIndicator->setRange(0, 0);
    BusyIndicator->setMaximumWidth(120);
    BusyIndicator->setVisible(false);
    statusBar()->addPermanentWidget(BusyIndicator);
    BusyTimer = new QTimer(this);
    BusyTimer->setInterval(200);
    connect(BusyTimer, &QTimer::timeout, this, &BuilderWindow::BusyTimerTimeout);
    BusyTimer->start();

    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open..."), QKeySequence::Open, this, &BuilderWindow::OpenActionTriggered);
    file->addAction(tr("&Save"), QKeySequence::Save, this, &BuilderWindow::SaveActionTriggered);
    file->addAction(tr("&Close"), QKeySequence::Close, this, &BuilderWindow::CloseActionTriggered);
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);
    QMenu *tools = menuBar()->addMenu(tr("&Plug-ins"));
    // Built when shown: a plug-in tells its name only once it has started.
    connect(tools, &QMenu::aboutToShow, this, [this, tools] {
        tools->clear();
        for (const auto &plugin : plugins_.plugins()) {
            Plugin *p = plugin.get();
            const QString name = p->name().isEmpty() ? QFileInfo(p->path()).fileName() : p->name();
            tools->addAction(tr("Run %1").arg(name), this, [p] { p->execute(); });
        }
        if (tools->isEmpty())
            tools->addAction(tr("No plug-ins loaded"))->setEnabled(false);
    });

    Workspace &ws = host_.workspace();
    ws.setControlFactory([this](const QString &path, const QString &text) {
        QsciScintilla *editor = CreateScriptEditor(text);
        makeEditorTab(path, editor);
        return std::make_shared<ScintillaControl>(editor);
    });
    // The log tells at once what is wrong in a script just opened, not only
    // when a plug-in first asks for its definitions.
    connect(&ws, &Workspace::scriptOpened, this, [this] { host_.workspace().diagnostics(); });
    connect(&ws, &Workspace::activeScriptChanged, this, &BuilderWindow::activeScriptChanged);
    connect(&ws, &Workspace::scriptClosed, this, &BuilderWindow::scriptClosed);
    connect(&host_, &Host::logged, this, &BuilderWindow::appendLog);
    connect(ScriptTabs, &QTabWidget::currentChanged, this,
            &BuilderWindow::ScriptTabsCurrentChanged);
    connect(ScriptTabs, &QTabWidget::tabCloseRequested, this,
            &BuilderWindow::ScriptTabsCloseRequested);
    connect(ToolsTree, &QTreeView::doubleClicked, this, &BuilderWindow::ToolsTreeDoubleClicked);
    ToolsTree->installEventFilter(this);
    connect(&host_.tools(), &QAbstractItemModel::rowsInserted, ToolsTree, &QTreeView::expandAll);
    ToolsTree->expandAll();
    updateTitle();
}

BuilderWindow::~BuilderWindow()
{
    // The workspace outlives the window; its editors must not call back here.
    host_.workspace().setControlFactory(nullptr);
    disconnect(&host_.workspace(), nullptr, this, nullptr);
}

QWidget *BuilderWindow::makeEditorTab(const QString &path, QsciScintilla *editor)
{
    editor->setProperty(kPathProperty, path);
    const int index = ScriptTabs->addTab(editor, QFileInfo(path).fileName());
    ScriptTabs->setTabToolTip(index, path);
    connect(editor, &QsciScintilla::modificationChanged, this, [this, editor](bool modified) {
        const int i = ScriptTabs->indexOf(editor);
        if (i >= 0)
            ScriptTabs->setTabText(
                i, QFileInfo(editor->property(kPathProperty).toString()).fileName() +
                       (modified ? QStringLiteral(" *") : QString()));
    });
    return editor;
}

QString BuilderWindow::pathOfTab(int index) const
{
    QWidget *w = ScriptTabs->widget(index);
    return w ? w->property(kPathProperty).toString() : QString();
}

QsciScintilla *BuilderWindow::editorOf(const QString &path) const
{
    for (int i = 0; i < ScriptTabs->count(); ++i)
        if (pathOfTab(i) == path)
            return qobject_cast<QsciScintilla *>(ScriptTabs->widget(i));
    return nullptr;
}

int BuilderWindow::openScripts(const QStringList &files, bool quiet)
{
    int opened = 0;
    QStringList failures;
    for (const QString &file : files) {
        QString error;
        if (host_.workspace().openScript(file, &error)) {
            ++opened;
        } else {
            host_.note(error);
            failures << error;
        }
    }
    if (!failures.isEmpty() && !quiet && !quiet_)
        QMessageBox::warning(this, tr("Open script"), failures.join(QLatin1Char('\n')));
    return opened;
}

void BuilderWindow::OpenActionTriggered()
{
    const QStringList files =
        QFileDialog::getOpenFileNames(this, tr("Open script"), host_.workspace().projectFolder(),
                                      tr("Scripts (*.wdl *.WDL *.c *.h);;All files (*)"));
    openScripts(files, false);
}

bool BuilderWindow::SaveActionTriggered()
{
    const QString path = host_.workspace().activeScript();
    if (path.isEmpty())
        return true;
    QString error;
    if (host_.workspace().saveScript(path, &error))
        return true;
    host_.note(error);
    if (!quiet_)
        QMessageBox::warning(this, tr("Save script"), error);
    return false;
}

void BuilderWindow::CloseActionTriggered()
{
    const int index = ScriptTabs->currentIndex();
    if (index >= 0)
        ScriptTabsCloseRequested(index);
}

void BuilderWindow::ScriptTabsCloseRequested(int index)
{
    const QString path = pathOfTab(index);
    const auto control = host_.workspace().control(path);
    if (control && control->isModified() && !quiet_) {
        const auto answer = QMessageBox::question(
            this, tr("Close script"), tr("Save the changes of %1?").arg(QFileInfo(path).fileName()),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return;
        QString error;
        if (answer == QMessageBox::Save && !host_.workspace().saveScript(path, &error)) {
            QMessageBox::warning(this, tr("Save script"), error);
            return;
        }
    }
    host_.workspace().closeScript(path);
}

void BuilderWindow::scriptClosed(const QString &path)
{
    if (QsciScintilla *editor = editorOf(path)) {
        ScriptTabs->removeTab(ScriptTabs->indexOf(editor));
        editor->deleteLater();
    }
    updateTitle();
}

void BuilderWindow::ScriptTabsCurrentChanged(int index)
{
    const QString path = pathOfTab(index);
    if (!path.isEmpty())
        host_.workspace().activateScript(path);
}

void BuilderWindow::activeScriptChanged(const QString &path)
{
    if (QsciScintilla *editor = editorOf(path))
        ScriptTabs->setCurrentWidget(editor);
    updateTitle();
}

void BuilderWindow::ToolsTreeDoubleClicked(const QModelIndex &index)
{
    const ToolItem *item = host_.tools().item(index);
    if (item && !plugins_.doubleClick(item->plugin, item->id))
        host_.note(tr("No plug-in named \"%1\" is loaded.").arg(item->plugin));
}

bool BuilderWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ToolsTree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            ToolsTree->currentIndex().isValid()) {
            ToolsTreeDoubleClicked(ToolsTree->currentIndex());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void BuilderWindow::BusyTimerTimeout()
{
    BusyIndicator->setVisible(!shutDown_ && plugins_.anyBusy());
}

void BuilderWindow::appendLog(const QString &line)
{
    HostLog->appendPlainText(line);
}

void BuilderWindow::updateTitle()
{
    const QString active = host_.workspace().activeScript();
    setWindowTitle(active.isEmpty()
                       ? QStringLiteral("GST-Builder")
                       : QStringLiteral("%1 - GST-Builder").arg(QFileInfo(active).fileName()));
}

void BuilderWindow::closeEvent(QCloseEvent *event)
{
    if (!quiet_) {
        for (const QString &path : host_.workspace().openScripts()) {
            const auto control = host_.workspace().control(path);
            if (!control || !control->isModified())
                continue;
            const auto answer = QMessageBox::question(
                this, tr("Quit"), tr("Save the changes of %1?").arg(QFileInfo(path).fileName()),
                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
            if (answer == QMessageBox::Cancel) {
                event->ignore();
                return;
            }
            QString error;
            if (answer == QMessageBox::Save && !host_.workspace().saveScript(path, &error)) {
                QMessageBox::warning(this, tr("Save script"), error);
                event->ignore();
                return;
            }
        }
    }
    // The plug-ins close their windows and let go of the editor controls
    // while everything they may touch still exists.
    shutDown_ = true;
    BusyTimer->stop();
    plugins_.exitAll();
    event->accept();
    QCoreApplication::quit();
}

} // namespace velkora::host
