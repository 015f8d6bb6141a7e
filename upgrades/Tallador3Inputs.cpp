/*
 * Reads and writes the log sources, the request filters and the TInputs object that holds both.
 * Each Define names its fields in stored order and serves both directions, so reordering the calls
 * changes the format. TSources and TTextSource override Load because their stored forms differ
 * from a plain run of fields: one puts its items before its totals, the other has settings to
 * skip. TInputs registers itself in a process-wide pointer on construction and clears it on
 * destruction, and Current hands that pointer out.
 */
#include "upgrades/Tallador3Inputs.h"

#include <mutex>

#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "upgrades/FilerSkippers.h"
#include "upgrades/ItemsFirstLists.h"

namespace Tallador3Upgrades {

namespace {

// Guards the pointer below, not the object it points to: whoever calls Current relies on the
// TInputs staying alive meanwhile.
std::mutex tallador3_inputs_mutex;
TInputs* tallador3_current_inputs = nullptr;

// The index is the one used in TWeekdays, so weekdays[0] is stored as "Sunday" and weekdays[6] as
// "Saturday".
constexpr std::array<const char*, 7> kTallador3Weekdays = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

void DefineTallador3Weekdays(TAdvFiler& filer, TWeekdays& weekdays) {
  for (std::size_t i = 0; i < weekdays.size(); ++i) {
    filer.Field(kTallador3Weekdays[i]).DefineBoolean(weekdays[i]);
  }
}

// Used both by the constructor and for a stored nil, so a replacement list has the same separator
// as a fresh one.
TRef<TAdvStrings> MakeTallador3RequestList() {
  auto list = MakeRef<TAdvStrings>();
  list->SetSeparator(", ");
  return list;
}

}  // namespace

void TSource::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Status").DefineString(status);
  filer.Field("Started").DefineReal(started);
  filer.Field("Finished").DefineReal(finished);
  filer.Field("Active").DefineBoolean(active);
  filer.Field("Paused").DefineBoolean(paused);
  filer.Field("Extracted").DefineCardinal(extracted);
  filer.Field("Filtered").DefineCardinal(filtered);
  filer.Field("Skipped").DefineCardinal(skipped);
  filer.Field("ProgressCount").DefineInteger64(progress_count);
  filer.Field("ProgressPosition").DefineInteger64(progress_position);
  filer.Field("Modified").DefineReal(modified);
}

// Begin and End are handled here so that the skip can run between the last known field and the
// End.
void TTextSource::Load(TAdvFiler& filer) {
  filer.DefineBegin();
  Define(filer);
  // Only the tagged form held loader settings.
  if (IsA<TAdvReader>(&filer) && !IsA<TAdvBinaryReader>(&filer) && !IsA<TAdvXMLReader>(&filer)) {
    TFilerSkipper().Skip(filer);
  }
  filer.DefineEnd();
}

// Shared by Load and Save, which keeps the two in the same order. The extracted and filtered
// totals are 64-bit, while a single source counts them in 32 bits.
void TSources::DefineTotals(TAdvFiler& filer) {
  filer.Field("Elapsed").DefineReal(elapsed);
  filer.Field("Remaining").DefineReal(remaining);
  filer.Field("Progress").DefineReal(progress);
  filer.Field("Extracted").DefineInteger64(extracted);
  filer.Field("Filtered").DefineInteger64(filtered);
  filer.Field("Size").DefineInteger64(size);
}

void TSources::Load(TAdvFiler& filer) {
  Clear();
  filer.DefineBegin();
  ReadItemsFirst(
      filer, [](TAdvFilerType type) { return type == TAdvFilerType::Begin; },
      [&](TAdvFiler& items) {
        TRef<TSource> source;
        items.Field("Object").DefineObject(source);
        if (!source) Error("Load", "A source list holds an empty item");
        // The list takes over the reference that release gives up.
        Add(source.release());
      });
  DefineTotals(filer);
  filer.DefineEnd();
}

void TSources::Save(TAdvFiler& filer) {
  filer.DefineBegin();
  WriteItemsFirst(filer, Count(), [this](TAdvFiler& items, int32_t i) { DefineItem(items, i); });
  DefineTotals(filer);
  filer.DefineEnd();
}

void TStatusRequest::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Failed").DefineBoolean(failed);
}

void TPeriodRequest::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("StartDate").DefineReal(start_date);
  filer.Field("UseStartDate").DefineBoolean(use_start_date);
  filer.Field("EndDate").DefineReal(end_date);
  filer.Field("UseEndDate").DefineBoolean(use_end_date);
  filer.Field("LastDays").DefineInteger(last_days);
  filer.Field("StartTime").DefineReal(start_time);
  filer.Field("UseStartTime").DefineBoolean(use_start_time);
  filer.Field("EndTime").DefineReal(end_time);
  filer.Field("UseEndTime").DefineBoolean(use_end_time);
  filer.Field("ReverseDate").DefineBoolean(reverse_date);
  filer.Field("ReverseTime").DefineBoolean(reverse_time);
  DefineTallador3Weekdays(filer, weekdays);
}

// The fields of TPeriodRequest without the times of day and their flags, in the same order.
void TDatePeriodRequest::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("StartDate").DefineReal(start_date);
  filer.Field("UseStartDate").DefineBoolean(use_start_date);
  filer.Field("EndDate").DefineReal(end_date);
  filer.Field("UseEndDate").DefineBoolean(use_end_date);
  filer.Field("LastDays").DefineInteger(last_days);
  filer.Field("ReverseDate").DefineBoolean(reverse_date);
  DefineTallador3Weekdays(filer, weekdays);
}

TTimePeriodRequest::TTimePeriodRequest() : times_(MakeRef<TAdvLargeSet>()) {}

void TTimePeriodRequest::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Times").DefineObject(times_);
  // Times dereferences times_ unchecked, so a stored nil becomes an empty set.
  if (!times_) times_ = MakeRef<TAdvLargeSet>();
}

TCategoryRequest::TCategoryRequest()
    : includes_(MakeTallador3RequestList()), excludes_(MakeTallador3RequestList()) {}

void TCategoryRequest::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Includes").DefineObject(includes_);
  filer.Field("Excludes").DefineObject(excludes_);
  if (!includes_) includes_ = MakeTallador3RequestList();
  if (!excludes_) excludes_ = MakeTallador3RequestList();
  // Reading replaces the value set by the derived constructor, for example the 7 of
  // TProtocolRequest.
  filer.Field("Field").DefineEnumerated(field);
}

// Both lists are made before the lock is taken. When the constructor raises, the destructor does
// not run, so the registration of the first TInputs stays as it was.
TInputs::TInputs() : sources_(MakeRef<TSources>()), requests_(MakeRef<TRequests>()) {
  std::lock_guard<std::mutex> lock(tallador3_inputs_mutex);
  if (tallador3_current_inputs) {
    Error("Create", "Another version-3 data file is being converted; try again when it is done");
  }
  tallador3_current_inputs = this;
}

TInputs::~TInputs() {
  std::lock_guard<std::mutex> lock(tallador3_inputs_mutex);
  // Only the registered object clears the pointer.
  if (tallador3_current_inputs == this) tallador3_current_inputs = nullptr;
}

TInputs* TInputs::Current() {
  std::lock_guard<std::mutex> lock(tallador3_inputs_mutex);
  return tallador3_current_inputs;
}

// A nil list is replaced by an empty one, since Sources and Requests dereference without a check.
void TInputs::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Sources").DefineObject(sources_);
  filer.Field("Requests").DefineObject(requests_);
  if (!sources_) sources_ = MakeRef<TSources>();
  if (!requests_) requests_ = MakeRef<TRequests>();
  filer.Field("RangeStart").DefineReal(range_start);
  filer.Field("RangeFinish").DefineReal(range_finish);
}

}  // namespace Tallador3Upgrades
