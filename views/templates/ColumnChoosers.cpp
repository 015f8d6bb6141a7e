/*
 * Fills a drop-down with column captions, disables those that may not be chosen and keeps the
 * chosen position. The owner sets captions, index and leading count first and then calls
 * LoadControls; SaveControls must run before ColumnIndex gives the user's choice.
 */
#include "views/templates/ColumnChoosers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QStandardItemModel>

#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "views/templates/ThresholdValues.h"

TfmeChooseColumns::TfmeChooseColumns(QWidget* parent)
    : TfmeTallador(parent), cboColumns(new QComboBox(this)) {
  setObjectName(QStringLiteral("fmeChooseColumns"));
  cboColumns->setObjectName(QStringLiteral("cboColumns"));
  cboColumns->setModel(new QStandardItemModel(cboColumns));
  cboColumns->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(cboColumns, 1);
  setFocusProxy(cboColumns);
  connect(cboColumns, &QComboBox::currentIndexChanged, this, [this] {
    // Refilling the drop-down changes its current index too; loading_ keeps those changes from
    // reaching OnChange.
    if (loading_) return;
    GuardQtCall("TfmeChooseColumns.cboColumnsChange", [this] {
      UpdateControls();
      if (OnChange) OnChange();
    });
  });
}

void TfmeChooseColumns::LoadControls() {
  loading_ = true;
  // Read before the model is cleared, since clearing loses the position.
  const int32_t previous = CurrentEntry();
  auto* model = static_cast<QStandardItemModel*>(cboColumns->model());
  model->clear();
  std::vector<bool> enabled;
  for (std::size_t i = 0; i < captions_.size(); ++i) {
    auto* item = new QStandardItem(ToQString(captions_[i]));
    // With leading_disabled_ at 2, entries 0 and 1 are disabled whatever their captions, and entry
    // 2 depends on its caption alone.
    const bool choosable =
        static_cast<int32_t>(i) >= leading_disabled_ && ChoosableColumnCaption(captions_[i]);
    if (!choosable) item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    model->appendRow(item);
    enabled.push_back(choosable);
  }
  cboColumns->setMaxVisibleItems(std::max<int>(1, static_cast<int>(captions_.size())));
  cboColumns->setCurrentIndex(ChosenColumnEntry(enabled, index_, previous));
  loading_ = false;
}

void TfmeChooseColumns::SaveControls() { index_ = CurrentEntry(); }

void TfmeChooseColumns::UpdateControls() { cboColumns->setEnabled(isEnabled()); }

int32_t TfmeChooseColumns::CurrentEntry() const { return cboColumns->currentIndex(); }

bool TfmeChooseColumns::EntryEnabled(int32_t entry) const {
  const auto* model = static_cast<const QStandardItemModel*>(cboColumns->model());
  const QStandardItem* item = model->item(entry);
  // A position outside the model, such as -1, gives no item and so answers false.
  return item && item->isEnabled();
}
