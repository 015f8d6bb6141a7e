#pragma once

// Periods: the days a storage covers, each with the bytes stored for it and
// its import issues; and period groups, which bundle them by week, month,
// quarter or year for display.
//
// Stored form of TPeriod: "Date" integer (the day number), "Size" int64,
// "Issues" integer (read only when present, so older files load with 0).

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"
#include "foundation/collections/AdvNamedLists.h"

class TPeriod : public TAdvPersistent {
  ADV_CLASS(TPeriod, TAdvPersistent)

  static TRef<TPeriod> CreateNamed(int32_t day);

  int32_t Date() const { return date_; }
  void SetDate(int32_t day) { date_ = day; }
  int64_t Size() const { return size_; }
  void SetSize(int64_t size) { size_ = size; }
  int32_t Issues() const { return issues_; }
  void SetIssues(int32_t issues) { issues_ = issues; }

  // Size and issues of `period` added.
  void Merge(const TPeriod& period);
  void AddIssue() { ++issues_; }
  void AddSize(int64_t bytes) { size_ += bytes; }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  int32_t date_ = 0;
  int64_t size_ = 0;
  int32_t issues_ = 0;
};

// Periods kept sorted by day, one per day.
class TPeriods : public TAdvList {
  ADV_CLASS(TPeriods, TAdvList)

  TPeriods();

  const TAdvClassInfo& ItemClass() const override { return TPeriod::ClassInfo(); }
  int32_t CompareItem(const TAdvObject* a, const TAdvObject* b) const override;
  TPeriod* GetPeriod(int32_t index) const { return static_cast<TPeriod*>(GetObject(index)); }

  static int32_t CompareWithDay(const TAdvObject* period, int32_t day);
  // Every period of `periods` merged into the period of its day here.
  void Merge(const TPeriods& periods);
  // The day's period (made when missing) gets the bytes added.
  void AddSize(int32_t day, int64_t bytes);
  // Every size to 0 before a recount; EndUpdate drops the days left at 0.
  void BeginUpdate();
  void EndUpdate();
  // Binary search; -1 when absent.
  int32_t IndexOfDay(int32_t day) const;
  // The day's period, made and added when missing. Borrowed.
  TPeriod* Force(int32_t day);
  // "0 days", "1 day (<short date>)" or "<n> days (<first> - <last>)".
  void GetDescription(std::string& text) const;
  std::string Description() const {
    std::string text;
    GetDescription(text);
    return text;
  }
  // The largest 32-bit integer when empty.
  int32_t GetFirstDay() const;
  // The smallest 32-bit integer when empty.
  int32_t GetLastDay() const;
  int64_t GetSize() const;
};

class TPeriodGroup : public TAdvNamed {
  ADV_CLASS(TPeriodGroup, TAdvNamed)

  TPeriodGroup();

  int32_t First() const { return first_; }
  int32_t Last() const { return last_; }
  void SetBounds(int32_t first, int32_t last) {
    first_ = first;
    last_ = last;
  }
  int64_t Size() const { return size_; }
  int32_t Issues() const { return issues_; }

  // Size and issues added; First and Last widened to the period's day.
  void Add(const TPeriod& period);
  bool HasNoIssues() const { return issues_ <= 0; }

  void Assign(const TAdvObject* source) override;

 private:
  int32_t first_;
  int32_t last_;
  int64_t size_ = 0;
  int32_t issues_ = 0;
};

// How period groups bundle days.
enum class TPeriodKind : uint8_t { Days = 0, Weeks = 1, Months = 2, Quarters = 3, Years = 4 };

class TPeriodGroups : public TAdvNamedList {
  ADV_CLASS(TPeriodGroups, TAdvNamedList)

  const TAdvClassInfo& ItemClass() const override { return TPeriodGroup::ClassInfo(); }
  // By First.
  int32_t CompareItem(const TAdvObject* a, const TAdvObject* b) const override;
  TPeriodGroup* GetGroup(int32_t index) const {
    return static_cast<TPeriodGroup*>(GetObject(index));
  }

  TPeriodKind Kind() const { return kind_; }
  void SetKind(TPeriodKind kind) { kind_ = kind; }

  // A new, empty group of this list's kind around `day`, with its caption.
  TRef<TPeriodGroup> MakeGroup(int32_t day) const;
  // The last group whose First <= day <= Last, or -1.
  int32_t IndexOfDay(int32_t day) const;
  bool ContainsDay(int32_t day) const { return IndexOfDay(day) >= 0; }
  // "Days", "Weeks", "Months", "Quarters" or "Years".
  std::string_view GetKindName() const;
  int64_t GetSize() const;
  int32_t GetIssues() const;
  // Into the group that holds its day, made and added when missing.
  void AddPeriod(const TPeriod& period);
  void AddPeriods(const TPeriods& periods);
  void SortByFirst();
  void SortBySize();

 private:
  TPeriodKind kind_ = TPeriodKind::Days;
};
