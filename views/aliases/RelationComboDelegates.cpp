/*
 * Styles each row of a combo's drop-down from the combo's own palette and current index, read
 * afresh on every call.
 */
#include "views/aliases/RelationComboDelegates.h"

#include <QComboBox>

TAliasRelationDelegate::TAliasRelationDelegate(QComboBox* combo)
    : QStyledItemDelegate(combo), combo_(combo) {}

void TAliasRelationDelegate::initStyleOption(QStyleOptionViewItem* option,
                                             const QModelIndex& index) const {
  // The base call fills the option from the index, so it has to come before the changes below or
  // it would overwrite them.
  QStyledItemDelegate::initStyleOption(option, index);
  const QPalette& colours = combo_->palette();
  // A selected row keeps the base colours; of the others, row 0 gets Base and row 1 AlternateBase.
  if (!(option->state & QStyle::State_Selected)) {
    option->backgroundBrush = colours.color(
        QPalette::Active, index.row() % 2 != 0 ? QPalette::AlternateBase : QPalette::Base);
    // The list is only open on an enabled combo; never draw it greyed.
    const QColor text = colours.color(QPalette::Active, QPalette::Text);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      option->palette.setColor(group, QPalette::Text, text);
    }
  }
  option->font.setBold(index.row() == combo_->currentIndex());
}
