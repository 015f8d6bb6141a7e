#pragma once

// The trigger record of a scheduled job: 48 bytes, little-endian, the layout
// the jobs of the earlier versions stored and that the crontab markers keep
// (CrontabBlocks.h) as 96 hex digits:
//
//   offset size  field
//    0     2     size (48)
//    2     2     reserved
//    4     2*3   begin year, month, day
//   10     2*3   end year, month, day
//   16     2*2   start hour, minute
//   20     4     duration in minutes
//   24     4     interval in minutes
//   28     4     flags (1 has an end date, 2 ended at the duration's end, 4 disabled)
//   32     4     kind (TTriggerKind)
//   36     8     by kind: daily  u16 days interval
//                         weekly u16 weeks interval, u16 day-of-week mask
//                         monthly by date u32 day mask (bit n = day n+1), u16 month mask
//                         monthly by day of week u16 which week (1..5), u16 day mask, u16 month mask
//   44     2     reserved
//   46     2     random minutes
//
// Day-of-week mask: bit 0 Sunday ... bit 6 Saturday. Month mask: bit 0
// January ... bit 11 December.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Trigger kinds, in the stored order.
enum class TTriggerKind : uint32_t {
  Once = 0,
  Daily = 1,
  Weekly = 2,
  MonthlyByDate = 3,
  MonthlyByDayOfWeek = 4,
  Idle = 5,
  SystemStart = 6,
  Logon = 7,
};

inline constexpr uint32_t kTriggerHasEndDate = 1;
inline constexpr uint32_t kTriggerKillAtDurationEnd = 2;
inline constexpr uint32_t kTriggerDisabled = 4;
inline constexpr std::size_t kTriggerRecordSize = 48;

struct TTaskTriggerRecord {
  uint16_t size = kTriggerRecordSize;
  uint16_t reserved1 = 0;
  uint16_t begin_year = 0, begin_month = 0, begin_day = 0;
  uint16_t end_year = 0, end_month = 0, end_day = 0;
  uint16_t start_hour = 0, start_minute = 0;
  uint32_t duration_minutes = 0;
  uint32_t interval_minutes = 0;
  uint32_t flags = 0;
  uint32_t kind = 0;  // a TTriggerKind, or any other stored value
  std::array<uint8_t, 8> type_union{};
  uint16_t reserved2 = 0;
  uint16_t random_minutes = 0;

  bool operator==(const TTaskTriggerRecord&) const = default;

  // The fields of the by-kind union, as the kind reads them.
  uint16_t DaysInterval() const { return UnionWord(0); }     // daily
  uint16_t WeeksInterval() const { return UnionWord(0); }    // weekly
  uint16_t WeeklyDays() const { return UnionWord(2); }       // weekly
  uint32_t MonthDays() const { return UnionWord(0) | (uint32_t{UnionWord(2)} << 16); }
  uint16_t MonthlyDateMonths() const { return UnionWord(4); }
  uint16_t WhichWeek() const { return UnionWord(0); }        // monthly by day of week
  uint16_t MonthlyDays() const { return UnionWord(2); }
  uint16_t MonthlyWeekMonths() const { return UnionWord(4); }

  uint16_t UnionWord(std::size_t offset) const {
    return static_cast<uint16_t>(type_union[offset] | (type_union[offset + 1] << 8));
  }
  void SetUnionWord(std::size_t offset, uint16_t value) {
    type_union[offset] = static_cast<uint8_t>(value);
    type_union[offset + 1] = static_cast<uint8_t>(value >> 8);
  }
};

// The 48 bytes of a record.
std::array<uint8_t, kTriggerRecordSize> EncodeTriggerRecord(const TTaskTriggerRecord& record);
TTaskTriggerRecord DecodeTriggerRecord(const std::array<uint8_t, kTriggerRecordSize>& bytes);

// The record as 96 upper-case hex digits, and back; nullopt for any text
// that is not exactly 96 hex digits (either case).
std::string TriggerRecordToHex(const TTaskTriggerRecord& record);
std::optional<TTaskTriggerRecord> TriggerRecordFromHex(std::string_view text);

// True for exactly 16 hex digits (either case): the only form of a task's
// Unique that may name a job, a crontab line or a file.
bool IsTaskUniqueText(std::string_view text);
