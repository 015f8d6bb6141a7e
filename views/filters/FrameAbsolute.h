#pragma once

// TfmeAbsolute: a from and a to date editing an absolute filter of day
// numbers. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "controls/Frames.h"
#include "foundation/objects/AdvObjects.h"

class QDate;
class QDateEdit;
class QLabel;
class TAbsoluteFilter;

// Day numbers (whole days since 1899-12-30) and the pickers' dates.
QDate DayToDate(int32_t day);
int32_t DateToDay(const QDate& date);

class TfmeAbsolute : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeAbsolute(QWidget* parent = nullptr);
  ~TfmeAbsolute() override;

  // The frame's own filter; the owner assigns from and to it.
  TAbsoluteFilter& Filter() const { return *filter_; }

  // Pickers from "Start" and "Finish", or those from the pickers' days.
  void LoadControls() override;
  void SaveControls() override;
  // To is not before From.
  virtual bool IsValid() const;
  // "<from> - <to>" in the short date format.
  virtual std::string GetDescription() const;

  int32_t FromDay() const;
  int32_t ToDay() const;
  void SetFromDay(int32_t day);
  void SetToDay(int32_t day);

  // After the user changed a picker.
  std::function<void(TfmeAbsolute* sender)> OnFromChange;
  std::function<void(TfmeAbsolute* sender)> OnToChange;

  QLabel* lblFrom;
  QDateEdit* dpFrom;
  QLabel* lblTo;
  QDateEdit* dpTo;

 private:
  TRef<TAbsoluteFilter> filter_;
  bool loading_ = false;
};
