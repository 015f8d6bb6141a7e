#pragma once

// TfmeCheckboxDays: seven day boxes editing a days-of-week filter, with
// "Weekdays" and "Weekend" ticking Monday to Friday or Saturday and Sunday
// at once; each group box shows whether all of its days are ticked. Main
// thread only.

#include <string>

#include "controls/Frames.h"
#include "foundation/objects/AdvObjects.h"

class TDaysOfWeekFilter;
class TQelCheckBox;

class TfmeCheckboxDays : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeCheckboxDays(QWidget* parent = nullptr);
  ~TfmeCheckboxDays() override;

  // The frame's own filter; the owner assigns from and to it.
  TDaysOfWeekFilter& Filter() const { return *filter_; }

  // Boxes from the filter, or the filter from the boxes; the group boxes
  // follow either way.
  void LoadControls() override;
  void SaveControls() override;
  virtual bool IsValid() const;
  virtual std::string GetDescription() const;

  // Sunday first, as the filter counts.
  TQelCheckBox* DayBox(int day_of_week) const;

  TQelCheckBox* cbxMon;
  TQelCheckBox* cbxTue;
  TQelCheckBox* cbxWed;
  TQelCheckBox* cbxThu;
  TQelCheckBox* cbxFri;
  TQelCheckBox* cbxSat;
  TQelCheckBox* cbxSun;
  TQelCheckBox* cbxWeekdays;
  TQelCheckBox* cbxWeekend;

 protected:
  void CheckChanged();
  void cbxWeekdaysClick();
  void cbxWeekendClick();

 private:
  // The group boxes from the day boxes.
  void UpdateGroups();

  TRef<TDaysOfWeekFilter> filter_;
  bool setting_boxes_ = false;
};
