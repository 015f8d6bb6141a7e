#pragma once

// TfmeTime: one time of day chosen from the 24 whole hours or typed. The
// drop-down lists the hours in the locale's long time format, twelve rows at
// a time; the text starts as "12:00:00". Hosts read the time with GetTime
// after checking IsValid. Main thread only.

#include "controls/Frames.h"
#include "foundation/support/AdvDates.h"

class QComboBox;

class TfmeTime : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeTime(QWidget* parent = nullptr);

  // The time part of the text as a fraction of a day; raises EDateTime
  // "'<text>' is not a valid time" when the text is not a time.
  TDateTime GetTime() const;
  // Shows the time part of `value` in the locale's long time format.
  void SetTime(TDateTime value);
  // Whether the text reads as a time.
  bool IsValid() const;

  QComboBox* cboTime;

 protected:
  // Fills the hours (the locale in force when the frame is made).
  void Initialise() override;
};
