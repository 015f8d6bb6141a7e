/*
 * Counts a stream of hits for one analysis level, or for a path of levels, and merges the counts
 * of separate copies. Prepare opens the filters and sorts the borrowed counting objects into lists
 * by protocol code; AddHit filters a hit and feeds those lists, some objects at once and others
 * through a shared block; Complete empties the block, derives collections from their sources and
 * drops the lists. A path puts its own filters in front of the same cycle in its levels.
 */
#include "model/summaries/Levels.h"

#include <algorithm>

#include "foundation/objects/AsciiCase.h"
#include "foundation/objects/ResetWatches.h"
#include "model/ModelContext.h"
#include "model/hits/Hits.h"
#include "model/selection/CategoriesFilters.h"
#include "model/selection/CriterionKinds.h"
#include "model/summaries/Categories.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "model/summaries/FiniteSummaries.h"
#include "model/summaries/PageSummaries.h"

namespace {

bool IsProfileFilter(const TFilter* filter) {
  return AdvCast<const TCategoriesFilter>(filter) || AdvCast<const TProfilesCriterion>(filter);
}

// Open selects stay open (a copy of open selects is open with its own
// filters in force); closed ones are opened with the program's catalogue
// when none was given.
void OpenSelects(TSelects& selects) {
  if (!selects.IsOpen()) {
    if (!selects.Catalogue()) selects.SetCatalogue(ModelContext().ApplicationCatalogue());
    selects.Open();
  }
  selects.Active().Sort();
}

// Copies the list's members by reference (the very same objects).
void LinkAll(TSummaryList& to, const TSummaryList& from) {
  // Emptied first, so the two lists must be different objects. Linked takes a further reference,
  // and release hands it to the list.
  to.Clear();
  for (int32_t i = 0; i < from.Count(); ++i) to.Add(TRef<TSummary>::Linked(from.Member(i)).release());
}

}  // namespace

// ---- THitSummary

TSummary* THitSummary::AddHit(THit& hit) {
  TSummary::AddHit(hit);
  if (hit.ContentOffset() >= 0) hits_.SetHasContent(true);
  hits_.Add(hit);
  return this;
}

// Only the flag is cleared. Hits already kept stay until Reset, so preparing again without a Reset
// adds to them.
void THitSummary::Prepare() { hits_.SetHasContent(false); }

void THitSummary::Reset() {
  inherited::Reset();
  hits_.Clear();
}

void THitSummary::Merge(const TSummary& other) {
  inherited::Merge(other);
  if (const auto* summary = AdvCast<const THitSummary>(&other)) hits_.AddAll(summary->hits_);
}

void THitSummary::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  hits_.CopyFrom(static_cast<const THitSummary*>(source)->hits_);
}

// ---- TLevel

TLevel::TLevel()
    : selected_(MakeRef<TSummaryList>()),
      summaries_(MakeRef<TSummariesList>()),
      hit_summary_(MakeRef<THitSummary>()),
      pages_(MakeRef<TPageSummary>()),
      selects_(MakeRef<TSelects>()) {}

// The overview borrows the first level: it lets go here.
TLevel::~TLevel() { NotifyReset(this, TResetKind::Freed); }

TSummaries* TLevel::GetSummary(int32_t position) const {
  FlushHits();
  return static_cast<TSummaries*>(summaries_->Member(position));
}

// Const, so that readers such as GetSummary can empty the block: the block sits behind a pointer
// and flushing_ is mutable.
void TLevel::FlushHits() const {
  // A collection that reaches back here while it counts the block finds it
  // being handed out already.
  if (!batch_ || batch_->count == 0 || flushing_) return;
  flushing_ = true;
  // Runs on an exception too, so flushing_ cannot stay set and hold back later blocks. The count
  // goes to 0 only here, after the objects have read the block, so that none of its hits is handed
  // out twice.
  struct TDone {
    const TLevel& level;
    ~TDone() {
      level.batch_->count = 0;
      level.flushing_ = false;
    }
  } done{*this};
  const THitBatch& batch = *batch_;
  const std::vector<TSummary*>& routed = batched_[batch.protocol];
  for (auto it = routed.rbegin(); it != routed.rend(); ++it) (*it)->AddBatch(batch);
}

// Moves the objects that count blocks from by_protocol_ to batched_. With A, B and C routed for
// protocol 0 and only B counting blocks, by_protocol_[0] keeps A and C and batched_[0] holds B.
void TLevel::PrepareBatches() {
  bool any = false;
  for (uint32_t code = 0; code < by_protocol_.size(); ++code) {
    std::vector<TSummary*>& routed = by_protocol_[code];
    std::vector<TSummary*>& batched = batched_[code];
    batched.clear();
    // Kept in their order, so each list is fed last to first as before.
    std::erase_if(routed, [&batched](TSummary* object) {
      if (!object->CountsBatches()) return false;
      batched.push_back(object);
      return true;
    });
    any = any || !batched.empty();
  }
  // A non-empty batched_ list therefore means that batch_ exists, which AddHit relies on. The
  // block is reused from run to run, and setting its count to 0 discards hits left by a run that
  // was not completed.
  if (any && !batch_) batch_ = std::make_unique<THitBatch>();
  if (batch_) batch_->count = 0;
}

void TLevel::ResetSummaries() {
  for (int32_t i = 0; i < summaries_->Count(); ++i) summaries_->Member(i)->Reset();
  hit_summary_->Reset();
  pages_->Reset();
}

void TLevel::DropEmpty() {
  for (int32_t i = summaries_->Count() - 1; i >= 0; --i) {
    if (!GetSummary(i)->HasItems()) summaries_->Delete(i);
  }
  // With 3 collections left, a Current of 4 becomes 2. With none left, 0 becomes -1, which is
  // kShowHits; the negative positions stay as they are.
  current_ = std::min(current_, summaries_->Count() - 1);
}

void TLevel::SelectFirstUseful() {
  for (int32_t i = 0; i < summaries_->Count(); ++i) {
    if (GetSummary(i)->GetCount() > 1) {
      current_ = i;
      return;
    }
  }
  current_ = summaries_->Count() > 0 ? 0 : -1;
}

// The position answered may belong to another object than the one passed: a collection of the same
// name already held wins, and the new one is not added.
int32_t TLevel::AddSummaries(TSummaries& collection) {
  for (int32_t i = 0; i < summaries_->Count(); ++i) {
    if (summaries_->Member(i) == &collection ||
        AsciiEqualsIgnoreCase(summaries_->Member(i)->GetName(), collection.GetName())) {
      return i;
    }
  }
  summaries_->Insert(summaries_->Count(), TRef<TSummaries>::Linked(&collection).release());
  return summaries_->Count() - 1;
}

void TLevel::DeleteSummaries(int32_t position) { summaries_->Delete(position); }

TSummaries* TLevel::GetSummariesByName(std::string_view name) const {
  return static_cast<TSummaries*>(summaries_->GetByName(name));
}

bool TLevel::IsSameAs(const TLevel& other) const {
  if (!AsciiEqualsIgnoreCase(GetName(), other.GetName())) return false;
  if (selected_->Count() != other.selected_->Count()) return false;
  for (int32_t i = 0; i < selected_->Count(); ++i) {
    // Items are compared by address, not by content. Assign links the same objects into a copy, so
    // a copied level still matches its original on this point.
    if (selected_->Member(i) != other.selected_->Member(i)) return false;
  }
  return show_hits_ == other.show_hits_ && show_pages_ == other.show_pages_;
}

TSummaries* TLevel::GetCurrentSummaries() const {
  return ExistsIndex(current_) ? GetSummary(current_) : nullptr;
}

int32_t TLevel::IndexOfClass(const TAdvClassInfo& summaries_class) const {
  for (int32_t i = summaries_->Count() - 1; i >= 0; --i) {
    if (&summaries_->Member(i)->ClassType() == &summaries_class) return i;
  }
  return -1;
}

int32_t TLevel::IndexOfName(std::string_view name) const {
  for (int32_t i = summaries_->Count() - 1; i >= 0; --i) {
    if (AsciiEqualsIgnoreCase(summaries_->Member(i)->GetName(), name)) return i;
  }
  return -1;
}

int32_t TLevel::IndexOfNonEmpty(int32_t n) const {
  int32_t seen = 0;
  for (int32_t i = 0; i < summaries_->Count(); ++i) {
    // The && keeps seen from counting empty collections. With items at 0, 2 and 3, n = 1 passes 0
    // (seen becomes 1), skips 1 and answers 2.
    if (GetSummary(i)->HasItems() && seen++ == n) return i;
  }
  return summaries_->Count() - 1;
}

bool TLevel::ExistsIndex(int32_t position) const {
  return position >= 0 && position < summaries_->Count();
}

bool TLevel::AnyHasItems() const { return CountNonEmpty() > 0; }

// The inverse of IndexOfNonEmpty when the current collection has items: with items at 0, 2 and 3,
// Current 2 gives 1, and IndexOfNonEmpty(1) gives 2 again. A negative Current gives 0.
int32_t TLevel::CountNonEmptyBeforeCurrent() const {
  int32_t count = 0;
  for (int32_t i = 0; i < std::min(current_, summaries_->Count()); ++i) {
    if (GetSummary(i)->HasItems()) ++count;
  }
  return count;
}

int32_t TLevel::CountNonEmpty() const {
  int32_t count = 0;
  for (int32_t i = 0; i < summaries_->Count(); ++i) {
    if (GetSummary(i)->HasItems()) ++count;
  }
  return count;
}

TRef<TPageViews> TLevel::BuildPageViews() const { return pages_->BuildPageViews(); }

bool TLevel::FiltersRequireProfiling() const {
  const TFilters& active = selects_->Active();
  for (int32_t i = 0; i < active.GetCount(); ++i) {
    if (IsProfileFilter(active.GetFilter(i))) return true;
  }
  return false;
}

bool TLevel::RequiresProfiling() const {
  return shows_categories_ || show_pages_ || FiltersRequireProfiling();
}

void TLevel::AddSources() {
  // Fixed before the loop: sources appended here are not asked for sources of their own. Two
  // collections with the same source share one, as the second finds what the first added.
  const int32_t present = summaries_->Count();
  for (int32_t i = 0; i < present; ++i) {
    const std::string source = summaries_->Member(i)->GetSourceName();
    if (source.empty() || GetSummariesByName(source)) continue;
    // The catalogue is asked only for what is missing.
    TRef<TSummaries> made = ModelContext().DrilldownCatalogue().CreateByName(source);
    if (made) AddSummaries(*made);
  }
}

void TLevel::PrepareRouting(TSummaries& collection, bool filtered) {
  collection.SetLevel(this);
  if (auto* departments = AdvCast<TDepartments>(&collection)) departments->SetLevelCollections(this);
  collection.SetFirstDay(FirstDay());
  collection.SetLastDay(LastDay());
  collection.SetStorage(Storage());
  collection.SetFiltered(filtered);
  if (!collection.IsHitFed()) return;
  // A protocol must be wanted by both the level and the class. A level mask of 7 and a class mask
  // of 5 leave 5 (binary 101), so the collection joins the lists of codes 0 and 2.
  const uint32_t mask = protocol_mask_ & collection.Class().ProtocolMask();
  if (mask == 0) return;
  if (auto* indexed = AdvCast<TFiniteSummaries>(&collection); indexed && !indexed->IsUseful()) {
    return;
  }
  // Reached only by a collection that will be routed, so categories cut off by the protocol mask
  // do not make the level ask for profiled hits.
  if (AdvCast<TCategories>(&collection)) shows_categories_ = true;
  for (uint32_t code = 0; code < by_protocol_.size(); ++code) {
    if (mask & (1u << code)) by_protocol_[code].push_back(&collection);
  }
}

void TLevel::Prepare() {
  inherited::Prepare();
  shows_categories_ = false;
  keyed_away_.clear();
  // The filters are put in force first, so that what the collections are
  // told (Filtered) and the profiling answer follow the filters in force.
  OpenSelects(*selects_);
  const bool filtered = selects_->Active().GetCount() > 0 || Filtered();
  AddSources();
  for (auto& routed : by_protocol_) routed.clear();
  if (show_summaries_) {
    for (int32_t i = 0; i < summaries_->Count(); ++i) PrepareRouting(*GetSummary(i), filtered);
  }
  for (uint32_t code = 0; code < by_protocol_.size(); ++code) {
    if (!(protocol_mask_ & (1u << code))) continue;
    if (show_hits_) by_protocol_[code].push_back(hit_summary_.get());
    if (show_pages_) by_protocol_[code].push_back(pages_.get());
  }
  // The answer is stored because RemoveActiveFilter may later take the deciding filter out of the
  // active ones.
  if (!shows_categories_) shows_categories_ = FiltersRequireProfiling();
  if (show_summaries_) {
    summaries_->SetFirstDay(FirstDay());
    summaries_->SetLastDay(LastDay());
    summaries_->SetStorage(Storage());
    summaries_->SetFiltered(filtered);
    summaries_->SetKeyedAllowed(false);
    summaries_->Prepare();
  }
  if (show_hits_) hit_summary_->Prepare();
  // Comes last, because it splits the finished routing lists.
  PrepareBatches();
}

TSummary* TLevel::AddHit(THit& hit) {
  TSummary::AddHit(hit);
  const uint8_t protocol = hit.Protocol();
  // Codes above 10 come only from damaged stores: counted, routed nowhere.
  if (protocol >= by_protocol_.size()) return this;
  if (!selects_->Accepts(hit)) return this;
  const std::vector<TSummary*>& routed = by_protocol_[protocol];
  for (auto it = routed.rbegin(); it != routed.rend(); ++it) (*it)->AddHit(hit);
  const std::vector<TSummary*>& batched = batched_[protocol];
  if (batched.empty()) return this;
  // Only a hit bound to a storage sets IndexedStorage, and the storage it
  // is bound to is a mutable one: the block keeps it so, for the rare look
  // up of a text by index.
  auto* storage = const_cast<TStorage*>(hit.IndexedStorage());
  THitBatch& batch = *batch_;
  if (!storage) {
    // A hit holding its texts itself is counted at once, after the block.
    FlushHits();
    for (auto it = batched.rbegin(); it != batched.rend(); ++it) (*it)->AddHit(hit);
    return this;
  }
  // A block has one protocol and one storage, so a change of either sends off the old block first.
  // Three held hits of protocol 0 followed by one of protocol 2 leave a new block with that single
  // hit.
  if (batch.count != 0 && (batch.protocol != protocol || batch.storage != storage)) FlushHits();
  batch.protocol = protocol;
  batch.storage = storage;
  batch.Append(hit);
  if (batch.Full()) FlushHits();
  return this;
}

// The order matters: the block is emptied while batched_ still names its receivers, and the
// collections are completed before the loop below reads some of them as sources.
void TLevel::Complete() {
  FlushHits();
  if (show_summaries_) summaries_->Complete();
  pages_->Complete();
  hit_summary_->Complete();
  if (show_summaries_) {
    for (int32_t i = 0; i < summaries_->Count(); ++i) {
      TSummaries& collection = *GetSummary(i);
      collection.Finish();
      const std::string source_name = collection.GetSourceName();
      // A collection that reports itself finished from its source is left alone. Another goes
      // through a short run of its own, with the source merged in instead of hits; if no source is
      // found, it completes with nothing merged.
      if (source_name.empty() || collection.FinishedFromSource()) continue;
      collection.Prepare();
      if (TSummaries* source = GetSummariesByName(source_name)) collection.MergeFrom(*source);
      collection.Complete();
    }
  }
  for (auto& routed : by_protocol_) routed.clear();
  for (auto& routed : batched_) routed.clear();
  selects_->Close();
  // These filters left the active ones in RemoveActiveFilter, so they are unprepared here one by
  // one, through the references held since then.
  for (const TRef<TFilter>& filter : keyed_away_) filter->Unprepare();
  keyed_away_.clear();
  inherited::Complete();
}

void TLevel::Reset() {
  if (batch_) batch_->count = 0;
  for (auto& routed : batched_) routed.clear();
  inherited::Reset();
  summaries_->Clear();
  hit_summary_->Reset();
  pages_->Reset();
  selects_->Clear();
  selected_->Clear();
}

void TLevel::Merge(const TSummary& other) {
  inherited::Merge(other);
  const auto* level = AdvCast<const TLevel>(&other);
  if (!level) Error("Merge", "Can only merge a level into a level.");
  // Held hits are handed out on both sides first; hits still in the other's block would be missing
  // from the collections merged here.
  FlushHits();
  level->FlushHits();
  summaries_->Merge(*level->summaries_);
  hit_summary_->Merge(*level->hit_summary_);
  pages_->Merge(*level->pages_);
}

uint64_t TLevel::GetCountedHits() const { return selected_->GetCountedHits(); }

void TLevel::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TLevel>(source);
  if (!other) throw EAdvAssign(this, source);
  // The selected items are shared with the original. The routing lists, the block and the filters
  // keyed away are not copied, since the lists point at the original's collections; a copy needs
  // its own Prepare before it gets hits.
  LinkAll(*selected_, *other->selected_);
  summaries_->Assign(other->summaries_.get());
  hit_summary_->Assign(other->hit_summary_.get());
  pages_->Assign(other->pages_.get());
  selects_->Assign(other->selects_.get());
  current_ = other->current_;
  show_summaries_ = other->show_summaries_;
  show_hits_ = other->show_hits_;
  show_pages_ = other->show_pages_;
  protocol_mask_ = other->protocol_mask_;
}

TSummaries* TLevel::CollectionByDefaultName(std::string_view default_name) {
  // GetSummariesByName reads the list without going through GetSummary, so the block is emptied
  // here.
  FlushHits();
  return GetSummariesByName(default_name);
}

int32_t TLevel::ActiveFilterCount() const { return selects_->Active().GetCount(); }

TFilter* TLevel::ActiveFilter(int32_t index) const { return selects_->Active().GetFilter(index); }

// The reference is taken before the deletion, so the filter lives on until Complete unprepares it.
// Filters after the index move down by one.
void TLevel::RemoveActiveFilter(int32_t index) {
  keyed_away_.push_back(TRef<TFilter>::Linked(selects_->Active().GetFilter(index)));
  selects_->Active().Delete(index);
}

// ---- TLevels

TLevels::TLevels() : levels_(MakeRef<TSummaryList>()), selects_(MakeRef<TSelects>()) { Reset(); }

TLevels::~TLevels() = default;

TLevel* TLevels::GetLevel(int32_t position) const {
  return static_cast<TLevel*>(levels_->Member(position));
}

TLevel* TLevels::GetCurrent() const { return ExistsIndex(current_) ? GetLevel(current_) : nullptr; }

TLevel* TLevels::GetFirst() const { return levels_->Count() > 0 ? GetLevel(0) : nullptr; }

void TLevels::GoFirst() {
  current_ = levels_->Count() > 0 ? 0 : -1;
  if (TLevel* first = GetFirst()) first->SetCurrent(TLevel::kShowHits);
}

void TLevels::Back() {
  if (current_ > 0) --current_;
}

void TLevels::Forward() {
  if (current_ < levels_->Count() - 1) ++current_;
}

// With Current 1 of 4 levels, two remain; with Current -1 all are deleted. The hits are released
// in the current level too.
void TLevels::Truncate() {
  if (current_ + 1 < levels_->Count()) levels_->SetCount(std::max(current_ + 1, 0));
  for (int32_t i = 0; i < levels_->Count(); ++i) GetLevel(i)->HitSummary().Reset();
}

int32_t TLevels::AddLevel(TLevel& level) {
  levels_->Insert(levels_->Count(), TRef<TLevel>::Linked(&level).release());
  return levels_->Count() - 1;
}

bool TLevels::ExistsIndex(int32_t position) const {
  return position >= 0 && position < levels_->Count();
}

void TLevels::DeleteLevel(int32_t position) { levels_->Delete(position); }

bool TLevels::RequiresProfiling() const {
  const TDataFilters& filters = selects_->DataFilters();
  for (int32_t i = 0; i < filters.GetCount(); ++i) {
    if (AdvCast<const TCategoriesFilter>(filters.GetFilter(i))) return true;
  }
  return levels_->RequiresProfiling();
}

void TLevels::Prepare() {
  inherited::Prepare();
  OpenSelects(*selects_);
  levels_->SetFiltered(selects_->Active().GetCount() > 0);
  // Allowed here, where sibling levels can be fed by key; a level turns it off for the list of its
  // own collections.
  levels_->SetKeyedAllowed(true);
  levels_->SetFirstDay(FirstDay());
  levels_->SetLastDay(LastDay());
  levels_->SetStorage(Storage());
  levels_->Prepare();
}

TSummary* TLevels::AddHit(THit& hit) {
  // The path counts the hit before its filters, as a level does, so its own count includes hits
  // that reach no level.
  TSummary::AddHit(hit);
  if (selects_->Accepts(hit)) levels_->AddHit(hit);
  return this;
}

void TLevels::Complete() {
  selects_->Close();
  levels_->Complete();
  inherited::Complete();
}

void TLevels::Reset() {
  inherited::Reset();
  levels_->Clear();
  selects_->Clear();
  GoFirst();
}

void TLevels::Merge(const TSummary& other) {
  const auto* path = AdvCast<const TLevels>(&other);
  if (!path) Error("Merge", "Can only merge a path into a path.");
  levels_->Merge(*path->levels_);
  // The path's own count too, as a level's, so a merged root counts every
  // worker's hits.
  inherited::Merge(other);
}

void TLevels::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TLevels>(source);
  if (!other) throw EAdvAssign(this, source);
  levels_->Assign(other->levels_.get());
  selects_->Assign(other->selects_.get());
  current_ = other->current_;
}

bool RootsRequireProfiling(const std::vector<TSummary*>& roots) {
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    // Roots of other classes are passed over without being asked.
    if ((AdvCast<TLevel>(*it) || AdvCast<TLevels>(*it)) && (*it)->RequiresProfiling()) return true;
  }
  return false;
}
