/*
 * Implements the shared behaviour of items and collections: making them by class, naming,
 * comparing, copying and storing them. A name and its hash code change together, since Equals
 * tests the hash before the text. Collections take their name from their class record while being
 * constructed, and item access, filters and block counting raise here until a descendant overrides
 * them.
 */
#include "model/summaries/Summaries.h"

#include "foundation/collections/AdvLists.h"
#include "foundation/collections/Hashes.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFilers.h"
#include "model/selection/Filters.h"
#include "model/selection/GroupAliases.h"

// ---- TSummary

TRef<TSummary> TSummary::Create(const TAdvClassInfo& item_class, std::string_view name) {
  TRef<TAdvObject> made(item_class.CreateInstance());
  auto* item = AdvCast<TSummary>(made.get());
  if (!item) {
    throw ESummaries("Create", std::string("Class ") + item_class.name + " is not a summary");
  }
  // Until here `made` owns the instance, so the throw above frees it; now that reference passes to
  // the typed pointer.
  made.release();
  TRef<TSummary> summary(item);
  summary->SetName(name);
  summary->SetFiltered(false);
  return summary;
}

void TSummary::SetName(std::string_view name) { SetNameUnchecked(name); }

void TSummary::NameFresh(std::string_view name, uint32_t hash) {
  name_.Assign(name, pool_);
  // `hash` must be StringHashBase27 of `name`: nothing checks it, and a wrong one makes Equals
  // fail for identical names.
  SetHashCode(hash);
}

void TSummary::SetNameUnchecked(std::string_view name) {
  name_.Assign(name, pool_);
  CalculateHashCode();
}

const std::string& TSummary::GroupName() const {
  static const std::string kNone;
  return run_ ? run_->group_name : kNone;
}

void TSummary::SetGroupName(std::string_view name) {
  // An empty name on an item without run fields is already what GroupName answers, so none are
  // allocated for it.
  if (run_ || !name.empty()) Run().group_name.assign(name);
}

void TSummary::CalculateHashCode() { SetHashCode(StringHashBase27(Name())); }

bool TSummary::Equals(const TAdvHashable* other) const {
  if (!other || other->HashCode() != HashCode()) return false;
  const auto* named = AdvCast<const TSummary>(other);
  return named && AsciiEqualsIgnoreCase(Name(), named->Name());
}

void TSummary::AddBatch(const THitBatch& /*batch*/) {
  Error("AddBatch", "Blocks of hits are not counted here");
}

std::string TSummary::GetGroupName(TGroupAccess& access) const {
  std::string group;
  access.Map(Name(), true, group);
  return group;
}

void TSummary::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TSummary>(source);
  if (!other) throw EAdvAssign(this, source);
  // The hash code came with the source (an item keyed by a value or an index
  // keeps that key), so the name is copied as it is.
  name_.Assign(other->Name(), pool_);
  hits_ = other->hits_;
  SetFirstDay(other->FirstDay());
  SetLastDay(other->LastDay());
  // Bypasses the virtual SetStorage, so copying does not run a descendant's override.
  StoreStorage(other->Storage());
  SetFiltered(other->Filtered());
}

void TSummary::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  std::string name(Name());
  filer.Field("Name").DefineString(name);
  // An unchanged name skips SetName and keeps its hash code; a collection given a name other than
  // its default raises there.
  if (name != Name()) SetName(name);
}

// ---- Class records

const TSummariesClassInfo& TSummaries::SummariesClass() {
  static const TSummariesClassInfo info = TSummariesClassInfo::Of<TSummaries>();
  return info;
}

TRef<TSummaries> TSummariesClassInfo::Create() const {
  TRef<TAdvObject> made(info.CreateInstance());
  auto* collection = AdvCast<TSummaries>(made.get());
  if (!collection) {
    throw ESummaries("Create", std::string("Class ") + info.name + " is not a collection");
  }
  made.release();
  return TRef<TSummaries>(collection);
}

summaries_detail::TClassDefaults::TClassDefaults(TSummaries* owner,
                                                 const TSummariesClassInfo& info) {
  owner->ApplyClassDefaults(info);
}

// ---- TSummaries

TSummaries::TSummaries() { ApplyClassDefaults(SummariesClass()); }

void TSummaries::ApplyClassDefaults(const TSummariesClassInfo& info) {
  // Runs once for each class record in the constructor chain, base first, so the most derived
  // class's name replaces the earlier ones and the hash code follows.
  SetNameUnchecked(info.DefaultName());
  description_.assign(info.DefaultDescription());
}

void TSummaries::SetName(std::string_view name) {
  // The exemption compares the class name's text, so a class derived from TGroups under another
  // name is still held to its default.
  if (name != Class().DefaultName() && std::string_view(ClassName()) != "TGroups") {
    throw ESummaries(std::string(), "TSummaries.SetName(" + std::string(name) +
                                        ") - Cannot set name other than DefaultName!");
  }
  inherited::SetName(name);
}

TRef<TFilter> TSummaries::Filter(const TSummary& /*item*/) {
  throw EAdvanced(this, "Filter", "Filter not defined");
}

TRef<TFilter> TSummaries::Filter(const TAdvList& /*items*/) {
  throw EAdvanced(this, "Filter", "Filters not defined");
}

void TSummaries::AddMembers(TAdvList& list, TSummary& item) { list.Add(item.Link()); }

void TSummaries::MergeFrom(TSummaries& source) {
  // Moves the source's own iteration state, so this must not be called from inside a walk over the
  // same source.
  source.First();
  while (source.More()) {
    if (TSummary* item = source.Next()) MergeItem(*item);
  }
}

void TSummaries::Delete(TSummary& /*item*/) { Error("Delete", "Delete not implemented."); }

TSummary* TSummaries::Force(std::string_view /*name*/) {
  throw EAdvanced(this, "Force", "Force not implemented.");
}

TSummary* TSummaries::Get(std::string_view /*name*/) {
  throw EAdvanced(this, "Get", "Get not implemented.");
}

std::string TSummaries::GetCaption() const {
  if (qualifier_.empty()) return std::string(Name());
  // Name "Users" with qualifier "Staff" gives "Users (Staff)" here, and just "Staff" from GetNoun.
  return std::string(Name()) + " (" + qualifier_ + ")";
}

std::string TSummaries::GetNoun() const {
  return qualifier_.empty() ? std::string(Name()) : qualifier_;
}

void TSummaries::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TSummaries>(source);
  if (!other) throw EAdvAssign(this, source);
  // The level is not copied: the target keeps the one it had. The inherited part has already
  // copied the name directly, without SetName's check.
  description_ = other->description_;
  qualifier_ = other->qualifier_;
}
