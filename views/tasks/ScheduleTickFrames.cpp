/*
 * Shows an array of flags as a one-column list of checkable rows, with a seven-row and a
 * twelve-row form built on one base. Flags set by code reach the rows through Refresh, while a
 * user's tick travels back through RowChanged, which stores it and raises OnClick. A guard flag
 * keeps the first path from setting off the second.
 */
#include "views/tasks/ScheduleTickFrames.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/support/AdvDates.h"
#include "foundation/widgets/QtStrings.h"

// The names are borrowed, not copied, so their array must outlive the frame. The count may be at
// most 12, the size of the flag array.
TfmeScheduleTicks::TfmeScheduleTicks(QWidget* parent, const char* column, const std::string_view* names,
                                     int count)
    : QFrame(parent), vewTicks(new QTreeWidget(this)), names_(names), count_(count) {
  vewTicks->setColumnCount(1);
  vewTicks->setHeaderLabels({QString::fromLatin1(column)});
  vewTicks->setRootIsDecorated(false);
  vewTicks->setAlternatingRowColors(true);
  vewTicks->header()->setStretchLastSection(true);
  vewTicks->header()->setAccessibleName(QString::fromLatin1(column));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(vewTicks);
  connect(vewTicks, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* item, int) { RowChanged(vewTicks->indexOfTopLevelItem(item)); });
  Refresh();
}

void TfmeScheduleTicks::Refresh() {
  // Building rows and setting check states emit itemChanged. While this is true RowChanged ignores
  // them, so a refresh does not count as a click.
  refreshing_ = true;
  // The names do not change after construction, so the rows are built once and later refreshes
  // only set the ticks.
  if (vewTicks->topLevelItemCount() != count_) {
    vewTicks->clear();
    for (int i = 0; i < count_; ++i) {
      auto* item = new QTreeWidgetItem(vewTicks, {ToQString(names_[i])});
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    }
  }
  for (int i = 0; i < count_; ++i) {
    vewTicks->topLevelItem(i)->setCheckState(0, flags_[static_cast<std::size_t>(i)] ? Qt::Checked
                                                                                     : Qt::Unchecked);
  }
  vewTicks->setColumnWidth(0, vewTicks->viewport()->width());
  refreshing_ = false;
  vewTicks->viewport()->update();
}

bool TfmeScheduleTicks::Flag(int index) const {
  return index >= 0 && index < count_ && flags_[static_cast<std::size_t>(index)];
}

// Changes the stored flag only; the row keeps its old tick until Refresh runs. An index out of
// range is ignored.
void TfmeScheduleTicks::SetFlag(int index, bool value) {
  if (index >= 0 && index < count_) flags_[static_cast<std::size_t>(index)] = value;
}

void TfmeScheduleTicks::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  vewTicks->setColumnWidth(0, vewTicks->viewport()->width());
}

void TfmeScheduleTicks::RowChanged(int row) {
  if (refreshing_ || row < 0 || row >= count_) return;
  const bool ticked = vewTicks->topLevelItem(row)->checkState(0) == Qt::Checked;
  // itemChanged also reports changes other than the tick, so only a state that differs from the
  // stored flag goes on to OnClick.
  if (ticked == flags_[static_cast<std::size_t>(row)]) return;
  flags_[static_cast<std::size_t>(row)] = ticked;
  if (OnClick) OnClick();
}

TfmeDays::TfmeDays(QWidget* parent) : TfmeScheduleTicks(parent, "Days", kDayNames.data(), 7) {
  vewTicks->setObjectName(QStringLiteral("vewDays"));
  vewTicks->setAccessibleName(QStringLiteral("Days of the week"));
}

std::array<bool, 7> TfmeDays::Days() const {
  std::array<bool, 7> days{};
  for (int i = 0; i < 7; ++i) days[static_cast<std::size_t>(i)] = Flag(i);
  return days;
}

// All flags are stored before the single refresh. With only index 1 true, the second row alone is
// ticked, OnClick is not raised, and Days returns the same array.
void TfmeDays::SetDays(const std::array<bool, 7>& days) {
  for (int i = 0; i < 7; ++i) SetFlag(i, days[static_cast<std::size_t>(i)]);
  Refresh();
}

TfmeMonths::TfmeMonths(QWidget* parent) : TfmeScheduleTicks(parent, "Months", kMonthNames.data(), 12) {
  vewTicks->setObjectName(QStringLiteral("vewMonths"));
  vewTicks->setAccessibleName(QStringLiteral("Months"));
}

std::array<bool, 12> TfmeMonths::Months() const {
  std::array<bool, 12> months{};
  for (int i = 0; i < 12; ++i) months[static_cast<std::size_t>(i)] = Flag(i);
  return months;
}

void TfmeMonths::SetMonths(const std::array<bool, 12>& months) {
  for (int i = 0; i < 12; ++i) SetFlag(i, months[static_cast<std::size_t>(i)]);
  Refresh();
}
