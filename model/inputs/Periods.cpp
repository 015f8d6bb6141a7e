/*
 * Keeps byte and issue totals per day and gathers them into groups of days, weeks, months,
 * quarters or years. TPeriods holds one entry per day in date order, and its binary search and its
 * first and last day depend on that order. TPeriodGroups takes such days one at a time, adding
 * each to the group whose bounds contain it or making a new group from the calendar. Days are
 * whole day numbers, and bounds include both ends.
 */
#include "model/inputs/Periods.h"

#include <algorithm>
#include <array>
#include <limits>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvFormats.h"

namespace {

// The empty bounds lie the wrong way round on purpose: the first day taken in by min and max
// replaces both, and until then no day falls between them.
constexpr int32_t kNoFirstDay = std::numeric_limits<int32_t>::max();
constexpr int32_t kNoLastDay = std::numeric_limits<int32_t>::min();

// Compares instead of subtracting, as a difference of 64-bit sizes may not fit the 32-bit result:
// 4294967296 less 0 would be cut to 0 and look equal.
int32_t PeriodOrder(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

int32_t DayOf(TDateTime value) { return static_cast<int32_t>(DateDay(value)); }

}  // namespace

TRef<TPeriod> TPeriod::CreateNamed(int32_t day) {
  auto period = MakeRef<TPeriod>();
  period->date_ = day;
  return period;
}

// The date is left alone, so the caller must have matched the days first, as TPeriods::Merge does
// through Force.
void TPeriod::Merge(const TPeriod& period) {
  size_ += period.size_;
  issues_ += period.issues_;
}

void TPeriod::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TPeriod*>(source);
  date_ = other->date_;
  size_ = other->size_;
  issues_ = other->issues_;
}

void TPeriod::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Date").DefineInteger(date_);
  filer.Field("Size").DefineInteger64(size_);
  // Files written before issues were counted per day end here.
  if (IsA<TAdvReader>(&filer) && filer.Peek() != TAdvFilerType::Integer) return;
  filer.Field("Issues").DefineInteger(issues_);
}

// Sorting is on from the start, so Add puts each day in its place and the order holds for
// IndexOfDay, GetFirstDay and GetLastDay.
TPeriods::TPeriods() { SetSorted(true); }

int32_t TPeriods::CompareItem(const TAdvObject* a, const TAdvObject* b) const {
  // A day stored as nil sorts first, until its reader drops it.
  if (!a || !b) return static_cast<int32_t>(a != nullptr) - static_cast<int32_t>(b != nullptr);
  return PeriodOrder(static_cast<const TPeriod*>(a)->Date(), static_cast<const TPeriod*>(b)->Date());
}

// Must order days exactly as CompareItem does, or the binary search would miss entries. It takes
// no nil, so empty places have to be gone before a search.
int32_t TPeriods::CompareWithDay(const TAdvObject* period, int32_t day) {
  return PeriodOrder(static_cast<const TPeriod*>(period)->Date(), day);
}

void TPeriods::Merge(const TPeriods& periods) {
  for (int32_t i = 0; i < periods.Count(); ++i) {
    const TPeriod* other = periods.GetPeriod(i);
    Force(other->Date())->Merge(*other);
  }
}

void TPeriods::AddSize(int32_t day, int64_t bytes) { Force(day)->AddSize(bytes); }

// Starts a recount: the sizes go to 0 but the days stay, AddSize then fills them again, and
// EndUpdate drops those that got nothing.
void TPeriods::BeginUpdate() {
  for (int32_t i = 0; i < Count(); ++i) GetPeriod(i)->SetSize(0);
}

void TPeriods::EndUpdate() {
  // Runs from the end because a removal moves the later entries down. With days 100, 101 and 102
  // and bytes added only to 101, it removes 102, then 100, and skips none.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    if (GetPeriod(i)->Size() == 0) Remove(GetPeriod(i));
  }
}

// Binary search. For day 30 among 10, 20, 30, 40 the first middle is index 1 (20, too early), so
// `lo` becomes 2 and the next middle is the match. An empty list starts with `hi` at -1 and gives
// -1 at once.
int32_t TPeriods::IndexOfDay(int32_t day) const {
  int32_t lo = 0;
  int32_t hi = Count() - 1;
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const int32_t compared = CompareWithDay(ObjectAt(mid), day);
    if (compared == 0) return mid;
    if (compared < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return -1;
}

// Every way of adding to a day goes through here, which keeps one entry per day. The list owns the
// new period; the pointer returned is borrowed.
TPeriod* TPeriods::Force(int32_t day) {
  const int32_t index = IndexOfDay(day);
  if (index >= 0) return GetPeriod(index);
  auto period = TPeriod::CreateNamed(day);
  TPeriod* added = period.get();
  Add(period.release());
  return added;
}

void TPeriods::GetDescription(std::string& text) const {
  if (Count() == 0) {
    text = "0 days";
  } else if (Count() == 1) {
    text = "1 day (" + DateFormatShort(GetFirstDay()) + ")";
  } else {
    // The number counts the entries, not the span between the dates: days 100 and 110 alone read
    // as 2 days. It is passed as a double because the format is a floating-point one.
    text = Format("%s days (%s - %s)", {Format("%.0n", {static_cast<double>(Count())}),
                                        DateFormatShort(GetFirstDay()),
                                        DateFormatShort(GetLastDay())});
  }
}

int32_t TPeriods::GetFirstDay() const { return Count() == 0 ? kNoFirstDay : GetPeriod(0)->Date(); }

int32_t TPeriods::GetLastDay() const {
  return Count() == 0 ? kNoLastDay : GetPeriod(Count() - 1)->Date();
}

int64_t TPeriods::GetSize() const {
  int64_t sum = 0;
  for (int32_t i = 0; i < Count(); ++i) sum += GetPeriod(i)->Size();
  return sum;
}

TPeriodGroup::TPeriodGroup() : first_(kNoFirstDay), last_(kNoLastDay) {}

void TPeriodGroup::Add(const TPeriod& period) {
  size_ += period.Size();
  issues_ += period.Issues();
  // For a group from MakeGroup the day already lies within the bounds and these change nothing; a
  // group without bounds takes them from its days.
  first_ = std::min(first_, period.Date());
  last_ = std::max(last_, period.Date());
}

void TPeriodGroup::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TPeriodGroup*>(source);
  first_ = other->first_;
  last_ = other->last_;
  size_ = other->size_;
  issues_ = other->issues_;
}

int32_t TPeriodGroups::CompareItem(const TAdvObject* a, const TAdvObject* b) const {
  return PeriodOrder(static_cast<const TPeriodGroup*>(a)->First(),
               static_cast<const TPeriodGroup*>(b)->First());
}

// The bounds cover the whole calendar span around the day, not just the day itself, so that
// IndexOfDay finds this group for the other days of the same span.
TRef<TPeriodGroup> TPeriodGroups::MakeGroup(int32_t day) const {
  auto group = MakeRef<TPeriodGroup>();
  const TDateTime value = day;
  int year = 0;
  int month = 0;
  int day_of_month = 0;
  DateDecode(value, year, month, day_of_month);
  switch (kind_) {
    case TPeriodKind::Days:
      group->SetName(std::string(DateDayName(DateDayOfWeek(value))) + ", " +
                     DateFormatShort(value));
      group->SetBounds(day, day);
      break;
    case TPeriodKind::Weeks:
      group->SetName(Format("Week %.2d, %d", {DateWeekOfYear(value) + 1, year}));
      group->SetBounds(DayOf(DateWeekStart(value)), DayOf(DateWeekEnd(value)));
      break;
    case TPeriodKind::Months:
      group->SetName(DateFormat(value, "mmmm, yyyy"));
      group->SetBounds(DayOf(DateMonthStart(value)), DayOf(DateMonthEnd(value)));
      break;
    case TPeriodKind::Quarters:
      // The whole-number division maps months 1 to 3 to quarter 1, and so on: May gives (5 - 1) /
      // 3 + 1 = 2.
      group->SetName(Format("Quarter %d, %d", {(month - 1) / 3 + 1, year}));
      group->SetBounds(DayOf(DateQuarterStart(value)), DayOf(DateQuarterEnd(value)));
      break;
    case TPeriodKind::Years:
      group->SetName(Format("Year %d", {year}));
      group->SetBounds(DayOf(DateYearStart(value)), DayOf(DateYearEnd(value)));
      break;
  }
  return group;
}

int32_t TPeriodGroups::IndexOfDay(int32_t day) const {
  // A linear search, as the groups may stand in another order, for instance by size. Starting at
  // the end finds the group quickly when days arrive in date order, since the newest group is then
  // the likely one.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    const TPeriodGroup* group = GetGroup(i);
    if (group->First() <= day && day <= group->Last()) return i;
  }
  return -1;
}

std::string_view TPeriodGroups::GetKindName() const {
  static constexpr std::array<std::string_view, 5> kNames = {"Days", "Weeks", "Months",
                                                             "Quarters", "Years"};
  const auto index = static_cast<std::size_t>(kind_);
  return index < kNames.size() ? kNames[index] : kNames[0];
}

int64_t TPeriodGroups::GetSize() const {
  int64_t sum = 0;
  for (int32_t i = 0; i < Count(); ++i) sum += GetGroup(i)->Size();
  return sum;
}

int32_t TPeriodGroups::GetIssues() const {
  int32_t sum = 0;
  for (int32_t i = 0; i < Count(); ++i) sum += GetGroup(i)->Issues();
  return sum;
}

void TPeriodGroups::AddPeriod(const TPeriod& period) {
  const int32_t index = IndexOfDay(period.Date());
  if (index >= 0) {
    GetGroup(index)->Add(period);
    return;
  }
  TRef<TPeriodGroup> group = MakeGroup(period.Date());
  // The period is counted before release() passes the group to the list, after which `group` no
  // longer holds it.
  group->Add(period);
  TAdvList::Add(group.release());
}

void TPeriodGroups::AddPeriods(const TPeriods& periods) {
  for (int32_t i = 0; i < periods.Count(); ++i) AddPeriod(*periods.GetPeriod(i));
}

void TPeriodGroups::SortByFirst() { SortedBy(); }

void TPeriodGroups::SortBySize() {
  // Smallest first; groups of equal size compare as equal, with no second criterion.
  SortedBy([](const TAdvObject* a, const TAdvObject* b) {
    return PeriodOrder(static_cast<const TPeriodGroup*>(a)->Size(),
                 static_cast<const TPeriodGroup*>(b)->Size());
  });
}
