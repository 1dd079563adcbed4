#pragma once
#include "recentfiles.h"

#include <QMainWindow>
#include <QPointer>

class QDockWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QSortFilterProxyModel;
class QSplitter;
class QTabWidget;
class QTimer;
class QTreeView;
class QVBoxLayout;
class QsciScintilla;

namespace velkora::host
{

class FindBar;
class Host;
class PluginManager;
class ProblemsPane;
class ScriptEditNotifier;
class ScriptWatcher;

// The main window: the tools tree of the plug-ins, one tab per open script,
// the host's log and a busy indicator.
class BuilderWindow : public QMainWindow
{
    Q_OBJECT
  public:
    BuilderWindow(Host &host, PluginManager &plugins, QWidget *parent = nullptr);
    ~BuilderWindow() override;

    QTreeView *toolsTree() const { return ToolsTree; }
    QTabWidget *scriptTabs() const { return ScriptTabs; }
    QProgressBar *busyIndicator() const { return BusyIndicator; }
    QTreeView *logView() const { return HostLog; }
    QLineEdit *logFilter() const { return LogFilter; }
    // Made at its first use: most sessions never search.
    FindBar *findBar();
    QSplitter *splitter() const { return MainSplitter; }
    // The editor of an open script, or null.
    QsciScintilla *editorOf(const QString &path) const;
    QsciScintilla *currentEditor() const;
    const RecentFiles &recentFiles() const { return recent_; }
    ScriptWatcher *scriptWatcher() const { return Watcher; }
    ProblemsPane *problemsPane() const { return Problems; }
    // Opens the script (or brings its tab to the front) at a one-based line
    // and column.
    void goToProblem(const QString &file, int line, int column);
    ScriptEditNotifier *editNotifier() const { return EditNotifier; }

    // Opens scripts and tells the user about those that fail (in the log when
    // `quiet`, else also in a message box). Returns how many opened.
    int openScripts(const QStringList &files, bool quiet);
    // While the window lives, questions and message boxes are shown unless
    // quiet is set (smoke runs).
    void setQuiet(bool quiet) { quiet_ = quiet; }

    // Size, place, splitter and docks as the last session left them.
    void restoreWindowState();
    // Opens the scripts that were open when the window last closed, the
    // active one in front; returns how many opened.
    int reopenLastScripts();
    // What closing stores for the next start.
    void saveSession();

    void OpenActionTriggered();
    bool SaveActionTriggered();
    bool SaveAsActionTriggered();
    // Saves the active script under another name; false with a message shown
    // (or only logged when quiet) when it cannot be written.
    bool saveActiveScriptAs(const QString &file);
    void CloseActionTriggered();
    void openRecent(const QString &path);
    void GoToLineActionTriggered();
    // One-based, as the line numbers in the margin.
    void goToLine(int line);
    // Moves the keyboard focus to the next (or previous) of the tools tree,
    // the current script and the log.
    void focusNextPane(bool forward = true);
    void ToolsTreeDoubleClicked(const QModelIndex &index);
    void BusyTimerTimeout();

  protected:
    void closeEvent(QCloseEvent *event) override;
    // Asks once about editors' unwritten edits and unsaved scripts; true when
    // quitting may go on (saved, written, discarded or nothing to lose).
    bool settleBeforeQuit();
    // Return or Enter on a tool item opens it as a double-click does.
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *makeEditorTab(const QString &path, QsciScintilla *editor);
    void ScriptTabsCurrentChanged(int index);
    void ScriptTabsCloseRequested(int index);
    void activeScriptChanged(const QString &path);
    void scriptClosed(const QString &path);
    void scriptRenamed(const QString &from, const QString &to);
    // A script with unsaved changes was changed by another program.
    void scriptChangedUnderEdits(const QString &path);
    // Saves the script (to newFile when given), asking first when another
    // program changed the file or Windows-1252 cannot hold the text; false
    // when it was not saved (the user told why, or only the log when quiet).
    bool saveAsking(const QString &path, const QString &newFile);
    void buildMenus();
    void buildLog();
    void fillRecentMenu();
    void storeRecent();
    void updateEditActions();
    QString pathOfTab(int index) const;
    void updateTitle();

    Host &host_;
    PluginManager &plugins_;
    QSplitter *MainSplitter = nullptr;
    QTreeView *ToolsTree = nullptr;
    QTabWidget *ScriptTabs = nullptr;
    FindBar *FindPanel = nullptr;
    QVBoxLayout *ScriptLayout = nullptr;
    QDockWidget *LogDock = nullptr;
    QTreeView *HostLog = nullptr;
    QLineEdit *LogFilter = nullptr;
    QSortFilterProxyModel *LogFilterModel = nullptr;
    QMenu *RecentMenu = nullptr;
    ScriptWatcher *Watcher = nullptr;
    ProblemsPane *Problems = nullptr;
    ScriptEditNotifier *EditNotifier = nullptr;
    QList<QAction *> editActions_;
    RecentFiles recent_;
    // The settings file as it was when the window was built: start-up reads
    // it once for the recent files, the window's place and the last session.
    QVariantMap stored_;
    bool logScrollPending_ = false;
    QProgressBar *BusyIndicator = nullptr;
    QTimer *BusyTimer = nullptr;
    bool quiet_ = false;
    bool shutDown_ = false;
};

} // namespace velkora::host
