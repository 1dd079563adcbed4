#pragma once
#include <QStyledItemDelegate>

namespace velkora
{

// A list's item drawn moved right by its indent level, the item's data
// under LevelRole.
class IndentDelegate : public QStyledItemDelegate
{
  public:
    static constexpr int LevelRole = Qt::UserRole + 1;
    static constexpr int LevelWidth = 10;
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace velkora
