#pragma once

// Helpers shared by the filter tests: pinned time, dates, round trips.

#include <cstdint>
#include <string>

#include "foundation/persistence/AdvPersistents.h"
#include "foundation/streams/AdvMemories.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/Clocks.h"
#include "foundation/support/Locales.h"
#include "foundation/support/TimeZones.h"

inline TDateTime Day(int year, int month, int day) { return DateEncode(year, month, day); }

inline TDateTime At(int year, int month, int day, int hour, int minute = 0, int second = 0) {
  TDateTime time = 0;
  TimeTryEncode(hour, minute, second, 0, time);
  return Day(year, month, day) + time;
}

// "Now" at a local date-time, in a zone without offset, with the default
// (English, M/d/yyyy) locale, for the life of the scope.
class TPinnedNow {
 public:
  explicit TPinnedNow(TDateTime local)
      : clock_(static_cast<int64_t>((local - kUnixEpochDay) * kMillisecondsPerDay + 0.5)),
        zone_(0, "UTC"),
        clock_scope_(clock_),
        zone_scope_(zone_),
        locale_scope_(TLocale{}) {}

 private:
  TFixedClock clock_;
  TFixedTimeZone zone_;
  TClockScope clock_scope_;
  TTimeZoneScope zone_scope_;
  TLocaleScope locale_scope_;
};

// The object saved with `writer_class` and read back into a new object of
// its class with the matching reader.
template <class T>
TRef<T> RoundTrip(T& object, TAdvClass writer_class, TAdvClass reader_class) {
  auto memory = MakeRef<TAdvStretchMemory>();
  object.SaveToStreamWith(memory.get(), writer_class);
  memory->SetPosition(0);
  auto loaded = MakeRef<T>();
  loaded->LoadFromStreamWith(memory.get(), reader_class);
  return loaded;
}
