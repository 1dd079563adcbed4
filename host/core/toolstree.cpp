/*
 * Holds the tools that plug-ins add in one flat list and shows it to views as a tree. Each item
 * stores the position of its parent in items_, -1 at the top level, and a QModelIndex carries the
 * item's own position as its internal id. Rows are not stored but worked out by childrenOf().
 * Items are only appended or cleared together, so positions stay valid until clear().
 * addFromCommand() parses a plug-in's text and adds the result through addItem().
 */
#include "toolstree.h"

namespace velkora::host
{

bool ToolsTreeModel::addFromCommand(const QString &command, QString *error)
{
    const QStringList fields = command.split(QLatin1Char(':'));
    // An empty parent path is one empty field, a parent "<plug-in>:<id>" two.
    const qsizetype first = (!fields.isEmpty() && fields[0].isEmpty()) ? 1 : 2;
    // After the parent come at least plug-in, id, caption and node type: five fields in all for a
    // top-level item, six under a parent.
    if (fields.size() < first + 4) {
        *error = QStringLiteral("tools: cannot read the item \"%1\"").arg(command);
        return false;
    }
    bool ok = false;
    const int nodeType = fields.last().trimmed().toInt(&ok);
    if (!ok) {
        *error = QStringLiteral("tools: the node type of \"%1\" is not a number").arg(command);
        return false;
    }
    ToolItem item;
    // ":P:7:Run: fast:1" splits into six fields with first = 1: plug-in "P", id "7", then 6 - 1 -
    // 3 = 2 fields joined again to the caption "Run: fast", and node type 1.
    item.plugin = fields[first];
    item.id = fields[first + 1];
    // A caption may hold ":" itself; everything between id and node type is it.
    item.caption = fields.mid(first + 2, fields.size() - first - 3).join(QLatin1Char(':'));
    item.nodeType = nodeType;
    // The parent must have been added before; find() gives -1 for an unknown one, and the item
    // then lands at the top level.
    if (first == 2)
        item.parent = find(fields[0], fields[1]);
    addItem(item);
    return true;
}

int ToolsTreeModel::addItem(const ToolItem &item)
{
    // A position out of range becomes -1. An accepted parent is older than the new item, so the
    // tree cannot contain a cycle.
    const int parent = (item.parent >= 0 && item.parent < items_.size()) ? item.parent : -1;
    // childrenOf() lists in order of position and the new item gets the highest, so it becomes its
    // parent's last row. Counted before the append, as beginInsertRows() needs the row in advance.
    const int row = int(childrenOf(parent).size());
    beginInsertRows(parent < 0 ? QModelIndex() : indexOf(parent), row, row);
    items_.push_back(item);
    items_.back().parent = parent;
    endInsertRows();
    return int(items_.size()) - 1;
}

void ToolsTreeModel::clear()
{
    beginResetModel();
    items_.clear();
    endResetModel();
}

int ToolsTreeModel::find(const QString &plugin, const QString &id) const
{
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i].plugin == plugin && items_[i].id == id)
            return i;
    return -1;
}

const ToolItem *ToolsTreeModel::item(const QModelIndex &index) const
{
    // The internal id of another model's index would mean something else here.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const auto i = qsizetype(index.internalId());
    return i < items_.size() ? &items_[i] : nullptr;
}

QList<int> ToolsTreeModel::childrenOf(int parent) const
{
    QList<int> children;
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i].parent == parent)
            children.push_back(i);
    return children;
}

QModelIndex ToolsTreeModel::indexOf(int item) const
{
    if (item < 0 || item >= items_.size())
        return {};
    // A row counts siblings only: with A and C at the top and B under A, added as A, B, C, item C
    // has position 2 but row 1.
    const int row = int(childrenOf(items_[item].parent).indexOf(item));
    return createIndex(row, 0, quintptr(item));
}

QModelIndex ToolsTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    const int parentItem = parent.isValid() ? int(parent.internalId()) : -1;
    const QList<int> children = childrenOf(parentItem);
    if (row >= children.size())
        return {};
    return createIndex(row, 0, quintptr(children[row]));
}

QModelIndex ToolsTreeModel::parent(const QModelIndex &child) const
{
    const ToolItem *it = item(child);
    // For a top-level item the parent is -1, and indexOf() turns that into the invalid index that
    // Qt takes for the root.
    return it ? indexOf(it->parent) : QModelIndex();
}

int ToolsTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(childrenOf(parent.isValid() ? int(parent.internalId()) : -1).size());
}

int ToolsTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant ToolsTreeModel::data(const QModelIndex &index, int role) const
{
    const ToolItem *it = item(index);
    if (!it)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return it->caption;
    case IdRole:
        return it->id;
    case PluginRole:
        return it->plugin;
    case NodeTypeRole:
        return it->nodeType;
    default:
        return {};
    }
}

} // namespace velkora::host
