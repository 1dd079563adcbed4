#pragma once
#include <QMainWindow>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;
class QTimer;
class QTreeView;
class QsciScintilla;

namespace velkora::host
{

class Host;
class PluginManager;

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
    // The editor of an open script, or null.
    QsciScintilla *editorOf(const QString &path) const;

    // Opens scripts and tells the user about those that fail (in the log when
    // `quiet`, else also in a message box). Returns how many opened.
    int openScripts(const QStringList &files, bool quiet);
    // While the window lives, questions and message boxes are shown unless
    // quiet is set (smoke runs).
    void setQuiet(bool quiet) { quiet_ = quiet; }

    void OpenActionTriggered();
    bool SaveActionTriggered();
    void CloseActionTriggered();
    void ToolsTreeDoubleClicked(const QModelIndex &index);
    void BusyTimerTimeout();

  protected:
    void closeEvent(QCloseEvent *event) override;
    // Return or Enter on a tool item opens it as a double-click does.
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *makeEditorTab(const QString &path, QsciScintilla *editor);
    void ScriptTabsCurrentChanged(int index);
    void ScriptTabsCloseRequested(int index);
    void activeScriptChanged(const QString &path);
    void scriptClosed(const QString &path);
    void appendLog(const QString &line);
    QString pathOfTab(int index) const;
    void updateTitle();

    Host &host_;
    PluginManager &plugins_;
    QTreeView *ToolsTree = nullptr;
    QTabWidget *ScriptTabs = nullptr;
    QPlainTextEdit *HostLog = nullptr;
    QProgressBar *BusyIndicator = nullptr;
    QTimer *BusyTimer = nullptr;
    bool quiet_ = false;
    bool shutDown_ = false;
};

} // namespace velkora::host
