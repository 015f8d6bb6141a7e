#pragma once

// The individual hits table: THitFields says which hit fields are columns,
// in display order and whether shown; TIndividualHitView is the table source
// that shows a list of hits, one row per hit, with their totals.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/collections/AdvMatches.h"
#include "model/summaries/SummaryViewsBase.h"

class THit;
class TKeptHits;

// Pairs (hit field 0..16, shown 0 or 1).
class THitFields : public TAdvIntegerMatch {
  ADV_CLASS(THitFields, TAdvIntegerMatch)

  static constexpr int32_t kFieldCount = 17;

  THitFields() { Defaults(); }

  // The 17 fields in order, shown as the defaults say.
  void Defaults();
  // Appends, not shown, every field that is not listed.
  void AddMissing();
  int32_t Add(int32_t field, int32_t shown) override { return inherited::Add(field, shown); }
  // Moves the pair at `from` to `to`; raises "Cannot move item %d to %d"
  // (method "Move") for equal or invalid indexes.
  void Move(int32_t from, int32_t to);
  int32_t ShownCount() const;
  int32_t GetField(int32_t index) const { return GetKey(index); }
  bool GetShown(int32_t index) const { return GetValue(index) != 0; }
  void SetShown(int32_t index, bool shown) { SetValue(index, shown ? 1 : 0); }
};

// The caption sets of the hit fields.
enum class THitCaptions : uint8_t { Mixed, Web, Mail };
std::string HitFieldCaption(int32_t field, THitCaptions set);

class TIndividualHitView : public TView {
  ADV_CLASS(TIndividualHitView, TView)

  TIndividualHitView();

  // The hits shown (a level's kept hits); borrowed, must outlive the view's
  // use.
  TKeptHits* Hits = nullptr;
  THitFields* Fields() const { return fields_.get(); }
  // The caption set Prepare uses; the report module sets it from its
  // analysis's drilldowns (CaptionsOf).
  THitCaptions Captions = THitCaptions::Mixed;
  int32_t Row = 0;
  int64_t TotalIn = 0;
  int64_t TotalOut = 0;
  int64_t TotalDuration = 0;

  double GetNumber(int32_t column) override;
  std::string GetText(int32_t column) override;
  void First() override;
  void Next() override;
  bool More() override;
  void Clear() override;
  // The totals and the columns.
  void Prepare();
  void Sort(int32_t column, int32_t direction) override;
  bool ValidRow(int32_t index) const;
  int32_t GetHitCount() const;

 protected:
  ~TIndividualHitView() override = default;

 private:
  // The hit of the current row, loaded into a reused hit; nullptr past the
  // rows.
  THit* CurrentHit();

  TRef<THitFields> fields_;
  TRef<THit> current_;
  int32_t loaded_row_ = -1;
};

// The caption set of an analysis with these drilldown names: web when any of
// "Users", "Sites", "URLs", "Browsers" and none of "Emails", "Senders",
// "Recipients", "Subjects"; mail when only the latter kind; else mixed.
THitCaptions CaptionsOf(const std::vector<std::string>& drilldowns);
