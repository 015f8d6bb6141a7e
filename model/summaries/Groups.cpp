/*
 * Groups the items of a source collection by mapping each item's name through the alias accessor
 * and merging its counters into the group of the resulting name. Binding an alias also builds a
 * chain of parents, one per relation followed, so the catalogue must be set first. Setting the
 * source then groups from the far end of that chain: the last parent reads the source, and each
 * nearer level reads its parent's groups. Member look-ups go back to the source's own items, so
 * they work only while the source is set.
 */
#include "model/summaries/Groups.h"

#include "foundation/objects/AsciiCase.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Filters.h"
#include "model/summaries/FiniteSummaries.h"

TGroups::TGroups() : access_(MakeRef<TGroupAccess>()) {}

TGroups::~TGroups() = default;

TGroupAliases* TGroups::GetGroupAlias() const { return AdvCast<TGroupAliases>(access_->File()); }

void TGroups::SetGroupAlias(TGroupAliases* alias) {
  std::vector<std::string> passed;
  SetGroupAliasChain(alias, passed);
}

// `passed` holds the names bound so far and is shared down the recursion. With A related to B and
// B to A, A gets a parent bound to B; there A is already in `passed`, so B gets none.
void TGroups::SetGroupAliasChain(TGroupAliases* alias, std::vector<std::string>& passed) {
  access_->SetFile(alias);
  // Dropped before the early returns, so no parent of an earlier alias survives.
  parent_.reset();
  if (!alias) return;
  SetName(alias->Name());
  passed.push_back(alias->Name());
  TCatalogue* catalogue = GetCatalogue();
  if (alias->Relation().empty() || !catalogue || passed.size() >= TGroupAccess::kMaxChain) return;
  // A chain that comes back to a group it passed stops before it.
  for (const std::string& name : passed) {
    if (AsciiEqualsIgnoreCase(name, alias->Relation())) return;
  }
  auto* relation = AdvCast<TGroupAliases>(catalogue->FindGroup(alias->Relation()));
  if (!relation) return;
  parent_ = MakeRef<TGroups>();
  // Must precede the recursive call, which looks up the next relation in the parent's own
  // catalogue.
  parent_->SetCatalogue(catalogue);
  parent_->SetGroupAliasChain(relation, passed);
}

template <class Work>
void TGroups::WithAccess(bool chained, Work&& work) {
  const bool was_chained = access_->Chained();
  access_->SetChained(chained);
  access_->Open();
  try {
    work();
  } catch (...) {
    access_->Close();
    access_->SetChained(was_chained);
    throw;
  }
  access_->Close();
  access_->SetChained(was_chained);
}

void TGroups::SetSource(TSummaries* source) {
  // Regrouped again and again (a level's departments four times as it
  // completes): the groups of each grouping reuse the memory of the last.
  Items().SetKeepsPool(true);
  Reset();
  // The parent has to be complete before its groups are merged below; a null source is passed on
  // too, emptying the whole chain.
  if (parent_) parent_->SetSource(source);
  // Set after Reset, which clears it, and before merging, since MergeItem consults it through
  // DropsUnnamed.
  source_ = source;
  if (!source) return;
  item_class_ = &source->Class().ItemClass();
  WithAccess(access_->Chained(), [&] {
    if (parent_) {
      MergeFrom(*parent_);
    } else {
      MergeFrom(*source);
    }
  });
}

TSummary* TGroups::Force(std::string_view name) {
  if (!item_class_) return inherited::Force(name);
  TSummaryHash& items = Items();
  const uint32_t hash = TSummaryHash::HashOf(name);
  if (TSummary* present = items.Get(name, hash)) return present;
  // Made in the table's pool, as TSummary::Create would make it: a
  // regrouping, after the first, reuses the memory of the groups before.
  TRef<TSummary> item(items.ItemPool().Make(*item_class_));
  item->SetName(name);
  item->SetFiltered(false);
  TSummary* made = item.get();
  Add(std::move(item));
  return made;
}

bool TGroups::DropsUnnamed() const {
  const auto* finite = AdvCast<const TFiniteSummaries>(source_);
  return finite && !finite->KeepUnnamed();
}

void TGroups::MergeItem(TSummary& item) {
  // Tests the item's own name, not its group: a named item that maps to an empty group name is
  // still counted.
  if (item.Name().empty() && DropsUnnamed()) return;
  group_ = item.GetGroupName(*access_);
  TSummary* group = Force(group_);
  // For items keeping time spans, MergeMember measures the united spans while Merge adds the
  // durations: 0..9 and 5..14 give 15 against 20.
  if (access_->GetUnionOriginal()) {
    group->MergeMember(item);
  } else {
    group->Merge(item);
  }
}

TRef<TFilter> TGroups::Filter(const TSummary& item) {
  return source_ ? source_->Filter(item) : inherited::Filter(item);
}

TRef<TFilter> TGroups::Filter(const TAdvList& items) {
  return source_ ? source_->Filter(items) : inherited::Filter(items);
}

void TGroups::AddOveralls(TOveralls& overalls) {
  if (source_) source_->AddOveralls(overalls);
}

void TGroups::AddPrimaries(TPrimaries& primaries) {
  if (source_) source_->AddPrimaries(primaries);
}

void TGroups::BeginMembers() {
  if (!source_) return;
  // Chained, because source items are mapped directly here, without passing through the parents'
  // groups. The names are stored in the source's items, so another grouping of that source
  // overwrites them.
  WithAccess(true, [&] {
    source_->First();
    while (source_->More()) {
      TSummary* item = source_->Next();
      if (item) item->SetGroupName(item->GetGroupName(*access_));
    }
  });
}

void TGroups::EndMembers() { access_->Close(); }

void TGroups::GetMembers(TAdvList& list, TSummary& group) {
  if (!source_) return;
  source_->First();
  while (source_->More()) {
    TSummary* item = source_->Next();
    if (item && AsciiEqualsIgnoreCase(item->GroupName(), group.Name())) {
      list.Add(TRef<TSummary>::Linked(item).release());
    }
  }
}

void TGroups::AddMembers(TAdvList& list, TSummary& group) {
  if (!source_) return;
  WithAccess(parent_ != nullptr, [&] {
    source_->First();
    while (source_->More()) {
      TSummary* item = source_->Next();
      if (!item) continue;
      item->GetGroupName(*access_).swap(group_);
      if (AsciiEqualsIgnoreCase(group_, group.Name())) {
        list.Add(TRef<TSummary>::Linked(item).release());
      }
    }
  });
}

std::string TGroups::GetCaption() const {
  if (!source_) return {};
  std::string caption(source_->Name());
  if (const TGroupAliases* alias = GetGroupAlias()) caption += " (" + alias->Name() + ")";
  return caption;
}

std::string TGroups::GetNoun() const {
  if (!source_) return {};
  if (const TGroupAliases* alias = GetGroupAlias()) return alias->Name();
  return std::string(source_->Name());
}

// The alias, parent and item class stay, so SetSource can regroup at once.
void TGroups::Reset() {
  inherited::Reset();
  source_ = nullptr;
}

void TGroups::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TGroups>(source);
  if (!other) throw EAdvAssign(this, source);
  access_->Assign(other->access_.get());
  source_ = other->source_;
  item_class_ = other->item_class_;
  parent_ = other->parent_ ? TRef<TGroups>(AdvClone(other->parent_.get())) : TRef<TGroups>();
}
