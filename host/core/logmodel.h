#pragma once
#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QString>

namespace velkora::host
{

struct LogEntry {
    QDateTime time;
    QString source; // the plug-in's name, or "gst-builder" for the host's own notes
    QString message;
};

// The log as the window shows it: time, source and message in columns, the
// latest lines only.
class LogModel : public QAbstractTableModel
{
    Q_OBJECT
  public:
    enum Column { TimeColumn, SourceColumn, MessageColumn, ColumnCount };
    static constexpr qsizetype kMaxEntries = 5000;

    using QAbstractTableModel::QAbstractTableModel;

    void add(const LogEntry &entry);
    void clear();
    const QList<LogEntry> &entries() const { return entries_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    QList<LogEntry> entries_;
};

// A plug-in's "debug" text split into its sender and message: plug-ins send
// "<name>: <message>"; a text without that form is all message.
LogEntry DebugLineEntry(const QString &text);

} // namespace velkora::host
