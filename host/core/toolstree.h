#pragma once
#include <QAbstractItemModel>
#include <QList>
#include <QString>

namespace velkora::host
{

// One node or item of the tools tree, as a plug-in registered it.
struct ToolItem {
    QString plugin; // the plug-in that registered it
    QString id;     // its identifier, unique within the plug-in
    QString caption;
    int nodeType = 0; // 1 a node, 2 an item
    int parent = -1;  // index into the model's items, -1 for a top-level entry
};

// The tools tree: every item a plug-in adds with "additem:".
class ToolsTreeModel : public QAbstractItemModel
{
    Q_OBJECT
  public:
    enum Roles { IdRole = Qt::UserRole + 1, PluginRole, NodeTypeRole };

    using QAbstractItemModel::QAbstractItemModel;

    // Parses "<parent path>:<plug-in>:<id>:<caption>:<node type>" (the text
    // after "additem:"), where the parent path is empty or "<plug-in>:<id>".
    // Returns false with a message for a command it cannot read; an unknown
    // parent puts the item at the top level.
    bool addFromCommand(const QString &command, QString *error);
    int addItem(const ToolItem &item);
    void clear();

    const QList<ToolItem> &items() const { return items_; }
    int find(const QString &plugin, const QString &id) const;
    const ToolItem *item(const QModelIndex &index) const;
    QModelIndex indexOf(int item) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

  private:
    QList<int> childrenOf(int parent) const;

    QList<ToolItem> items_;
};

} // namespace velkora::host
