#pragma once

// TLastDay: the day a syslog-style line's month and day texts were last
// read as. A log's lines share a few days, so a format that keeps the last
// one reads a date once per day rather than once per line. The owner
// forgets it whenever the reading of those texts may change (a new input,
// another date order).

#include <string>
#include <string_view>

#include "foundation/support/AdvDates.h"

class TLastDay {
 public:
  // The day kept for exactly these texts, if any.
  bool Find(std::string_view month, std::string_view day, TDateTime& value) const {
    if (!known_ || month != month_ || day != day_) return false;
    value = value_;
    return true;
  }
  void Keep(std::string_view month, std::string_view day, TDateTime value) {
    month_.assign(month);
    day_.assign(day);
    value_ = value;
    known_ = true;
  }
  void Forget() { known_ = false; }

 private:
  std::string month_;
  std::string day_;
  TDateTime value_ = 0;
  bool known_ = false;
};
