#pragma once

// The rows of the alias properties' relation drop-down: the row under the
// cursor highlighted, the others in the enabled text colour on alternating
// backgrounds, and the alias chosen in the combo in bold, so the choice
// stays visible while the list is open. The pictures come from the items.
// Main thread only.

#include <QStyledItemDelegate>

class QComboBox;

class TAliasRelationDelegate : public QStyledItemDelegate {
 public:
  explicit TAliasRelationDelegate(QComboBox* combo);

  // Public so the look of each row can be checked without painting.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  QComboBox* combo_;
};
