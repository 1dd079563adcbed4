#pragma once
#include "logmodel.h"
#include "toolstree.h"
#include "workspace.h"

#include <gst/plugin.h>

#include <QObject>
#include <QRect>
#include <QStringList>

#include <functional>
#include <utility>

namespace velkora::host
{

// Defaults of the host settings that the plug-in reads with "builder".
inline constexpr const char *kDefaultEngineVersion = "A6 Pro";
inline constexpr const char *kDefaultLanguage = "english";

struct HostSettings {
    QString engineVersion = QString::fromLatin1(kDefaultEngineVersion);
    QString language = QString::fromLatin1(kDefaultLanguage);
    QString projectFolder; // empty: the folder of the first script opened
};

// The settings stored in the user's configuration (gst-builder.conf in the
// configuration folder of "GST-Builder"), defaults where a value is missing.
HostSettings LoadHostSettings();

// Answers the plug-ins' host commands. The callback a plug-in gets carries no
// pointer of its own, so it reaches the one current host (makeCurrent()).
class Host : public QObject
{
    Q_OBJECT
  public:
    explicit Host(const HostSettings &settings = HostSettings(), QObject *parent = nullptr);
    ~Host() override;

    Workspace &workspace() { return workspace_; }
    ToolsTreeModel &tools() { return tools_; }
    const HostSettings &settings() const { return settings_; }

    void makeCurrent();
    static Host *current();
    // The function to hand to GSTUserPluginInit.
    static GstHostCallback callback();

    // Answers one command: the reply (and for "get:codesense:" the extra
    // variant) receives the answer. A null command stands for an empty one.
    void handle(GstVariant *reply, const QString &category, const QString &command,
                GstVariant *extra);

    // The "debug" lines and the host's own notes, oldest first.
    const QStringList &log() const { return log_; }
    void note(const QString &line);
    // What of the log is written to stderr too: everything, all but the
    // plug-ins' announcements of their tool items, or nothing (the commands
    // without a window tell what matters themselves).
    enum class LogEcho { Everything, Problems, Nothing };
    void setLogEcho(LogEcho echo) { echo_ = echo; }
    // A plug-in's "debug" text.
    void noteDebug(const QString &text);
    // The same lines with their time and sender, as the window shows them.
    LogModel &logModel() { return logModel_; }
    void clearLog();

    // What plug-ins named with "unwritten" (edits of theirs not yet in a
    // script) since the last call, oldest first; the list is emptied.
    QStringList takeUnwritten() { return std::exchange(unwritten_, {}); }
    // Where the scripts are shown on the screen, for "builder" "get:scriptarea"
    // (plug-ins place their windows beside it); none without a window.
    void setScriptArea(std::function<QRect()> area) { scriptArea_ = std::move(area); }

  signals:
    void logged(const QString &line);

  private:
    void record(const QString &line, const LogEntry &entry);
    void handleScript(GstVariant *reply, const QString &command, GstVariant *extra);
    void handleElement(GstVariant *reply, const QString &command);
    QString evaluate(const QString &expression) const;

    HostSettings settings_;
    Workspace workspace_;
    ToolsTreeModel tools_;
    QStringList log_;
    LogEcho echo_ = LogEcho::Problems;
    LogModel logModel_;
    QStringList unwritten_;
    std::function<QRect()> scriptArea_;
};

// The element lines of a reply: Name:SecondField:Definition:Line:FileName,
// Name, SecondField, Definition and FileName escaped, each line ended by CR LF.
QString FormatElements(const QList<Element> &elements);

} // namespace velkora::host
