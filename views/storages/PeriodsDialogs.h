#pragma once

// TdlgPeriods, "Delete imported data": the choice of the days to delete
// from storages. OK needs at least one chosen day. The dock deletes the
// chosen days afterwards. Main thread only.

#include "controls/Dialogs.h"

class QLabel;
class TAdvSet;
class TMetrics;
class TStorage;
class TfmeSelectPeriods;

class TdlgPeriods : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgPeriods(QWidget* parent = nullptr);

  // The storages whose days are offered (held by the frame) and the size
  // unit; set before Execute.
  void AddStorage(TStorage* storage);
  void SetMetrics(const TMetrics* metrics);
  // The chosen days, after OK.
  void SelectedDays(TAdvSet& days) const;

  void LoadControls() override;
  void UpdateControls() override;
  // Closing with OK needs a chosen day; false keeps the dialog open.
  bool FormCloseQuery(int result);
  void done(int result) override;

  QLabel* lblPeriods;
  TfmeSelectPeriods* fmePeriods;

 protected:
  void Initialise() override;
  void Finalise() override;
};
