/*
 * Draws and measures list items with ten pixels of indent per level, so level 3 starts 30 pixels
 * in; a missing or negative level counts as 0.
 */
#include "controls/indentDelegate.h"

#include <algorithm>

namespace velkora
{
namespace
{

int Indent(const QModelIndex &index)
{
    return IndentDelegate::LevelWidth * std::max(0, index.data(IndentDelegate::LevelRole).toInt());
}

} // namespace

void IndentDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    QStyleOptionViewItem moved(option);
    // Only the left edge moves, so sizeHint adds the same width.
    moved.rect.adjust(Indent(index), 0, 0, 0);
    QStyledItemDelegate::paint(painter, moved, index);
}

QSize IndentDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index) + QSize(Indent(index), 0);
}

} // namespace velkora
