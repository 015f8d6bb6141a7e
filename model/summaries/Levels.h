#pragma once

// Levels of an interactive analysis and drilldown paths.
//
// TLevel: one level: the collections it computes, its filters (TSelects), its
// individual hits (THitSummary) and its page views (TPageSummary), with the
// routing that hands a hit only to the objects counting its protocol.
// TLevels: a drilldown path, the levels with a current position and filters
// for all of them; also a report branch whose sibling levels are fed by key
// (TSummaryList's keyed dispatch). THitSummary: the individual hits a level
// keeps, as compact copies (TKeptHits).
//
// A run: the caller sets FirstDay, LastDay and the storage, calls Prepare,
// AddHit for every hit, Complete. Each worker runs its own copy (Clone before
// Prepare); the copies are merged, member by member, into the root on one
// thread after all workers have stopped. Collections made at Prepare (the
// sources of derived ones) come from the model context's drilldown
// catalogue, which is only read.
//
// Not stored. Not locked: one thread at a time per copy.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "model/summaries/Departments.h"
#include "model/summaries/HitBatches.h"
#include "model/summaries/KeptHits.h"
#include "model/summaries/Selects.h"
#include "model/summaries/SummaryLists.h"
#include "model/summaries/Summaries.h"

class TPageSummary;
class TPageViews;

// The individual hits of a level.
class THitSummary : public TSummary {
  ADV_CLASS(THitSummary, TSummary)

  THitSummary() = default;

  TKeptHits& HitList() { return hits_; }
  const TKeptHits& HitList() const { return hits_; }

  // Counts the hit and keeps a copy of it (the reader reuses its hit); a hit
  // with content (ContentOffset 0 or more) sets the list's HasContent.
  TSummary* AddHit(THit& hit) override;
  // HasContent := false.
  void Prepare() override;
  // Count 0, the hits released.
  void Reset() override;
  // Counts added; the other's hits added, their texts shared.
  void Merge(const TSummary& other) override;
  // The summary's fields and the hits.
  void Assign(const TAdvObject* source) override;

 protected:
  ~THitSummary() override = default;

 private:
  TKeptHits hits_;
};

class TLevel : public TSummary, public TLevelCollections, public TKeyedMember {
  ADV_CLASS(TLevel, TSummary)

  // Position of Current that shows the individual hits, and the page views.
  static constexpr int32_t kShowHits = -1;
  static constexpr int32_t kShowPages = -2;

  TLevel();

  // The items chosen in the previous level to reach this one. Owned.
  TSummaryList& Selected() const { return *selected_; }
  uint32_t ProtocolMask() const { return protocol_mask_; }
  void SetProtocolMask(uint32_t mask) { protocol_mask_ = mask; }
  TSummariesList& Summaries() const { return *summaries_; }
  THitSummary& HitSummary() const { return *hit_summary_; }
  TPageSummary& Pages() const { return *pages_; }
  TSelects& Selects() const { return *selects_; }
  bool ShowSummaries() const { return show_summaries_; }
  void SetShowSummaries(bool show) { show_summaries_ = show; }
  bool ShowHits() const { return show_hits_; }
  void SetShowHits(bool show) { show_hits_ = show; }
  bool ShowPages() const { return show_pages_; }
  void SetShowPages(bool show) { show_pages_ = show; }
  // The collection on show; kShowHits, kShowPages.
  int32_t Current() const { return current_; }
  void SetCurrent(int32_t current) { current_ = current; }
  // Set by Prepare: the level counts or filters profile categories.
  bool ShowsCategories() const { return shows_categories_; }

  // Every collection, the hits and the page views reset; the collections
  // stay.
  virtual void ResetSummaries();
  // Collections without items deleted, last to first; Current kept within.
  virtual void DropEmpty();
  // Current := the first collection of more than one item; else 0, or -1
  // without collections.
  virtual void SelectFirstUseful();
  // Adds a new reference to the collection unless an equal one (same name)
  // is held; answers its position.
  virtual int32_t AddSummaries(TSummaries& collection);
  virtual void DeleteSummaries(int32_t position);
  // The last collection of that default name (ignoring case), or none.
  virtual TSummaries* GetSummariesByName(std::string_view name) const;
  // Same name (ignoring case), the very same selected items in the same
  // order, and the same ShowHits and ShowPages.
  virtual bool IsSameAs(const TLevel& other) const;
  // The collection at Current, or none.
  virtual TSummaries* GetCurrentSummaries() const;
  // The last collection of exactly that class; -1 for none.
  virtual int32_t IndexOfClass(const TAdvClassInfo& summaries_class) const;
  // The last collection of that name (ignoring case); -1 for none.
  virtual int32_t IndexOfName(std::string_view name) const;
  // The position of the (n+1)-th collection with items; the last position
  // when fewer have items; -1 without collections.
  virtual int32_t IndexOfNonEmpty(int32_t n) const;
  virtual bool ExistsIndex(int32_t position) const;
  virtual bool AnyHasItems() const;
  virtual int32_t CountNonEmptyBeforeCurrent() const;
  virtual int32_t CountNonEmpty() const;

  int32_t GetSummaryCount() const { return summaries_->Count(); }
  // Borrowed.
  TSummaries* GetSummary(int32_t position) const;
  TKeptHits& GetHits() const { return hit_summary_->HitList(); }
  // A new list of the page views; the caller owns it.
  TRef<TPageViews> BuildPageViews() const;
  // Profiled hits are needed: ShowsCategories or ShowPages, or a categories
  // filter or profiles criterion in force.
  bool RequiresProfiling() const override;

  // See the .cpp for each step.
  void Prepare() override;
  // Counts the hit; when the filters accept it, every object counting its
  // protocol gets it. A protocol code above 10 reaches none. Objects that
  // count blocks of hits get the hit with the others of its block (see
  // FlushHits); the others get it at once.
  TSummary* AddHit(THit& hit) override;
  // Hands the accepted hits still held in the block to the objects that
  // count blocks. The level does so when the block is full, when a hit of
  // another protocol comes, before Complete and Merge, and before it hands
  // out a collection (GetSummary and whatever reads through it), so that
  // nothing reads a count short of a hit.
  void FlushHits() const;
  void Complete() override;
  // Count 0; collections, selected items and filters dropped; hits and page
  // views reset.
  void Reset() override;
  // Counts, collections member by member, hits and page views; a level of
  // other collections raises and merges nothing of them.
  void Merge(const TSummary& other) override;
  // The selected items' counted hits.
  uint64_t GetCountedHits() const override;
  // Every setting and member: a copy counts as the original does. Selected
  // holds the very same items.
  void Assign(const TAdvObject* source) override;

  // TLevelCollections.
  TSummaries* CollectionByDefaultName(std::string_view default_name) override;

  // TKeyedMember: the filters in force.
  TKeyedMember* KeyedMember() override { return this; }
  std::string_view KeyedKind() const override { return "TLevel"; }
  int32_t ActiveFilterCount() const override;
  TFilter* ActiveFilter(int32_t index) const override;
  void RemoveActiveFilter(int32_t index) override;

 protected:
  ~TLevel() override;

 private:
  // Step 2 of Prepare.
  void AddSources();
  // Step 3 of Prepare, for one collection.
  void PrepareRouting(TSummaries& collection, bool filtered);
  bool FiltersRequireProfiling() const;

  TRef<TSummaryList> selected_;
  uint32_t protocol_mask_ = kAllProtocols;
  TRef<TSummariesList> summaries_;
  TRef<THitSummary> hit_summary_;
  TRef<TPageSummary> pages_;
  TRef<TSelects> selects_;
  bool show_summaries_ = false;
  bool show_hits_ = false;
  bool show_pages_ = false;
  bool shows_categories_ = false;
  int32_t current_ = 0;
  // Step 4 of Prepare: the objects that count blocks taken apart.
  void PrepareBatches();

  // Between Prepare and Complete: for each protocol code, the objects that
  // count its hits one by one, and those that count blocks of them; each
  // fed last to first. Borrowed.
  std::array<std::vector<TSummary*>, 11> by_protocol_;
  std::array<std::vector<TSummary*>, 11> batched_;
  // The accepted hits of one protocol not yet handed to batched_; made at
  // Prepare when any object counts blocks.
  std::unique_ptr<THitBatch> batch_;
  mutable bool flushing_ = false;
  // Filters whose work keyed dispatch took over for this run.
  std::vector<TRef<TFilter>> keyed_away_;
};

class TLevels : public TSummary {
  ADV_CLASS(TLevels, TSummary)

  TLevels();

  // Owned.
  TSummaryList& Levels() const { return *levels_; }
  TSelects& Selects() const { return *selects_; }
  int32_t Current() const { return current_; }
  void SetCurrent(int32_t current) { current_ = current; }

  // The level at Current, or none. Borrowed.
  virtual TLevel* GetCurrent() const;
  // The first level, or none. Borrowed.
  virtual TLevel* GetFirst() const;
  // Current := 0 (-1 for an empty path); the first level shows its hits.
  virtual void GoFirst();
  // Current - 1 when above 0; Current + 1 when below the last.
  virtual void Back();
  virtual void Forward();
  // The levels after Current deleted; the remaining levels' individual hits
  // released.
  virtual void Truncate();
  // Adds a new reference to the level; answers its position.
  virtual int32_t AddLevel(TLevel& level);
  virtual bool ExistsIndex(int32_t position) const;
  virtual void DeleteLevel(int32_t position);

  int32_t GetCount() const { return levels_->Count(); }
  // Borrowed.
  TLevel* GetLevel(int32_t position) const;
  // Deletes levels from the end, or adds empty places.
  void SetCount(int32_t count) { levels_->SetCount(count); }
  // A categories filter among the path's value filters, or a level that
  // requires profiling.
  bool RequiresProfiling() const override;

  // Opens the filters, then prepares the levels with keyed dispatch allowed.
  void Prepare() override;
  TSummary* AddHit(THit& hit) override;
  void Complete() override;
  void Reset() override;
  // Level by level; a path of another length raises and merges nothing.
  void Merge(const TSummary& other) override;
  void Assign(const TAdvObject* source) override;

 protected:
  ~TLevels() override;

 private:
  TRef<TSummaryList> levels_;
  int32_t current_ = -1;
  TRef<TSelects> selects_;
};

// The profiling test over the roots of an analysis's workers: true when any
// root (a level or path) requires profiled hits; asked from the last root
// to the first, the first true ends it.
bool RootsRequireProfiling(const std::vector<TSummary*>& roots);
