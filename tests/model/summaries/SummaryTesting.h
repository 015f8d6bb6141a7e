#pragma once

// Small dimensions, filters and a level stand-in for the summary tests: a
// text-keyed collection of sites, a dictionary-indexed collection of agents
// over a dictionary the test owns, a keyed user filter, a day filter, and a
// member with active filters of its own, as a level has.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/hits/Hits.h"
#include "model/selection/ValueFilters.h"
#include "model/summaries/FiniteSummaries.h"
#include "model/summaries/SummaryLists.h"
#include "model/summaries/Totals.h"

// Sites by the hit's destination.
class TTestSites : public TTotals {
  SUMMARIES_CLASS(TTestSites, TTotals)

  static uint32_t ProtocolMask() { return 345; }
  static const char* DefaultDescription() { return "Activity by test site"; }
  static bool ShownByDefault() { return false; }
  static bool IsDetail() { return true; }

  TSummary* AddHit(THit& hit) override { return Force(hit.Destination())->AddHit(hit); }
};

// Agents by the hit's agent index into a dictionary the test owns.
class TTestAgents : public TFiniteSummaries {
  SUMMARIES_CLASS(TTestAgents, TFiniteSummaries)

  // Borrowed; none gives an unknown size.
  void SetDictionary(const std::vector<std::string>* dictionary) { dictionary_ = dictionary; }

  int32_t GetDictionarySize() const override {
    return dictionary_ ? static_cast<int32_t>(dictionary_->size()) : -1;
  }
  void NameItem(TFiniteSummary& item, int32_t index) override {
    item.SetName(dictionary_ && static_cast<std::size_t>(index) < dictionary_->size()
                     ? (*dictionary_)[static_cast<std::size_t>(index)]
                     : "#" + std::to_string(index));
  }
  TSummary* AddHit(THit& hit) override {
    return GetByIndex(static_cast<int32_t>(hit.AgentIndex()))->AddHit(hit);
  }
  void Assign(const TAdvObject* source) override {
    inherited::Assign(source);
    dictionary_ = static_cast<const TTestAgents*>(source)->dictionary_;
  }

 private:
  const std::vector<std::string>* dictionary_ = nullptr;
};

// The hit's source, one name: a keyed filter.
class TTestUserFilter : public TNameFilter {
  ADV_CLASS(TTestUserFilter, TNameFilter)

  TTestUserFilter() = default;
  explicit TTestUserFilter(std::string_view user) { SetText(user); }

  bool Accepts(THit& hit) override { return Matches(hit.Source()); }
  bool HasHitText() const override { return true; }
  void GetHitText(THit& hit, std::string& text) const override { text.assign(hit.Source()); }
};

// Hits from a day number on: not keyed.
class TTestDayFilter : public TFilter {
  ADV_CLASS(TTestDayFilter, TFilter)

  TTestDayFilter() { SetEnabled(true); }
  explicit TTestDayFilter(int32_t first_day) : TTestDayFilter() { first_day_ = first_day; }

  bool Accepts(THit& hit) override { return hit.GetDayNumber() >= first_day_; }
  int32_t GetValueCount() const override { return 0; }
  void Assign(const TAdvObject* source) override {
    inherited::Assign(source);
    first_day_ = static_cast<const TTestDayFilter*>(source)->first_day_;
  }

 private:
  int32_t first_day_ = 0;
};

// A level stand-in: active filters, then sites counted for the hits that
// pass them all.
class TTestLevel : public TSummary, public TKeyedMember {
  ADV_CLASS(TTestLevel, TSummary)

  TTestLevel() : sites_(MakeRef<TTestSites>()) {}

  void AddFilter(TRef<TFilter> filter) { active_.push_back(std::move(filter)); }
  TTestSites& Sites() const { return *sites_; }

  TKeyedMember* KeyedMember() override { return this; }
  std::string_view KeyedKind() const override { return "TLevel"; }
  int32_t ActiveFilterCount() const override { return static_cast<int32_t>(active_.size()); }
  TFilter* ActiveFilter(int32_t index) const override {
    return active_[static_cast<std::size_t>(index)].get();
  }
  void RemoveActiveFilter(int32_t index) override { active_.erase(active_.begin() + index); }

  void Prepare() override { sites_->Prepare(); }
  TSummary* AddHit(THit& hit) override {
    for (const TRef<TFilter>& filter : active_) {
      if (!filter->Accepts(hit)) return this;
    }
    TSummary::AddHit(hit);
    sites_->AddHit(hit);
    return this;
  }
  void Complete() override { sites_->Complete(); }

 private:
  TRef<TTestSites> sites_;
  std::vector<TRef<TFilter>> active_;
};

// A hit as a reader hands it over.
struct TTestHit {
  const char* source;
  const char* destination;
  uint32_t agent;
  uint32_t bytes_in;
  uint32_t bytes_out;
  uint32_t duration;
  int32_t day;
};

inline void FillHit(THit& hit, const TTestHit& fields) {
  hit.Clear();
  hit.SetSource(fields.source);
  hit.SetDestination(fields.destination);
  hit.Block().AgentIndex = fields.agent;
  hit.SetBytesIn(fields.bytes_in);
  hit.SetBytesOut(fields.bytes_out);
  hit.SetDuration(fields.duration);
  hit.SetDateTime(fields.day + 0.5);
}

// Feeds `hits` to `summary` through one reused hit.
template <class Summary>
void FeedHits(Summary& summary, const std::vector<TTestHit>& hits) {
  auto hit = MakeRef<THit>();
  for (const TTestHit& fields : hits) {
    FillHit(*hit, fields);
    summary.AddHit(*hit);
  }
}
