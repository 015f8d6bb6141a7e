/*
 * Answers which UTC offset applies, from the system's rules or from a fixed offset, through one
 * process-wide zone pointer. A null pointer selects the system zone. The pointer does not own its
 * zone, so a zone that is set must live until it is replaced.
 */
#include "foundation/support/TimeZones.h"

#include <atomic>

#include "platform/TimeZones.h"

namespace {

std::atomic<const TTimeZone*> g_zone{nullptr};

const TTimeZone& SystemTimeZone() {
  static const TSystemTimeZone zone;
  return zone;
}

}  // namespace

bool TSystemTimeZone::OffsetAt(int64_t unix_seconds, int32_t& offset) const {
  bool daylight = false;
  return platform::LocalOffsetAt(unix_seconds, offset, daylight);
}

bool TSystemTimeZone::Information(int64_t unix_seconds, TTimeZoneInformation& information) const {
  platform::LocalZoneRules rules;
  if (!platform::LocalZoneRulesAt(unix_seconds, rules)) return false;
  // The bias has the opposite sign of the offset and is in minutes: an offset of 3600 seconds
  // gives -60.
  information.bias = -rules.standard_offset / 60;
  information.standard_name = rules.standard_name;
  information.daylight_bias =
      rules.has_daylight ? -(rules.daylight_offset - rules.standard_offset) / 60 : 0;
  information.daylight_name = rules.daylight_name;
  return true;
}

bool TFixedTimeZone::OffsetAt(int64_t, int32_t& offset) const {
  offset = offset_;
  return true;
}

bool TFixedTimeZone::Information(int64_t, TTimeZoneInformation& information) const {
  information.bias = -offset_ / 60;
  information.standard_name = name_;
  information.daylight_bias = 0;
  information.daylight_name = name_;
  return true;
}

const TTimeZone& TimeZone() {
  const TTimeZone* zone = g_zone.load(std::memory_order_acquire);
  return zone ? *zone : SystemTimeZone();
}

// The release store pairs with the acquire load in TimeZone, so a thread that gets the pointer
// also sees the zone's contents.
void SetTimeZone(const TTimeZone* zone) { g_zone.store(zone, std::memory_order_release); }

// Saves the raw pointer, so a null one is restored as null. Nested scopes must end in reverse
// order.
TTimeZoneScope::TTimeZoneScope(const TTimeZone& zone)
    : saved_(g_zone.load(std::memory_order_acquire)) {
  SetTimeZone(&zone);
}

TTimeZoneScope::~TTimeZoneScope() { SetTimeZone(saved_); }

bool TimeZoneOffsetAtLocal(const TTimeZone& zone, int64_t local_seconds, int32_t& offset) {
  // Zones change their offset at most once within a day on either side, so the
  // offsets a day before and a day after are the only candidates.
  constexpr int64_t kDay = 86400;
  int32_t before = 0;
  int32_t after = 0;
  if (!zone.OffsetAt(local_seconds - kDay, before) || !zone.OffsetAt(local_seconds + kDay, after)) {
    return false;
  }
  int32_t check = 0;
  if (!zone.OffsetAt(local_seconds - before, check)) return false;
  // A candidate fits when the zone has that same offset at the instant it yields. A local time
  // that occurs twice gets the offset from before the change, since that one is tested first.
  if (check == before || before == after) {
    offset = before;
    return true;
  }
  if (!zone.OffsetAt(local_seconds - after, check)) return false;
  // In a skipped hour neither fits. Going from 3600 to 7200, a time half an hour into the gap
  // finds 7200 when tried with 3600 and the reverse, so the earlier offset is used.
  offset = check == after ? after : before;
  return true;
}
