#pragma once

// TfmePeriods: the days some storages cover, bundled by day, week, month,
// quarter or year, with their sizes; issue groups in red. Shown read-only,
// and the base of the frame that chooses days (FrameSelectPeriods.h). The
// rows come from TPeriodRows (PeriodRows.h). Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include <QPixmap>

#include "controls/Frames.h"
#include "foundation/objects/AdvObjects.h"
#include "views/filters/PeriodRows.h"

class TAdvSet;
class TMetrics;
class TPeriodGroup;
class TQelColumn;
class TQelImageList;
class TQelItem;
class TQelView;
class TStorage;

// The picture of a view (0 days ... 4 years): a calendar sheet with the
// view's letter.
QPixmap PeriodViewPicture(int32_t view);

class TfmePeriods : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmePeriods(QWidget* parent = nullptr);
  ~TfmePeriods() override;

  // The storages whose days are shown; each is held until cleared.
  void AddStorage(TStorage* storage);
  void ClearStorages();
  int32_t StorageCount() const { return static_cast<int32_t>(storages_.size()); }
  TStorage* GetStorage(int32_t index) const { return storages_.at(index).get(); }

  // 0 days, 1 weeks, 2 months, 3 quarters, 4 years.
  int32_t GetView() const { return rows_.View(); }
  void SetView(int32_t view);
  // Borrowed; the size column's unit (megabytes without).
  void SetMetrics(const TMetrics* metrics) { metrics_ = metrics; }

  const TPeriodRows& Rows() const { return rows_; }

  // Groups rebuilt for the view, headers and footers set, sorted, shown.
  void UpdateControls() override;
  void UpdateLayout() override;
  // Merges the periods of every storage of the frame.
  virtual void LoadPeriods();
  // Emptied, then the day range of every selected row added.
  virtual void SelectedInto(TAdvSet& days);
  // The focused row's group; none without one.
  virtual TPeriodGroup* GetFocusedGroup();

  TQelView* vewPeriods;

 protected:
  void Initialise() override;
  void Finalise() override;
  void resizeEvent(QResizeEvent* event) override;

  virtual void vewPeriodsData(int32_t row, TQelItem& item);
  void vewPeriodsColumnClick(TQelColumn* column);

  TPeriodRows rows_;

 private:
  std::vector<TRef<TStorage>> storages_;
  const TMetrics* metrics_ = nullptr;
  std::unique_ptr<TQelImageList> images_;
};
