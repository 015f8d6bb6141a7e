#pragma once

// TdlgTimes: the "Times" dialog that enters one range of the day, from and
// to, each chosen among the whole hours or typed. OK keeps the dialog open
// while a time is not valid or the range would end before it starts; an end
// at midnight means the end of the day. Main thread only.

#include <cstdint>

#include "controls/Dialogs.h"

class QCloseEvent;
class QLabel;
class TfmeTime;

class TdlgTimes : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgTimes(QWidget* parent = nullptr);

  // Milliseconds of a day of Scale; the times shown are fractions of a day.
  int64_t GetFrom() const;
  int64_t GetTo() const;
  void SetFrom(int64_t value);
  void SetTo(int64_t value);
  void UpdateControls() override;

  // Whether OK may close: both times valid and the range not reversed;
  // otherwise the message is shown and false answered.
  bool FormCloseQuery();

  // Milliseconds per day, set by the caller.
  int64_t Scale = 86400000;

  QLabel* lblFrom;
  TfmeTime* fmeFrom;
  QLabel* lblDash;
  QLabel* lblTo;
  TfmeTime* fmeTo;

 protected:
  void Initialise() override;
  void Finalise() override;
  void done(int result) override;
};

inline constexpr const char* kTimeRangeNotValid = "The time range specified is not valid.";
