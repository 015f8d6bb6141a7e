#pragma once

// TfmeTimes: time-of-day ranges on a list and a twin clock, editing a times
// filter. Ranges are added, edited and deleted through the "Times" dialog,
// or drawn on the clock (left button adds, right button removes; the arrow
// keys with Shift do the same from the keyboard), in quarter-hour steps.
// Main thread only.

#include <cstdint>
#include <string>

#include "controls/Frames.h"
#include "foundation/objects/AdvObjects.h"

class QAction;
class QMouseEvent;
class QToolBar;
class TQelItem;
class TQelView;
class TTimesFilter;
class TTwinClock;

class TfmeTimes : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeTimes(QWidget* parent = nullptr);
  ~TfmeTimes() override;

  // The frame's own filter; the owner assigns from and to it.
  TTimesFilter& Filter() const { return *filter_; }

  void LoadControls() override;
  // The clock and the list from the filter (not nested), then the host
  // page refreshed.
  void UpdateControls() override;
  void UpdateLayout() override;
  virtual bool IsValid() const;
  virtual std::string GetDescription() const;

  // Handlers, public so that a wizard holding the frame forwards to them.
  void btnAddClick();
  void btnEditClick();
  void btnDeleteClick();
  void btnClearClick();
  void hvTimesData(int32_t row, TQelItem& item);
  void hvTimesDblClick();
  // The filter's ranges become the clock's (drawn by the user).
  void tcTimesChange();
  void tcTimesMouseMove(QMouseEvent* event);

  TQelView* hvTimes;
  TTwinClock* tcTimes;
  QToolBar* tbTimes;
  QAction* btnAdd;
  QAction* btnEdit;
  QAction* btnDelete;
  QAction* btnClear;

 protected:
  void Initialise() override;
  void resizeEvent(QResizeEvent* event) override;
  // The clock's mouse moves reach tcTimesMouseMove.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Shows the "Times" dialog on `from` and `to` (milliseconds); true after
  // OK with the range read back.
  virtual bool ExecuteTimesDialog(int64_t& from, int64_t& to);

 private:
  // The focused row's range; false without a focused row.
  bool FocusedRange(int64_t& start, int64_t& finish) const;

  TRef<TTimesFilter> filter_;
  bool updating_ = false;
};
