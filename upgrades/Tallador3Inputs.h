#pragma once

// The log sources and request filters of a version-3 data file. Stored
// forms (tagged; keys not stored):
//
//   sources  := Begin { Begin source-object End } "Elapsed" "Remaining"
//               "Progress" reals, "Extracted" "Filtered" "Size" i64 End
//   source   := "Name" "Status" strings, "Started" "Finished" reals,
//               "Active" "Paused" booleans, "Extracted" "Filtered" "Skipped"
//               u32, "ProgressCount" "ProgressPosition" i64, "Modified" real;
//               a text or file source then holds the old loader settings,
//               skipped up to its End
//   requests := the list form of request objects (see each class)
//   inputs   := "Sources" object, "Requests" object, "RangeStart"
//               "RangeFinish" reals
//
// Only one TInputs exists at a time: it registers itself when made, the
// data file reader fills the registered one, and a second one while the
// first lives raises (one conversion at a time per process).

#include <array>
#include <cstdint>
#include <string>

#include "foundation/collections/AdvLists.h"
#include "foundation/collections/AdvNamedLists.h"
#include "foundation/collections/AdvSets.h"
#include "foundation/collections/AdvStringLists.h"
#include "upgrades/Tallador3Classes.h"
#include "upgrades/UpgradeErrors.h"

namespace Tallador3Upgrades {

class TSource : public TAdvNamed {
  TALLADOR3_CLASS(TSource, TAdvNamed)

  TSource() = default;

  std::string status;
  double started = 0;
  double finished = 0;
  bool active = false;
  bool paused = false;
  uint32_t extracted = 0;
  uint32_t filtered = 0;
  uint32_t skipped = 0;
  int64_t progress_count = 0;     // the source's size in bytes
  int64_t progress_position = 0;  // bytes read
  double modified = 0;

  void Define(TAdvFiler& filer) override;
};

// A source read by a loader of version 3, whose settings follow its values.
class TTextSource : public TSource {
  TALLADOR3_CLASS(TTextSource, TSource)

  TTextSource() = default;
  // Skips the loader settings after the values (tagged readers only).
  void Load(TAdvFiler& filer) override;
};

class TFileSource : public TTextSource {
  TALLADOR3_CLASS(TFileSource, TTextSource)

  TFileSource() = default;
};

class TSources : public TAdvNamedList {
  TALLADOR3_CLASS(TSources, TAdvNamedList)

  TSources() = default;
  const TAdvClassInfo& ItemClass() const override { return TSource::ClassInfo(); }
  TSource* GetSource(int32_t index) const { return static_cast<TSource*>(GetObject(index)); }

  double elapsed = 0;
  double remaining = 0;
  double progress = 0;
  int64_t extracted = 0;
  int64_t filtered = 0;
  int64_t size = 0;

  // The items first, then the totals.
  void Load(TAdvFiler& filer) override;
  void Save(TAdvFiler& filer) override;

 private:
  void DefineTotals(TAdvFiler& filer);
};

class TRequest : public TAdvPersistent {
  TALLADOR3_CLASS(TRequest, TAdvPersistent)

  TRequest() = default;
};

class TStatusRequest : public TRequest {
  TALLADOR3_CLASS(TStatusRequest, TRequest)

  TStatusRequest() = default;
  bool failed = false;
  void Define(TAdvFiler& filer) override;
};

// The weekdays from Sunday.
using TWeekdays = std::array<bool, 7>;

class TPeriodRequest : public TRequest {
  TALLADOR3_CLASS(TPeriodRequest, TRequest)

  TPeriodRequest() = default;
  double start_date = 0, end_date = 0, start_time = 0, end_time = 0;
  bool use_start_date = false, use_end_date = false, use_start_time = false, use_end_time = false,
       reverse_date = false, reverse_time = false;
  int32_t last_days = 0;
  TWeekdays weekdays{};
  void Define(TAdvFiler& filer) override;
};

class TDatePeriodRequest : public TRequest {
  TALLADOR3_CLASS(TDatePeriodRequest, TRequest)

  TDatePeriodRequest() = default;
  double start_date = 0, end_date = 0;
  bool use_start_date = false, use_end_date = false, reverse_date = false;
  int32_t last_days = 0;
  TWeekdays weekdays{};
  void Define(TAdvFiler& filer) override;
};

class TTimePeriodRequest : public TRequest {
  TALLADOR3_CLASS(TTimePeriodRequest, TRequest)

  TTimePeriodRequest();
  // Ranges of seconds of the day.
  TAdvLargeSet& Times() const { return *times_; }
  void Define(TAdvFiler& filer) override;

 private:
  TRef<TAdvLargeSet> times_;
};

// Includes and excludes of one collection ("Field": 7 protocols, 1
// departments, 3 profiles).
class TCategoryRequest : public TRequest {
  TALLADOR3_CLASS(TCategoryRequest, TRequest)

  TCategoryRequest();
  TAdvStrings& Includes() const { return *includes_; }
  TAdvStrings& Excludes() const { return *excludes_; }
  uint8_t field = 0;
  void Define(TAdvFiler& filer) override;

 private:
  TRef<TAdvStrings> includes_;
  TRef<TAdvStrings> excludes_;
};

class TProtocolRequest : public TCategoryRequest {
  TALLADOR3_CLASS(TProtocolRequest, TCategoryRequest)
  TProtocolRequest() { field = 7; }
};

class TDepartmentRequest : public TCategoryRequest {
  TALLADOR3_CLASS(TDepartmentRequest, TCategoryRequest)
  TDepartmentRequest() { field = 1; }
};

class TProfileRequest : public TCategoryRequest {
  TALLADOR3_CLASS(TProfileRequest, TCategoryRequest)
  TProfileRequest() { field = 3; }
};

class TRequests : public TAdvList {
  TALLADOR3_CLASS(TRequests, TAdvList)

  TRequests() = default;
  const TAdvClassInfo& ItemClass() const override { return TRequest::ClassInfo(); }
};

class TInputs : public TAdvPersistent {
  TALLADOR3_CLASS(TInputs, TAdvPersistent)
  ADV_RAISES(ETallador3)

  // Registers itself; raises when another TInputs is registered.
  TInputs();
  ~TInputs() override;

  // The registered inputs, or none.
  static TInputs* Current();

  TSources& Sources() const { return *sources_; }
  TRequests& Requests() const { return *requests_; }
  double range_start = 0;
  double range_finish = 0;

  void Define(TAdvFiler& filer) override;

 private:
  TRef<TSources> sources_;
  TRef<TRequests> requests_;
};

}  // namespace Tallador3Upgrades
