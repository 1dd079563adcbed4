#include "logmodel.h"

#include <QHash>

namespace velkora::host
{

void LogModel::add(const LogEntry &entry)
{
    // In a full log of 5000 entries drop is 5000 - 5000 + 1 = 1, so row 0 goes and the append
    // brings the count back to 5000. The removal is closed with endRemoveRows() before the
    // insertion begins, since views follow the two as separate changes.
    if (entries_.size() >= kMaxEntries) {
        const int drop = int(entries_.size() - kMaxEntries + 1);
        beginRemoveRows({}, 0, drop - 1);
        entries_.remove(0, drop);
        endRemoveRows();
    }
    // Read after the trimming, so that it is the real place of the new entry: 4999 in a full log.
    const int row = int(entries_.size());
    beginInsertRows({}, row, row);
    entries_.push_back(entry);
    endInsertRows();
}

void LogModel::clear()
{
    beginResetModel();
    entries_.clear();
    endResetModel();
}

int LogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(entries_.size());
}

int LogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const LogEntry &e = entries_[index.row()];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case TimeColumn:
            return e.time.toString(QStringLiteral("HH:mm:ss"));
        case SourceColumn:
            return e.source;
        case MessageColumn:
            return e.message;
        }
    }
    return {};
}

QVariant LogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TimeColumn:
        return tr("Time");
    case SourceColumn:
        return tr("From");
    case MessageColumn:
        return tr("Message");
    }
    return {};
}

namespace
{

// "additem:<parent path>:<plug-in>:<id>:<caption>:<node type>", as the
// plug-ins announce each tool before adding it, in words and with the names
// users see in the tools tree (a parent by its caption, once announced); the
// text itself when it has another form.
QString ReadableMessage(const QString &message)
{
    if (!message.startsWith(QLatin1String("additem:")))
        return message;
    const QStringList f = message.mid(8).split(u':');
    // An empty parent path is one empty field, "<plug-in>:<id>" two.
    const int parentFields = f.size() == 5 ? 1 : 2;
    if (f.size() != 4 + parentFields)
        return message;
    static QHash<QString, QString> captions; // "<plug-in>:<id>" to caption
    const QString &plugin = f[parentFields];
    const QString &id = f[parentFields + 1];
    const QString &caption = f[parentFields + 2];
    captions.insert(plugin + u':' + id, caption);
    const QString what =
        f[parentFields + 3] == u"1" ? QStringLiteral("group") : QStringLiteral("tool");
    QString text = QStringLiteral("adds the %1 \"%2\"").arg(what, caption);
    if (parentFields == 2)
        text += QStringLiteral(" under \"%1\"").arg(captions.value(f[0] + u':' + f[1], f[1]));
    return text;
}

} // namespace

LogEntry DebugLineEntry(const QString &text)
{
    LogEntry entry;
    entry.time = QDateTime::currentDateTime();
    // "Sorter: done" becomes source "Sorter" and message "done". "cannot open: x" has a space
    // before the colon, so it stays whole and the source is empty.
    const qsizetype colon = text.indexOf(QLatin1String(": "));
    // A name is one word; "a: b: c" from a plug-in "a" keeps "b: c" whole.
    if (colon > 0 && !text.left(colon).contains(u' ')) {
        entry.source = text.left(colon);
        entry.message = ReadableMessage(text.mid(colon + 2));
    } else {
        entry.message = text;
    }
    return entry;
}

} // namespace velkora::host
