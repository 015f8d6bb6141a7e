#pragma once

#include <cstdint>
#include <string>

// The time zone the date routines convert with. The system's (the tz database
// zone of the process) by default; tests set another to try other zones and
// daylight-saving boundaries.
//
// Instants are seconds since 1970-01-01 00:00 UTC; offsets are seconds east of
// UTC (local = UTC + offset).

// A zone's description in the shape mail and loaders report it. Biases are in
// minutes and count the other way from offsets: UTC = local time + bias.
struct TTimeZoneInformation {
  int32_t bias = 0;  // of standard time
  std::string standard_name;
  // Added to bias while daylight saving is in force (-60 in most zones); 0 in a
  // zone without daylight saving.
  int32_t daylight_bias = 0;
  std::string daylight_name;
};

// A time zone. Implementations are safe to call from any thread.
class TTimeZone {
 public:
  virtual ~TTimeZone() = default;
  // The offset in force at an instant; false when the zone cannot tell.
  virtual bool OffsetAt(int64_t unix_seconds, int32_t& offset) const = 0;
  // The zone's description for the year that holds an instant; false when the
  // zone cannot tell.
  virtual bool Information(int64_t unix_seconds, TTimeZoneInformation& information) const = 0;
};

// The process's zone: TZ, else /etc/localtime.
class TSystemTimeZone final : public TTimeZone {
 public:
  bool OffsetAt(int64_t unix_seconds, int32_t& offset) const override;
  bool Information(int64_t unix_seconds, TTimeZoneInformation& information) const override;
};

// A zone with one offset and no daylight saving.
class TFixedTimeZone final : public TTimeZone {
 public:
  TFixedTimeZone(int32_t offset_seconds, std::string name)
      : offset_(offset_seconds), name_(std::move(name)) {}
  bool OffsetAt(int64_t unix_seconds, int32_t& offset) const override;
  bool Information(int64_t unix_seconds, TTimeZoneInformation& information) const override;

 private:
  int32_t offset_;
  std::string name_;
};

// The zone in force: the one set, else the system's.
const TTimeZone& TimeZone();

// Sets the zone in force; nullptr restores the system's. The zone is borrowed
// and must outlive its use. Set it at start-up or in a test, before other
// threads read it.
void SetTimeZone(const TTimeZone* zone);

// Sets a zone for the life of a scope and restores the previous one.
class TTimeZoneScope {
 public:
  explicit TTimeZoneScope(const TTimeZone& zone);
  ~TTimeZoneScope();
  TTimeZoneScope(const TTimeZoneScope&) = delete;
  TTimeZoneScope& operator=(const TTimeZoneScope&) = delete;

 private:
  const TTimeZone* saved_;
};

// The offset in force at a wall-clock time of the zone, given as seconds since
// 1970-01-01 00:00 counted on that clock. A time that occurs twice (clocks put
// back) takes its first occurrence; a time skipped (clocks put forward) takes
// the offset in force before the change. False when the zone cannot tell.
bool TimeZoneOffsetAtLocal(const TTimeZone& zone, int64_t local_seconds, int32_t& offset);
