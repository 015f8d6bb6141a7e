// The trigger list and the triggers of a scheduled job (AdvSchedulers.h).

#include "app/schedulers/AdvSchedulers.h"
#include "app/schedulers/TriggerSchedules.h"

namespace {

[[noreturn]] void RaiseTrigger(const char* method, const char* message) {
  throw EAdvScheduled(method, message);
}

// Byte offsets into the record's type_union, whose layout depends on the kind. Offset 0 holds the
// interval of daily and weekly triggers, the week of a MonthlyByDayOfWeek trigger, and the low
// half of the 32-bit day mask of a MonthlyByDate trigger.
constexpr std::size_t kDaysInterval = 0;
constexpr std::size_t kWeeklyDaysAt = 2;
constexpr std::size_t kMonthlyMonthsAt = 4;
// Bits 0 to 11, January to December.
constexpr uint16_t kAllMonths = 4095;
// Bit 0 is Sunday, as in cron's weekday field, so Monday is bit 1, value 2.
constexpr uint16_t kMondayOnly = 2;

}  // namespace

// ---- TAdvScheduledTaskTriggers -------------------------------------------------------

int TAdvScheduledTaskTriggers::Add() {
  if (!task_.Bound()) RaiseTrigger("Add", "Unable to add a new trigger.");
  // The list mirrors the job's triggers, so that the new one's index is both.
  if (Count() != static_cast<int>(task_.job_.triggers.size())) task_.LoadTriggers();
  TCrontabTrigger trigger;
  const TDateTimeParts now = DateTimeDecode(DateNow());
  trigger.record.begin_year = static_cast<uint16_t>(now.year);
  trigger.record.begin_month = static_cast<uint16_t>(now.month);
  trigger.record.begin_day = static_cast<uint16_t>(now.day);
  trigger.record.start_hour = static_cast<uint16_t>(now.hour);
  trigger.record.start_minute = static_cast<uint16_t>(now.minute);
  // Taken before the push_back, so it is the position the new trigger gets in both lists.
  trigger.index = static_cast<int>(task_.job_.triggers.size());
  task_.job_.triggers.push_back(trigger);
  items_.push_back(std::make_unique<TAdvScheduledTaskTrigger>(task_, trigger.index));
  // The item starts with the same record as the job and needs no Restore. From here on the two are
  // separate copies, and edits reach the job only through Commit.
  items_.back()->record_ = trigger.record;
  return trigger.index;
}

void TAdvScheduledTaskTriggers::Delete(int index) {
  auto& stored = task_.job_.triggers;
  if (index < 0 || index >= Count()) RaiseTrigger("Delete", "Trigger not found.");
  // The job's list may be shorter than the items, so its size is checked separately.
  if (index < static_cast<int>(stored.size())) stored.erase(stored.begin() + index);
  items_.erase(items_.begin() + index);
  // Later items move down one place: deleting 1 of 0, 1, 2 turns item 2 into item 1. Restore and
  // Commit address the job's list by index_, so a stale value would reach another trigger.
  for (int i = index; i < Count(); ++i) items_[i]->index_ = i;
}

// The items are held by pointer, so the reference survives later calls of Add. It ends when the
// trigger is deleted or the list is cleared.
TAdvScheduledTaskTrigger& TAdvScheduledTaskTriggers::GetTrigger(int index) {
  if (index < 0 || index >= Count()) RaiseTrigger("GetTrigger", "Trigger not found.");
  return *items_[index];
}

// ---- TAdvScheduledTaskTrigger --------------------------------------------------------

void TAdvScheduledTaskTrigger::Restore() {
  if (!task_.Bound() || index_ >= static_cast<int>(task_.job_.triggers.size()))
    RaiseTrigger("Restore", "Unable to get trigger data.");
  record_ = task_.job_.triggers[index_].record;
}

void TAdvScheduledTaskTrigger::Commit() {
  if (!task_.Bound() || index_ >= static_cast<int>(task_.job_.triggers.size()))
    RaiseTrigger("Commit", "Unable to set trigger data.");
  // Editing a disabled trigger therefore enables it: CronTriggerLine puts "#" only before a record
  // with kTriggerDisabled set.
  record_.flags = 0;
  task_.job_.triggers[index_].record = record_;
}

int TAdvScheduledTaskTrigger::GetKind() const {
  return record_.kind <= static_cast<uint32_t>(TTriggerKind::Logon) ? static_cast<int>(record_.kind)
                                                                    : -1;
}

void TAdvScheduledTaskTrigger::SetKind(int kind) {
  // Setting the present kind again keeps the chosen days and months, and the -1 that GetKind gives
  // for an unknown kind changes nothing.
  if (kind < 0 || record_.kind == static_cast<uint32_t>(kind)) return;
  record_.kind = static_cast<uint32_t>(kind);
  switch (static_cast<TTriggerKind>(kind)) {
    case TTriggerKind::Daily:
      record_.type_union = {};
      record_.SetUnionWord(kDaysInterval, 1);
      break;
    case TTriggerKind::Weekly:
      record_.type_union = {};
      record_.SetUnionWord(kDaysInterval, 1);
      record_.SetUnionWord(kWeeklyDaysAt, kMondayOnly);
      break;
    case TTriggerKind::MonthlyByDate:
      record_.type_union = {};
      record_.SetUnionWord(0, 1);  // day 1
      record_.SetUnionWord(kMonthlyMonthsAt, kAllMonths);
      break;
    case TTriggerKind::MonthlyByDayOfWeek:
      // Which week and the day are left for the caller to choose.
      record_.type_union = {};
      // Until a week and a day are set, CronTimes gives no times for this record.
      record_.SetUnionWord(kMonthlyMonthsAt, kAllMonths);
      break;
    // The union keeps its old words here; CronTimes does not read them for these kinds.
    default:
      break;
  }
}

std::string TAdvScheduledTaskTrigger::GetText() const { return TriggerText(record_); }

std::size_t TAdvScheduledTaskTrigger::DaysOffset() const {
  if (record_.kind != static_cast<uint32_t>(TTriggerKind::Weekly) &&
      record_.kind != static_cast<uint32_t>(TTriggerKind::MonthlyByDayOfWeek))
    RaiseTrigger("GetDay", "Cannot access days on this type of trigger.");
  return kWeeklyDaysAt;
}

std::size_t TAdvScheduledTaskTrigger::MonthsOffset() const {
  if (record_.kind != static_cast<uint32_t>(TTriggerKind::MonthlyByDate) &&
      record_.kind != static_cast<uint32_t>(TTriggerKind::MonthlyByDayOfWeek))
    RaiseTrigger("GetMonth", "Cannot access months on this type of trigger.");
  return kMonthlyMonthsAt;
}

std::array<bool, 7> TAdvScheduledTaskTrigger::GetDaysOfWeek() const {
  const uint16_t mask = record_.UnionWord(DaysOffset());
  std::array<bool, 7> days{};
  for (int i = 0; i < 7; ++i) days[i] = ((mask >> i) & 1) != 0;
  return days;
}

void TAdvScheduledTaskTrigger::SetDaysOfWeek(const std::array<bool, 7>& days) {
  // The offset comes first, so a trigger of the wrong kind raises before its record is touched.
  const std::size_t at = DaysOffset();
  uint16_t mask = 0;
  for (int i = 0; i < 7; ++i)
    if (days[i]) mask |= static_cast<uint16_t>(1u << i);
  record_.SetUnionWord(at, mask);
}

// Only a mask of exactly one day is recognised. Monday with Wednesday (mask 10) gives 0, as do an
// empty mask and Sunday alone.
int TAdvScheduledTaskTrigger::GetDayOfWeek() const {
  const uint16_t mask = record_.UnionWord(DaysOffset());
  for (int i = 0; i < 7; ++i)
    if (mask == (1u << i)) return i;
  return 0;
}

void TAdvScheduledTaskTrigger::SetDayOfWeek(int day) {
  const std::size_t at = DaysOffset();
  // A day outside 0 to 6 clears the mask, which leaves the trigger without cron times.
  record_.SetUnionWord(at, day >= 0 && day < 7 ? static_cast<uint16_t>(1u << day) : 0);
}

std::array<bool, 12> TAdvScheduledTaskTrigger::GetMonths() const {
  const uint16_t mask = record_.UnionWord(MonthsOffset());
  std::array<bool, 12> months{};
  for (int i = 0; i < 12; ++i) months[i] = ((mask >> i) & 1) != 0;
  return months;
}

void TAdvScheduledTaskTrigger::SetMonths(const std::array<bool, 12>& months) {
  const std::size_t at = MonthsOffset();
  uint16_t mask = 0;
  for (int i = 0; i < 12; ++i)
    if (months[i]) mask |= static_cast<uint16_t>(1u << i);
  record_.SetUnionWord(at, mask);
}

int TAdvScheduledTaskTrigger::GetWeekOfMonth() const {
  const int which = record_.WhichWeek();
  return which >= 1 && which <= 5 ? which - 1 : 0;
}

// Stores index 0 to 4 as 1 to 5. The word at offset 0 is the week only for MonthlyByDayOfWeek, so
// the kind must be set before this call.
void TAdvScheduledTaskTrigger::SetWeekOfMonth(int index) {
  record_.SetUnionWord(0, static_cast<uint16_t>(index + 1));
}

// Gives the lowest day of the mask, and 1 when no day is set.
int TAdvScheduledTaskTrigger::GetDayOfMonth() const {
  const uint32_t mask = record_.MonthDays();
  for (int i = 0; i < 31; ++i)
    if ((mask >> i) & 1) return i + 1;
  return 1;
}

void TAdvScheduledTaskTrigger::SetDayOfMonth(int day) {
  if (day < 1 || day > 31) RaiseTrigger("SetDayOfMonth", "The day of the month must lie between 1 and 31.");
  const uint32_t mask = 1u << (day - 1);
  // The mask is written as two 16-bit halves: day 20 is bit 19, so the low word becomes 0 and the
  // high word 8. Both are written even when zero, which removes the day set before.
  record_.SetUnionWord(0, static_cast<uint16_t>(mask));
  record_.SetUnionWord(2, static_cast<uint16_t>(mask >> 16));
}

TDateTime TAdvScheduledTaskTrigger::GetStart() const { return TriggerStart(record_); }

void TAdvScheduledTaskTrigger::SetStart(TDateTime start) {
  // Seconds are dropped, since the record keeps whole minutes: 09:30:45 is stored as 9 and 30.
  const TDateTimeParts parts = DateTimeDecode(start);
  record_.begin_year = static_cast<uint16_t>(parts.year);
  record_.begin_month = static_cast<uint16_t>(parts.month);
  record_.begin_day = static_cast<uint16_t>(parts.day);
  record_.start_hour = static_cast<uint16_t>(parts.hour);
  record_.start_minute = static_cast<uint16_t>(parts.minute);
}
