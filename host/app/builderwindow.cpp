/*
 * Runs the main window: script tabs, tools tree, log and problems docks, menus, and the saved
 * session. The workspace owns the list of scripts and the window follows it: opening a script
 * calls the control factory, which makes an editor and its tab, and the workspace's signals then
 * rename, select or remove that tab. A tab and its script are tied together by the path kept as a
 * property of the editor. Changes on disk and pauses in typing are passed on to the plug-ins until
 * shutdown begins. Closing settles unsaved work, stores the session and only then ends the
 * plug-ins.
 */
#include "builderwindow.h"

#include "clearbutton.h"
#include "editnotifier.h"
#include "findbar.h"
#include "host.h"
#include "hoststore.h"
#include "pluginloader.h"
#include "problemspane.h"
#include "scintillacontrol.h"
#include "scriptwatcher.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace velkora::host
{

namespace
{
// Name of the dynamic property that holds an editor's script path. Tabs are found by it, so it has
// to change whenever the script's path does.
constexpr const char *kPathProperty = "scriptPath";

// Gives a new store object for one read or write. The window reads the values once, into stored_,
// and later writes update that copy as well.
HostStore Store()
{
    return HostStore();
}
} // namespace

// The order matters in places: the log dock must exist before the problems dock is tabbed with it,
// both must exist before the View menu takes their toggle actions, and stored_ must be read before
// the recent list is made from it.
BuilderWindow::BuilderWindow(Host &host, PluginManager &plugins, QWidget *parent)
    : QMainWindow(parent), host_(host), plugins_(plugins)
{
    setObjectName(QStringLiteral("BuilderWindow"));
    resize(1100, 750);

    auto *splitter = MainSplitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("MainSplitter"));
    ToolsTree = new QTreeView(splitter);
    ToolsTree->setObjectName(QStringLiteral("ToolsTree"));
    ToolsTree->setModel(&host_.tools());
    ToolsTree->header()->hide();
    ToolsTree->setExpandsOnDoubleClick(false);
    auto *scriptArea = new QWidget(splitter);
    auto *scriptLayout = ScriptLayout = new QVBoxLayout(scriptArea);
    scriptLayout->setContentsMargins(0, 0, 0, 0);
    scriptLayout->setSpacing(0);
    ScriptTabs = new QTabWidget(scriptArea);
    // Gives the script area in screen coordinates, or an empty rectangle while the tabs are
    // hidden. The function captures this window, so the destructor takes it back.
    host_.setScriptArea([this] {
        return ScriptTabs->isVisible()
                   ? QRect(ScriptTabs->mapToGlobal(QPoint(0, 0)), ScriptTabs->size())
                   : QRect();
    });
    ScriptTabs->setObjectName(QStringLiteral("ScriptTabs"));
    ScriptTabs->setTabsClosable(true);
    ScriptTabs->setDocumentMode(true);
    ScriptTabs->setMovable(true);
    scriptLayout->addWidget(ScriptTabs, 1);
    splitter->addWidget(ToolsTree);
    splitter->addWidget(scriptArea);
    // Index 1 is the script area: it takes the extra width when the window grows, while the tree
    // keeps its own.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 880});
    setCentralWidget(splitter);

    buildLog();

    BusyIndicator = new QProgressBar(this);
    BusyIndicator->setObjectName(QStringLiteral("BusyIndicator"));
    // A range of 0 to 0 makes Qt show a moving bar without a percentage.
    BusyIndicator->setRange(0, 0);
    BusyIndicator->setMaximumWidth(120);
    BusyIndicator->setVisible(false);
    statusBar()->addPermanentWidget(BusyIndicator);
    BusyTimer = new QTimer(this);
    // The busy state is polled five times a second; BusyTimerTimeout shows or hides the bar.
    BusyTimer->setInterval(200);
    connect(BusyTimer, &QTimer::timeout, this, &BuilderWindow::BusyTimerTimeout);
    BusyTimer->start();

    Problems = new ProblemsPane(host_.workspace(), this);
    addDockWidget(Qt::BottomDockWidgetArea, Problems);
    // Puts both docks in one place as tabs; raising the log afterwards leaves it in front.
    tabifyDockWidget(LogDock, Problems);
    LogDock->raise();
    statusBar()->addPermanentWidget(Problems->countLabel());
    connect(Problems, &ProblemsPane::goTo, this, &BuilderWindow::goToProblem);

    // This one reading also serves restoreWindowState and reopenLastScripts, which therefore see
    // the values as they were when the window was made, plus what the window itself has stored
    // since.
    stored_ = Store().values();
    recent_ = RecentFiles(stored_.value(QStringLiteral("recent/files")).toStringList());
    buildMenus();

    Workspace &ws = host_.workspace();
    // Makes the editor and its tab for a script and hands back the control through which the
    // workspace reaches the text. The lambda captures this window and must be removed before the
    // window goes.
    ws.setControlFactory([this](const QString &path, const QString &text) {
        QsciScintilla *editor = CreateScriptEditor(text);
        makeEditorTab(path, editor);
        return std::make_shared<ScintillaControl>(editor);
    });
    // The log tells at once what is wrong in a script just opened, not only
    // when a plug-in first asks for its definitions.
    connect(&ws, &Workspace::scriptOpened, this, [this] { host_.workspace().diagnostics(); });
    // Selection runs both ways: a tab chosen by the user activates its script, and a script
    // activated elsewhere selects its tab. Selecting the tab that is already current emits
    // nothing, which stops the circle.
    connect(&ws, &Workspace::activeScriptChanged, this, &BuilderWindow::activeScriptChanged);
    connect(&ws, &Workspace::scriptClosed, this, &BuilderWindow::scriptClosed);
    connect(&ws, &Workspace::scriptRenamed, this, &BuilderWindow::scriptRenamed);
    for (const auto signal :
         {&Workspace::scriptOpened, &Workspace::scriptClosed, &Workspace::scriptSaved})
        connect(&ws, signal, Problems, &ProblemsPane::refreshSoon);
    // Connected apart from the loop because this signal carries both the old and the new path, so
    // its type doesn't fit the list.
    connect(&ws, &Workspace::scriptRenamed, Problems, &ProblemsPane::refreshSoon);
    Watcher = new ScriptWatcher(ws, this);
    connect(Watcher, &ScriptWatcher::changedOnDisk, Problems, &ProblemsPane::refreshSoon);
    connect(Watcher, &ScriptWatcher::removedFromDisk, Problems, &ProblemsPane::refreshSoon);
    connect(Watcher, &ScriptWatcher::message, &host_, &Host::note);
    connect(Watcher, &ScriptWatcher::conflict, this, &BuilderWindow::scriptChangedUnderEdits);
    // The plug-ins' editors offer to read an object again whose definition
    // changed.
    connect(Watcher, &ScriptWatcher::changedOnDisk, this, [this](const QString &path) {
        // closeEvent sets shutDown_ before the plug-ins are ended, so a late signal from the
        // watcher no longer reaches them.
        if (!shutDown_)
            plugins_.broadcast(QStringLiteral("script:changed"), path);
    });
    // Typing in a script (or undoing there) reaches the plug-ins' editors
    // once the user pauses.
    EditNotifier = new ScriptEditNotifier(ws, this);
    connect(EditNotifier, &ScriptEditNotifier::edited, this,
            [this](const QString &path, int first, int last) {
                // An event carries one string, so EventItem packs the path and the first and last
                // line into it.
                if (!shutDown_)
                    plugins_.broadcast(QStringLiteral("script:edited"),
                                       ScriptEditNotifier::EventItem(path, first, last));
            });
    connect(Watcher, &ScriptWatcher::removedFromDisk, this, [this](const QString &path) {
        // A control exists while the script is open in a tab, and that decides which of the two
        // messages is true.
        host_.note(host_.workspace().control(path)
                       ? tr("%1 was deleted or moved by another program; its tab keeps the "
                            "text, and saving writes the file again.")
                             .arg(path)
                       : tr("%1 was deleted or moved by another program.").arg(path));
    });
    connect(ScriptTabs, &QTabWidget::currentChanged, this,
            &BuilderWindow::ScriptTabsCurrentChanged);
    connect(ScriptTabs, &QTabWidget::tabCloseRequested, this,
            &BuilderWindow::ScriptTabsCloseRequested);
    connect(ToolsTree, &QTreeView::doubleClicked, this, &BuilderWindow::ToolsTreeDoubleClicked);
    // Lets eventFilter treat Enter in the tree as a double click.
    ToolsTree->installEventFilter(this);
    // Each new row opens where it is; the rest of the tree stays as it was.
    connect(&host_.tools(), &QAbstractItemModel::rowsInserted, ToolsTree,
            [this](const QModelIndex &parent, int first, int last) {
                // A top-level row has an invalid parent, and there is nothing to expand then.
                if (parent.isValid())
                    ToolsTree->expand(parent);
                for (int row = first; row <= last; ++row)
                    ToolsTree->expand(host_.tools().index(row, 0, parent));
            });
    // The connection above sees rows added from now on; this opens the ones already there.
    ToolsTree->expandAll();
    updateTitle();
    // No tab exists yet, so this starts the editing actions disabled. Later calls come from
    // ScriptTabsCurrentChanged.
    updateEditActions();
}

// Builds the log dock. The view shows a filter model laid over the host's log, so filtering hides
// lines without removing them from the log.
void BuilderWindow::buildLog()
{
    LogDock = new QDockWidget(tr("Log"), this);
    LogDock->setObjectName(QStringLiteral("LogDock"));
    auto *pane = new QWidget(LogDock);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QHBoxLayout;
    LogFilter = new QLineEdit(pane);
    LogFilter->setObjectName(QStringLiteral("LogFilter"));
    LogFilter->setPlaceholderText(tr("Filter the log"));
    EnableClearButtonOnFirstText(LogFilter);
    auto *clear = new QPushButton(tr("C&lear log"), pane);
    clear->setObjectName(QStringLiteral("LogClear"));
    bar->addWidget(LogFilter, 1);
    bar->addWidget(clear);
    layout->addLayout(bar);

    LogFilterModel = new QSortFilterProxyModel(this);
    LogFilterModel->setSourceModel(&host_.logModel());
    LogFilterModel->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // Column -1 makes the filter search all columns, so a source name can be typed as well as a
    // piece of the message.
    LogFilterModel->setFilterKeyColumn(-1);
    HostLog = new QTreeView(pane);
    HostLog->setObjectName(QStringLiteral("HostLog"));
    HostLog->setModel(LogFilterModel);
    HostLog->setRootIsDecorated(false);
    // Lets the view take one row's height for all rows instead of measuring each, which counts in
    // a long log.
    HostLog->setUniformRowHeights(true);
    HostLog->setAlternatingRowColors(true);
    HostLog->setSelectionMode(QAbstractItemView::ExtendedSelection);
    HostLog->header()->setStretchLastSection(true);
    HostLog->header()->setSectionResizeMode(LogModel::TimeColumn, QHeaderView::ResizeToContents);
    HostLog->header()->setSectionResizeMode(LogModel::SourceColumn, QHeaderView::ResizeToContents);
    layout->addWidget(HostLog, 1);
    LogDock->setWidget(pane);
    addDockWidget(Qt::BottomDockWidgetArea, LogDock);
    resizeDocks({LogDock}, {140}, Qt::Vertical);

    // The typed text is matched literally, so characters such as * or [ have no special meaning.
    connect(LogFilter, &QLineEdit::textChanged, LogFilterModel,
            &QSortFilterProxyModel::setFilterFixedString);
    // Clears the host's log itself, including the lines that the filter hides at the moment.
    connect(clear, &QPushButton::clicked, this, [this] { host_.clearLog(); });
    // The newest line stays in sight unless the user scrolled up to read. A
    // burst of lines (a plug-in starting) scrolls once, not once a line; the
    // posted call comes before the repaint, which Qt posts at a lower
    // priority, so no frame shows the lines above.
    connect(LogFilterModel, &QAbstractItemModel::rowsInserted, HostLog, [this] {
        if (logScrollPending_)
            return;
        logScrollPending_ = true;
        QMetaObject::invokeMethod(
            HostLog,
            [this] {
                // Reset when the posted call runs, so rows that arrive later can post the next
                // one.
                logScrollPending_ = false;
                if (!HostLog->verticalScrollBar()->isSliderDown())
                    HostLog->scrollToBottom();
            },
            Qt::QueuedConnection);
    });
}

// Builds the menu bar. Actions that need an open script are gathered in editActions_, which
// updateEditActions switches on and off together; an action added here that works on the editor
// belongs in that list.
void BuilderWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open..."), QKeySequence::Open, this, &BuilderWindow::OpenActionTriggered);
    RecentMenu = file->addMenu(tr("Open &Recent"));
    RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
    connect(RecentMenu, &QMenu::aboutToShow, this, &BuilderWindow::fillRecentMenu);
    file->addSeparator();
    editActions_ << file->addAction(tr("&Save"), QKeySequence::Save, this,
                                    &BuilderWindow::SaveActionTriggered);
    editActions_ << file->addAction(tr("Save &As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this,
                                    &BuilderWindow::SaveAsActionTriggered);
    editActions_ << file->addAction(tr("&Close"), QKeySequence::Close, this,
                                    &BuilderWindow::CloseActionTriggered);
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);

    // The editor's own keys do the same while it has the focus; the menu
    // serves from anywhere in the window and shows the keys.
    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    // Wraps an editor slot so that the editor is looked up when the action is triggered. Binding
    // one here would not work, as no tab is open yet and the current one changes later.
    const auto onEditor = [this](void (QsciScintilla::*slot)()) {
        return [this, slot] {
            if (QsciScintilla *editor = currentEditor())
                (editor->*slot)();
        };
    };
    editActions_ << edit->addAction(tr("&Undo"), QKeySequence::Undo, this,
                                    onEditor(&QsciScintilla::undo));
    editActions_ << edit->addAction(tr("&Redo"), QKeySequence::Redo, this,
                                    onEditor(&QsciScintilla::redo));
    edit->addSeparator();
    editActions_ << edit->addAction(tr("Cu&t"), QKeySequence::Cut, this,
                                    onEditor(&QsciScintilla::cut));
    editActions_ << edit->addAction(tr("&Copy"), QKeySequence::Copy, this,
                                    onEditor(&QsciScintilla::copy));
    editActions_ << edit->addAction(tr("&Paste"), QKeySequence::Paste, this,
                                    onEditor(&QsciScintilla::paste));
    edit->addSeparator();
    editActions_ << edit->addAction(tr("&Find..."), QKeySequence::Find, this,
                                    [this] { findBar()->showFind(); });
    // Without a bar there is nothing to search for yet.
    editActions_ << edit->addAction(tr("Find &Next"), QKeySequence::FindNext, this, [this] {
        if (FindPanel)
            FindPanel->findNext();
    });
    editActions_ << edit->addAction(tr("Find Pre&vious"), QKeySequence::FindPrevious, this, [this] {
        if (FindPanel)
            FindPanel->findPrevious();
    });
    editActions_ << edit->addAction(tr("R&eplace..."), QKeySequence(Qt::CTRL | Qt::Key_H), this,
                                    [this] { findBar()->showReplace(); });
    editActions_ << edit->addAction(tr("&Go to Line..."), QKeySequence(Qt::CTRL | Qt::Key_G), this,
                                    &BuilderWindow::GoToLineActionTriggered);

    QMenu *view = menuBar()->addMenu(tr("&View"));
    view->addAction(tr("Next &Pane"), QKeySequence(Qt::Key_F6), this,
                    [this] { focusNextPane(true); });
    view->addAction(tr("P&revious Pane"), QKeySequence(Qt::SHIFT | Qt::Key_F6), this,
                    [this] { focusNextPane(false); });
    view->addSeparator();
    // The docks' own toggle actions keep their check marks in step when a dock is closed by its
    // title bar.
    view->addAction(LogDock->toggleViewAction());
    view->addAction(Problems->toggleViewAction());

    QMenu *tools = menuBar()->addMenu(tr("&Plug-ins"));
    // Built when shown: a plug-in tells its name only once it has started.
    connect(tools, &QMenu::aboutToShow, this, [this, tools] {
        // Removes the entries of the last showing; without it the list would grow each time the
        // menu opens.
        tools->clear();
        for (const auto &plugin : plugins_.plugins()) {
            Plugin *p = plugin.get();
            // A plug-in that gives no name yet is listed by its file name.
            const QString name = p->name().isEmpty() ? QFileInfo(p->path()).fileName() : p->name();
            tools->addAction(tr("Run %1").arg(name), this, [p] { p->execute(); });
        }
        if (tools->isEmpty())
            tools->addAction(tr("No plug-ins loaded"))->setEnabled(false);
    });
}

BuilderWindow::~BuilderWindow()
{
    // The workspace outlives the window; its editors must not call back here.
    host_.workspace().setControlFactory(nullptr);
    // The function given to the host in the constructor captures this window too.
    host_.setScriptArea(nullptr);
    // QObject's own destructor would cut these connections as well, but only after this class's
    // members are gone, and a signal sent in between would reach a half-destroyed window.
    disconnect(&host_.workspace(), nullptr, this, nullptr);
}

// Gives an editor its tab and keeps the star behind the title in step with the editor's modified
// state.
QWidget *BuilderWindow::makeEditorTab(const QString &path, QsciScintilla *editor)
{
    // Must come before addTab: adding the first tab makes it current at once, and
    // ScriptTabsCurrentChanged then reads the path from this property.
    editor->setProperty(kPathProperty, path);
    const int index = ScriptTabs->addTab(editor, QFileInfo(path).fileName());
    ScriptTabs->setTabToolTip(index, path);
    // Index and path are looked up at the time of the signal, because tabs can be moved and
    // scripts renamed. The index is -1 when the tab is already removed but the editor still waits
    // for its deletion.
    connect(editor, &QsciScintilla::modificationChanged, this, [this, editor](bool modified) {
        const int i = ScriptTabs->indexOf(editor);
        if (i >= 0)
            ScriptTabs->setTabText(
                i, QFileInfo(editor->property(kPathProperty).toString()).fileName() +
                       (modified ? QStringLiteral(" *") : QString()));
    });
    return editor;
}

// Gives an empty path for an index without a tab, such as the -1 that Qt reports once the last tab
// is gone.
QString BuilderWindow::pathOfTab(int index) const
{
    QWidget *w = ScriptTabs->widget(index);
    return w ? w->property(kPathProperty).toString() : QString();
}

// Compares the paths as plain strings, so the caller must pass the spelling that the workspace
// uses. Gives null when no tab matches.
QsciScintilla *BuilderWindow::editorOf(const QString &path) const
{
    for (int i = 0; i < ScriptTabs->count(); ++i)
        if (pathOfTab(i) == path)
            return qobject_cast<QsciScintilla *>(ScriptTabs->widget(i));
    return nullptr;
}

// Opens what it can and returns how many scripts opened; one failure doesn't stop the rest. Of
// three files with one missing, it returns 2 and shows one box with that one error. With quiet set
// the errors go to the log alone.
int BuilderWindow::openScripts(const QStringList &files, bool quiet)
{
    int opened = 0;
    QStringList failures;
    const QStringList recentBefore = recent_.files();
    for (const QString &file : files) {
        QString error;
        if (host_.workspace().openScript(file, &error)) {
            ++opened;
            // Takes the path from the workspace, not from the argument, so the list holds the
            // workspace's spelling. This relies on openScript leaving the opened script active.
            recent_.add(host_.workspace().activeScript());
        } else {
            host_.note(error);
            failures << error;
        }
    }
    // Reopening the script at the top of the list changes nothing to store.
    if (opened > 0 && recent_.files() != recentBefore)
        storeRecent();
    if (!failures.isEmpty() && !quiet && !quiet_)
        QMessageBox::warning(this, tr("Open script"), failures.join(QLatin1Char('\n')));
    return opened;
}

// Makes the find bar on first use and places it below the tabs. The bar gets a function instead of
// an editor, so it follows the user from tab to tab.
FindBar *BuilderWindow::findBar()
{
    if (!FindPanel) {
        FindPanel = new FindBar([this] { return currentEditor(); }, ScriptTabs->parentWidget());
        ScriptLayout->addWidget(FindPanel);
    }
    return FindPanel;
}

QsciScintilla *BuilderWindow::currentEditor() const
{
    return qobject_cast<QsciScintilla *>(ScriptTabs->currentWidget());
}

// Runs on each change of the current tab. When the last tab closes, it also hides the find bar,
// which would have no text left to search.
void BuilderWindow::updateEditActions()
{
    const bool any = currentEditor() != nullptr;
    for (QAction *action : std::as_const(editActions_))
        action->setEnabled(any);
    if (!any && FindPanel)
        FindPanel->hide();
}

// Updates the copy in stored_ together with the store, so the two agree. A failed write is logged
// and the list stays in use for this session.
void BuilderWindow::storeRecent()
{
    stored_.insert(QStringLiteral("recent/files"), recent_.files());
    QString error;
    if (!Store().setValue(QStringLiteral("recent/files"), recent_.files(), &error))
        host_.note(error);
}

// Rebuilt each time the menu is about to show, so changes to the list need no further upkeep here.
// Each entry keeps its own copy of the path, as the list may change once the entry is chosen.
void BuilderWindow::fillRecentMenu()
{
    RecentMenu->clear();
    for (const QString &path : recent_.files())
        RecentMenu->addAction(path, this, [this, path] { openRecent(path); });
    if (recent_.files().isEmpty()) {
        RecentMenu->addAction(tr("No recent files"))->setEnabled(false);
        return;
    }
    RecentMenu->addSeparator();
    RecentMenu->addAction(tr("&Clear List"), this, [this] {
        recent_.clear();
        storeRecent();
    });
}

// Checks the file first, so that a script that is gone leaves the stored list instead of merely
// failing to open.
void BuilderWindow::openRecent(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        // Gone for good from the list: it would fail again every time.
        recent_.remove(path);
        storeRecent();
        const QString text = tr("The script \"%1\" no longer exists.").arg(path);
        host_.note(text);
        if (!quiet_)
            QMessageBox::warning(this, tr("Open script"), text);
        return;
    }
    openScripts({path}, false);
}

void BuilderWindow::OpenActionTriggered()
{
    const QStringList files =
        QFileDialog::getOpenFileNames(this, tr("Open script"), host_.workspace().projectFolder(),
                                      tr("Scripts (*.wdl *.WDL *.c *.h);;All files (*)"));
    // A cancelled dialog gives an empty list, and openScripts then does nothing.
    openScripts(files, false);
}

// With no script open there is nothing to lose, and that counts as success. The empty second
// argument asks for a save under the present path.
bool BuilderWindow::SaveActionTriggered()
{
    const QString path = host_.workspace().activeScript();
    if (path.isEmpty())
        return true;
    return saveAsking(path, QString());
}

// Saves a script, under a new name if newFile isn't empty, and asks the user when the workspace
// needs a decision. Each consent is kept in choices and the save is tried again. A file that was
// changed on disk and also holds characters outside Windows-1252 can thus take three attempts: two
// that end in a question and a third that writes. Returns true only when the script was written.
bool BuilderWindow::saveAsking(const QString &path, const QString &newFile)
{
    Workspace &ws = host_.workspace();
    SaveChoices choices;
    for (;;) {
        QString error;
        SaveQuestion question = SaveQuestion::None;
        if (newFile.isEmpty() ? ws.saveScript(path, &error, choices, &question)
                              : ws.saveScriptAs(path, newFile, &error, choices, &question))
            return true;
        host_.note(error);
        // Unasked, nothing is written over and no character is changed.
        if (quiet_)
            return false;
        // A failure without a question can't be solved by an answer here, so it is shown and the
        // loop ends.
        if (question == SaveQuestion::None) {
            QMessageBox::warning(this, tr("Save script"), error);
            return false;
        }
        QMessageBox box(QMessageBox::Question, tr("Save script"), QString(), QMessageBox::NoButton,
                        this);
        box.setDetailedText(error);
        // reload stays null for the encoding question, which has no such button; the check after
        // the box relies on that.
        QPushButton *go = nullptr, *reload = nullptr;
        if (question == SaveQuestion::ChangedOnDisk) {
            box.setObjectName(QStringLiteral("ScriptChangedBeforeSaveQuestion"));
            box.setText(tr("%1 was changed by another program since its tab read or saved it.")
                            .arg(QFileInfo(path).fileName()));
            box.setInformativeText(tr("Write your text over the other program's, read the file "
                                      "again and lose your changes, or cancel?"));
            go = box.addButton(tr("&Save Over It"), QMessageBox::AcceptRole);
            reload = box.addButton(tr("&Read Again"), QMessageBox::DestructiveRole);
        } else {
            box.setObjectName(QStringLiteral("ScriptEncodingQuestion"));
            box.setText(tr("Windows-1252 cannot hold some characters of %1.")
                            .arg(QFileInfo(path).fileName()));
            box.setInformativeText(tr("Save it as UTF-8 with a byte-order mark (and keep it so), "
                                      "or cancel?"));
            go = box.addButton(tr("Save as &UTF-8"), QMessageBox::AcceptRole);
        }
        // Cancel is the default, so pressing Enter without reading changes nothing on disk.
        box.setDefaultButton(box.addButton(QMessageBox::Cancel));
        box.exec();
        // Reading again replaces the tab's text and saves nothing, so it goes on to the return of
        // false below, as Cancel does.
        if (reload && box.clickedButton() == reload)
            Watcher->takeDiskVersion(path);
        if (box.clickedButton() != go)
            return false;
        // Sets just the permission that was asked for; the other question can still come up in the
        // next round.
        if (question == SaveQuestion::ChangedOnDisk)
            choices.overwriteChangedFile = true;
        else
            choices.switchToUtf8 = true;
    }
}

bool BuilderWindow::SaveAsActionTriggered()
{
    const QString path = host_.workspace().activeScript();
    if (path.isEmpty())
        return true;
    const QString file = QFileDialog::getSaveFileName(
        this, tr("Save script as"), path, tr("Scripts (*.wdl *.WDL *.c *.h);;All files (*)"));
    // Cancelling the file dialog counts as success here, since nothing was tried and nothing
    // failed.
    return file.isEmpty() || saveActiveScriptAs(file);
}

// Saves the active script under the given name and puts it into the recent list. With no script
// open it fails with a message, unlike the menu action, which returns before asking for a name.
bool BuilderWindow::saveActiveScriptAs(const QString &file)
{
    const QString path = host_.workspace().activeScript();
    if (path.isEmpty()) {
        const QString error = tr("No script is open.");
        host_.note(error);
        if (!quiet_)
            QMessageBox::warning(this, tr("Save script"), error);
        return false;
    }
    if (!saveAsking(path, file))
        return false;
    // The active path is asked for again because the save may have changed it; the path read above
    // could be the old name.
    recent_.add(host_.workspace().activeScript());
    storeRecent();
    return true;
}

// Finds the tab by the old path and gives it the new one. If the property kept the old path,
// editorOf would no longer find the tab, and closing or selecting the script would miss it.
void BuilderWindow::scriptRenamed(const QString &from, const QString &to)
{
    QsciScintilla *editor = editorOf(from);
    if (!editor)
        return;
    editor->setProperty(kPathProperty, to);
    const int i = ScriptTabs->indexOf(editor);
    ScriptTabs->setTabText(i, QFileInfo(to).fileName() +
                                  (editor->isModified() ? QStringLiteral(" *") : QString()));
    ScriptTabs->setTabToolTip(i, to);
    updateTitle();
}

// Asks which of two texts should win when a file changed under unsaved edits. The watcher is told
// the outcome on every path through here, also when no question is shown.
void BuilderWindow::scriptChangedUnderEdits(const QString &path)
{
    // Unasked, the user's own text is what stays.
    if (quiet_) {
        Watcher->keepEditorVersion(path);
        return;
    }
    QMessageBox box(QMessageBox::Question, tr("Script changed on disk"),
                    tr("%1 was changed by another program, and its tab has changes that are "
                       "not saved.")
                        .arg(QFileInfo(path).fileName()),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("ScriptChangedQuestion"));
    box.setInformativeText(tr("Read the file again and lose your changes, or keep your text "
                              "(saving it then writes over the other program's)?"));
    box.setDetailedText(path);
    QPushButton *reload = box.addButton(tr("&Read Again"), QMessageBox::DestructiveRole);
    QPushButton *keep = box.addButton(tr("&Keep My Text"), QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    box.exec();
    // Anything but the Read Again button, Escape included, keeps the user's text.
    if (box.clickedButton() == reload)
        Watcher->takeDiskVersion(path);
    else
        Watcher->keepEditorVersion(path);
}

void BuilderWindow::GoToLineActionTriggered()
{
    QsciScintilla *editor = currentEditor();
    if (!editor)
        return;
    int line = 0, column = 0;
    editor->getCursorPosition(&line, &column);
    bool ok = false;
    const int chosen =
        QInputDialog::getInt(this, tr("Go to line"), tr("Line (1 to %1):").arg(editor->lines()),
                             line + 1, 1, std::max(1, editor->lines()), 1, &ok);
    if (ok)
        goToLine(chosen);
}

void BuilderWindow::goToLine(int line)
{
    QsciScintilla *editor = currentEditor();
    if (!editor)
        return;
    // Brings the line into the text and turns it into the editor's count. In a script of 120
    // lines, 500 becomes 119 and 0 becomes 0. The inner max keeps the upper bound from falling
    // below the lower one, which std::clamp requires.
    const int n = std::clamp(line, 1, std::max(1, editor->lines())) - 1;
    editor->setCursorPosition(n, 0);
    editor->ensureLineVisible(n);
    editor->setFocus();
}

// Opens the problem's script if need be and puts the cursor on the spot. A script that can't be
// opened leaves a note in the log and moves nothing.
void BuilderWindow::goToProblem(const QString &file, int line, int column)
{
    QString error;
    if (!host_.workspace().openScript(file, &error)) {
        host_.note(error);
        return;
    }
    // findOpenScript turns the problem's file name into the path that the workspace knows, since
    // editorOf compares exact strings.
    QsciScintilla *editor = editorOf(host_.workspace().findOpenScript(file));
    if (!editor)
        return;
    if (QWidget *tab = editor->parentWidget(); tab && ScriptTabs->indexOf(tab) >= 0)
        ScriptTabs->setCurrentWidget(tab);
    const int n = std::clamp(line, 1, std::max(1, editor->lines())) - 1;
    // Problem columns count from 1; both 0 and 1 land at the start of the line.
    editor->setCursorPosition(n, std::max(0, column - 1));
    editor->ensureLineVisible(n);
    editor->setFocus();
}

// Moves the focus round the panes in a fixed order: tree, current editor, log. An editor or log
// that isn't there or isn't visible is left out, so the round gets shorter.
void BuilderWindow::focusNextPane(bool forward)
{
    QList<QWidget *> panes{ToolsTree};
    if (QsciScintilla *editor = currentEditor())
        panes << editor;
    if (LogDock->isVisible())
        panes << HostLog;
    int current = -1;
    for (int i = 0; i < panes.size(); ++i)
        if (panes[i] == focusWidget() || panes[i]->isAncestorOf(focusWidget()))
            current = i;
    const int n = int(panes.size());
    // Going back adds n - 1 instead of subtracting 1, which keeps the remainder from going
    // negative: from pane 0 of 3 it gives 2. If the focus is in none of the panes, both directions
    // start at the tree.
    const int next = current < 0 ? 0 : (current + (forward ? 1 : n - 1)) % n;
    panes[next]->setFocus(Qt::ShortcutFocusReason);
}

// Applies the stored size, docks and splitter. On a first run the values are empty; Qt then
// refuses them, and the layout made in the constructor stays.
void BuilderWindow::restoreWindowState()
{
    const QVariantMap &store = stored_;
    // Older files may hold the place as a rectangle.
    const QVariant geometry = store.value(QStringLiteral("window/geometry"));
    if (geometry.typeId() == QMetaType::QRect)
        setGeometry(geometry.toRect());
    else
        restoreGeometry(geometry.toByteArray());
    // Qt finds the docks by their object names, so renaming one makes the stored state miss it.
    restoreState(store.value(QStringLiteral("window/state")).toByteArray());
    MainSplitter->restoreState(store.value(QStringLiteral("window/splitter")).toByteArray());
}

// Opens the scripts of the last session in their tab order and returns how many opened. Missing or
// unreadable ones are noted in the log without a box, and the recent list is left as it is.
int BuilderWindow::reopenLastScripts()
{
    const QVariantMap store = stored_;
    const QString project = store.value(QStringLiteral("session/project")).toString();
    // A project folder from the settings or the command line comes before the one stored with the
    // session.
    if (!project.isEmpty() && host_.settings().projectFolder.isEmpty())
        host_.workspace().setProjectFolder(project);
    int opened = 0;
    for (const QString &path : store.value(QStringLiteral("session/scripts")).toStringList()) {
        QString error;
        if (!QFileInfo(path).isFile())
            host_.note(tr("The script \"%1\" of the last session no longer exists.").arg(path));
        else if (host_.workspace().openScript(path, &error))
            ++opened;
        else
            host_.note(error);
    }
    // Done last, because opening the scripts changes which one is active.
    const QString active = store.value(QStringLiteral("session/active")).toString();
    if (!active.isEmpty())
        host_.workspace().activateScript(active);
    return opened;
}

// Gathers the window's layout, scripts, active script, project and recent list, and writes them in
// one call. It must run while the tabs are still there, since the list of scripts is read from
// them.
void BuilderWindow::saveSession()
{
    QVariantMap store;
    store.insert(QStringLiteral("window/geometry"), saveGeometry());
    store.insert(QStringLiteral("window/state"), saveState());
    store.insert(QStringLiteral("window/splitter"), MainSplitter->saveState());
    QStringList scripts;
    // The tabs give the order, as the user may have moved them.
    for (int i = 0; i < ScriptTabs->count(); ++i)
        scripts << pathOfTab(i);
    store.insert(QStringLiteral("session/scripts"), scripts);
    store.insert(QStringLiteral("session/active"), host_.workspace().activeScript());
    store.insert(QStringLiteral("session/project"), host_.settings().projectFolder.isEmpty()
                                                        ? QString()
                                                        : host_.workspace().projectFolder());
    store.insert(QStringLiteral("recent/files"), recent_.files());
    // Merged into the copy one by one, so values that this function doesn't write stay in it.
    for (auto it = store.cbegin(); it != store.cend(); ++it)
        stored_.insert(it.key(), it.value());
    QString error;
    if (!Store().setValues(store, &error))
        host_.note(error);
}

void BuilderWindow::CloseActionTriggered()
{
    const int index = ScriptTabs->currentIndex();
    if (index >= 0)
        ScriptTabsCloseRequested(index);
}

// Asks about unsaved edits and then has the workspace close the script; the tab itself goes when
// scriptClosed answers. Cancel or a failed save leaves the tab open. A quiet window closes without
// asking.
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
        // removeTab only takes the page out and doesn't delete it. The deletion is put off to the
        // event loop, because the editor may still be at work further up the call stack.
        ScriptTabs->removeTab(ScriptTabs->indexOf(editor));
        editor->deleteLater();
    }
    updateTitle();
}

// Follows a change of the current tab, by the user or by code. After the last tab closes the index
// is -1: the actions are disabled and no script is activated.
void BuilderWindow::ScriptTabsCurrentChanged(int index)
{
    updateEditActions();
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

// Passes a double click on to the plug-in that the item names. Rows without an item do nothing,
// and a name that no loaded plug-in answers to is noted in the log.
void BuilderWindow::ToolsTreeDoubleClicked(const QModelIndex &index)
{
    const ToolItem *item = host_.tools().item(index);
    if (item && !plugins_.doubleClick(item->plugin, item->id))
        host_.note(tr("No plug-in named \"%1\" is loaded.").arg(item->plugin));
}

// Key_Return is the main key and Key_Enter the one on the number pad. Returning true keeps the
// tree from handling the key as well; everything else goes on to the base class.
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
    // shutDown_ is tested first, so the plug-ins are not asked once they are being ended.
    BusyIndicator->setVisible(!shutDown_ && plugins_.anyBusy());
}

void BuilderWindow::updateTitle()
{
    const QString active = host_.workspace().activeScript();
    setWindowTitle(active.isEmpty()
                       ? QStringLiteral("GST-Builder")
                       : QStringLiteral("%1 - GST-Builder").arg(QFileInfo(active).fileName()));
}

// Returns true when the window may close. The plug-ins' edits come before the scripts' files: they
// have to be written into the scripts first, or the saved files would lack them.
bool BuilderWindow::settleBeforeQuit()
{
    // One question for everything that would be lost: the plug-ins name their
    // editors with edits not yet written into a script (see gst/plugin.h).
    host_.takeUnwritten();
    // The call above empties the list of leftovers, so the list taken after this broadcast holds
    // just the names reported in answer to it.
    plugins_.broadcast(QStringLiteral("host:quit:ask"), QString());
    const QStringList editors = host_.takeUnwritten();
    QStringList scripts;
    for (const QString &path : host_.workspace().openScripts()) {
        const auto control = host_.workspace().control(path);
        if (control && control->isModified())
            scripts << path;
    }
    if (editors.isEmpty() && scripts.isEmpty())
        return true;

    QStringList lines;
    for (const QString &editor : editors)
        lines << tr("%1 (not written into its script)").arg(editor);
    for (const QString &path : scripts)
        lines << tr("%1 (not saved)").arg(QFileInfo(path).fileName());
    QMessageBox box(QMessageBox::Question, tr("Quit"),
                    tr("Some of your work is not saved yet:") + QLatin1Char('\n') +
                        lines.join(QLatin1Char('\n')),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("QuitQuestion"));
    box.setInformativeText(editors.isEmpty()
                               ? tr("Save every script, discard the changes, or cancel?")
                               : tr("Write the editors' changes into their scripts and save "
                                    "every script, discard all of it, or cancel?"));
    QPushButton *save = box.addButton(tr("&Save All"), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(tr("&Discard All"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    // Enter saves everything and Escape cancels, so neither key discards work.
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == discard) {
        // The plug-ins are told of the choice before closeEvent goes on to end them.
        plugins_.broadcast(QStringLiteral("host:quit:discard"), QString());
        return true;
    }
    if (box.clickedButton() != save)
        return false;
    if (!editors.isEmpty()) {
        plugins_.broadcast(QStringLiteral("host:quit:write"), QString());
        // The same list now holds the editors whose writing failed. Any name in it keeps the
        // program open, before a single script is saved.
        const QStringList failed = host_.takeUnwritten();
        if (!failed.isEmpty()) {
            QMessageBox::warning(this, tr("Quit"),
                                 tr("Not written into a script, so gst-builder stays open:") +
                                     QLatin1Char('\n') + failed.join(QLatin1Char('\n')));
            return false;
        }
    }
    // Writing may have changed scripts that had no changes before.
    for (const QString &path : host_.workspace().openScripts()) {
        const auto control = host_.workspace().control(path);
        if (!control || !control->isModified())
            continue;
        QString error;
        // The first failed save stops the quit. Scripts saved before it stay saved, and the rest
        // keep their changes in their tabs.
        if (!host_.workspace().saveScript(path, &error)) {
            QMessageBox::warning(this, tr("Save script"), error);
            return false;
        }
    }
    return true;
}

// Carries out the close, whether it comes from the user or from --quit-after-load. An ignored
// event leaves window, plug-ins and scripts as they were, so nothing is torn down before the
// question is settled.
void BuilderWindow::closeEvent(QCloseEvent *event)
{
    if (!quiet_ && !settleBeforeQuit()) {
        event->ignore();
        return;
    }
    // Stored before the plug-ins end, while docks, tabs and workspace are still as the user left
    // them.
    saveSession();
    // The plug-ins close their windows and let go of the editor controls
    // while everything they may touch still exists.
    shutDown_ = true;
    BusyTimer->stop();
    plugins_.exitAll();
    event->accept();
    // Ends the event loop outright; it could otherwise go on while another window is still open.
    QCoreApplication::quit();
}

} // namespace velkora::host
