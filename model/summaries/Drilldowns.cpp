/*
 * Keeps lists of drilldowns and works out which of them are on offer as the user enters and leaves
 * dimensions. A manager holds three lists that share the same drilldown objects: the catalogue,
 * those offered and those withdrawn. The calls by name, class or instance look the drilldown up in
 * the catalogue and pass it to the call that does the work, which ignores null. Entering offers
 * and withdraws by the drilldown's own include and exclude lists; leaving takes the includes off
 * and offers the excludes again.
 */
#include "model/summaries/Drilldowns.h"

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvStrings.h"

namespace {

// A null class compares as an empty name, so the comparisons below need no null check of their
// own.
std::string_view NameOf(TSummariesClass summaries_class) {
  return summaries_class ? std::string_view(summaries_class->info.name) : std::string_view();
}

TSummariesClass AsSummariesClass(const void* item) { return static_cast<TSummariesClass>(item); }

// Makes a sorted list whose duplicates (equal Order) are not added again.
TRef<TDrilldowns> NewDrilldowns(bool sorted) {
  auto list = MakeRef<TDrilldowns>();
  if (sorted) {
    list->SetSorted(true);
    list->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
  }
  return list;
}

// Adds a new reference to `drilldown`.
void AddLinked(TDrilldowns& list, TDrilldown* drilldown) {
  list.Add(TRef<TDrilldown>::Linked(drilldown).release());
}

// Shares the drilldowns instead of cloning them, so a change to one of them shows in both lists.
void CopyLinked(TDrilldowns& to, const TDrilldowns& from) {
  to.Clear();
  for (int32_t i = 0; i < from.Count(); ++i) AddLinked(to, from.GetDrilldown(i));
}

void AddClasses(TSummariesClasses& to, const TSummariesClasses& from) {
  for (int32_t i = 0; i < from.Count(); ++i) to.Add(from.GetSummariesClass(i));
}

}  // namespace

// ---- TSummariesClasses

TSummariesClasses::TSummariesClasses() {
  // The list is ordered by class name, not by order of adding, and two classes are duplicates when
  // CompareItem finds their names equal.
  SetSorted(true);
  SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
}

void TSummariesClasses::AddAll(std::initializer_list<TSummariesClass> classes) {
  for (TSummariesClass item : classes) Add(item);
}

// Has to compare the same way as CompareItem, ignoring case, so that looking up a name agrees with
// the sort order.
int32_t TSummariesClasses::CompareClassToName(TAdvClass item, std::string_view name) const {
  return StringCompareInsensitive(NameOf(AsSummariesClass(item)), name);
}

int32_t TSummariesClasses::CompareItem(const void* const& a, const void* const& b) const {
  const int32_t order =
      StringCompareInsensitive(NameOf(AsSummariesClass(a)), NameOf(AsSummariesClass(b)));
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// ---- TDrilldown

TDrilldown::TDrilldown()
    : includes_(MakeRef<TSummariesClasses>()), excludes_(MakeRef<TSummariesClasses>()) {}

// Creating without a class raises, while the name, description and flags below answer with an
// empty text or false.
TRef<TSummaries> TDrilldown::CreateSummaries() const {
  if (!summary_class_) throw EAdvanced(this, "CreateSummaries", "No summary class");
  return summary_class_->Create();
}

std::string TDrilldown::GetName() const {
  return summary_class_ ? std::string(summary_class_->DefaultName()) : std::string();
}

std::string TDrilldown::GetDescription() const {
  return summary_class_ ? std::string(summary_class_->DefaultDescription()) : std::string();
}

bool TDrilldown::ShownByDefault() const {
  return summary_class_ && summary_class_->ShownByDefault();
}

bool TDrilldown::IsDetail() const { return summary_class_ && summary_class_->IsDetail(); }

// A source of another type raises before any field of this class changes. The include and exclude
// lists are copied into this drilldown's own lists, so later additions to one drilldown do not
// reach the other; the class records are shared.
void TDrilldown::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TDrilldown>(source);
  if (!other) throw EAdvAssign(this, source);
  summary_class_ = other->summary_class_;
  view_class_ = other->view_class_;
  includes_->Assign(other->includes_.get());
  excludes_->Assign(other->excludes_.get());
  image_index_ = other->image_index_;
  order_ = other->order_;
}

// ---- TDrilldowns

int32_t TDrilldowns::CompareItem(const TAdvObject* a, const TAdvObject* b) const {
  // Compared and not subtracted, since the difference of two distant orders could overflow. A
  // result of 0 is what makes a list that ignores duplicates treat two drilldowns as the same
  // entry.
  const int32_t first = static_cast<const TDrilldown*>(a)->Order();
  const int32_t second = static_cast<const TDrilldown*>(b)->Order();
  return first < second ? -1 : (first > second ? 1 : 0);
}

// Null is refused with -1, so the searches and CompareItem can use entries unchecked.
int32_t TDrilldowns::Add(TAdvObject* object) {
  if (!object) return -1;
  return inherited::Add(object);
}

void TDrilldowns::Insert(int32_t index, TAdvObject* object) {
  if (object) inherited::Insert(index, object);
}

void TDrilldowns::RemoveObject(const TDrilldown* drilldown) {
  const int32_t index = IndexOfObject(drilldown);
  if (index >= 0) InternalDelete(index);
}

// Searches from the end, so the highest index wins: with matches at 0 and 2 the result is 2.
// Without a match it is -1.
template <class Matches>
int32_t TDrilldowns::FindLast(Matches&& matches) const {
  for (int32_t i = Count() - 1; i >= 0; --i) {
    if (matches(*GetDrilldown(i))) return i;
  }
  return -1;
}

// Adds to the includes already there and does not replace them. A class without a drilldown in
// this list is passed over.
void TDrilldowns::SetIncludes(TSummariesClass summary_class, const TSummariesClasses& classes) {
  if (TDrilldown* drilldown = GetByClass(summary_class)) AddClasses(drilldown->Includes(), classes);
}

void TDrilldowns::SetExcludes(TSummariesClass summary_class, const TSummariesClasses& classes) {
  if (TDrilldown* drilldown = GetByClass(summary_class)) AddClasses(drilldown->Excludes(), classes);
}

void TDrilldowns::SetIncludesOfAll(const TSummariesClasses& summary_classes,
                                   const TSummariesClasses& classes) {
  for (int32_t i = 0; i < summary_classes.Count(); ++i) {
    SetIncludes(summary_classes.GetSummariesClass(i), classes);
  }
}

void TDrilldowns::SetExcludesOfAll(const TSummariesClasses& summary_classes,
                                   const TSummariesClasses& classes) {
  for (int32_t i = 0; i < summary_classes.Count(); ++i) {
    SetExcludes(summary_classes.GetSummariesClass(i), classes);
  }
}

// Compares the addresses of class records, so a class matches only itself and not a class derived
// from it.
int32_t TDrilldowns::IndexOfClass(TSummariesClass summary_class) const {
  return FindLast([&](const TDrilldown& d) { return d.SummaryClass() == summary_class; });
}

int32_t TDrilldowns::IndexOfObject(const TDrilldown* drilldown) const {
  return FindLast([&](const TDrilldown& d) { return &d == drilldown; });
}

// Matches the collection's default name, ignoring case, and not its class name such as TUsers.
int32_t TDrilldowns::IndexOfName(std::string_view name) const {
  return FindLast([&](const TDrilldown& d) { return AsciiEqualsIgnoreCase(d.GetName(), name); });
}

TDrilldown* TDrilldowns::GetByClass(TSummariesClass summary_class) const {
  const int32_t index = IndexOfClass(summary_class);
  return index >= 0 ? GetDrilldown(index) : nullptr;
}

TDrilldown* TDrilldowns::GetByName(std::string_view name) const {
  const int32_t index = IndexOfName(name);
  return index >= 0 ? GetDrilldown(index) : nullptr;
}

TDrilldown* TDrilldowns::GetByInstance(const TSummaries* summaries) const {
  return summaries ? GetByClass(&summaries->Class()) : nullptr;
}

// An unknown name gives an empty reference, but a drilldown found without a summary class raises
// in CreateSummaries.
TRef<TSummaries> TDrilldowns::CreateByName(std::string_view name) const {
  const TDrilldown* drilldown = GetByName(name);
  return drilldown ? drilldown->CreateSummaries() : TRef<TSummaries>();
}

// Null can mean that the class has no drilldown here or that its drilldown has no view class.
TAdvClass TDrilldowns::ViewClassOf(TSummariesClass summary_class) const {
  const TDrilldown* drilldown = GetByClass(summary_class);
  return drilldown ? drilldown->ViewClass() : nullptr;
}

TAdvClass TDrilldowns::ViewClassOfInstance(const TSummaries* summaries) const {
  return summaries ? ViewClassOf(&summaries->Class()) : nullptr;
}

// ---- TDrilldownManager

TDrilldownManager::TDrilldownManager()
    : catalogue_(NewDrilldowns(true)),
      offered_(NewDrilldowns(true)),
      withdrawn_(NewDrilldowns(false)) {}

void TDrilldownManager::Reset() {
  // The withdrawn list has to be emptied first, because Offer refuses what it holds.
  ClearOffers();
  for (int32_t i = 0; i < catalogue_->Count(); ++i) {
    TDrilldown* drilldown = catalogue_->GetDrilldown(i);
    if (drilldown->ShownByDefault()) Offer(drilldown);
  }
}

void TDrilldownManager::ClearOffers() {
  offered_->Clear();
  withdrawn_->Clear();
}

void TDrilldownManager::ClearAll() {
  catalogue_->Clear();
  ClearOffers();
}

// A name the catalogue does not know comes back as null, which Enter ignores.
void TDrilldownManager::EnterByName(std::string_view name) { Enter(catalogue_->GetByName(name)); }

// The order decides conflicts: details are offered first, then the includes, and the excludes are
// withdrawn last, so a dimension that is both offered and excluded ends up withdrawn. With the
// standard rules, entering TUsers offers TSessions and withdraws TDepartments and the mail
// dimensions. The entered drilldown itself stays on offer unless its own excludes name it.
void TDrilldownManager::Enter(TDrilldown* drilldown) {
  if (!drilldown) return;
  for (int32_t i = 0; i < catalogue_->Count(); ++i) {
    TDrilldown* entry = catalogue_->GetDrilldown(i);
    if (entry->IsDetail()) Offer(entry);
  }
  // The lists may be the drilldown's own, which the calls below leave alone.
  const TSummariesClasses& includes = drilldown->Includes();
  for (int32_t i = 0; i < includes.Count(); ++i) OfferByClass(includes.GetSummariesClass(i));
  const TSummariesClasses& excludes = drilldown->Excludes();
  for (int32_t i = 0; i < excludes.Count(); ++i) WithdrawByClass(excludes.GetSummariesClass(i));
}

void TDrilldownManager::EnterByInstance(const TSummaries* summaries) {
  Enter(catalogue_->GetByInstance(summaries));
}

void TDrilldownManager::LeaveByName(std::string_view name) { Leave(catalogue_->GetByName(name)); }

// Includes are only taken off the offer, not withdrawn, so a later Offer can bring them back.
// Excludes return through Include, which lifts their withdrawal and offers them whether or not
// they were on offer before entering.
void TDrilldownManager::Leave(TDrilldown* drilldown) {
  if (!drilldown) return;
  const TSummariesClasses& includes = drilldown->Includes();
  for (int32_t i = 0; i < includes.Count(); ++i) RemoveByClass(includes.GetSummariesClass(i));
  const TSummariesClasses& excludes = drilldown->Excludes();
  for (int32_t i = 0; i < excludes.Count(); ++i) IncludeByClass(excludes.GetSummariesClass(i));
  // Details go only when as many drilldowns are offered as the catalogue holds. With 37 in the
  // catalogue, 36 offered leaves the details in place and 37 removes them.
  if (offered_->Count() != catalogue_->Count()) return;
  for (int32_t i = 0; i < catalogue_->Count(); ++i) {
    TDrilldown* entry = catalogue_->GetDrilldown(i);
    if (entry->IsDetail()) Remove(entry);
  }
}

void TDrilldownManager::LeaveByInstance(const TSummaries* summaries) {
  Leave(catalogue_->GetByInstance(summaries));
}

void TDrilldownManager::IncludeByName(std::string_view name) {
  Include(catalogue_->GetByName(name));
}

// Stronger than Offer: it overrides an earlier withdrawal and does not ask whether the catalogue
// holds the drilldown.
void TDrilldownManager::Include(TDrilldown* drilldown) {
  if (!drilldown) return;
  // Offered holds one entry per Order: a drilldown offered already stays
  // offered once.
  AddLinked(*offered_, drilldown);
  withdrawn_->RemoveObject(drilldown);
}

void TDrilldownManager::IncludeByClass(TSummariesClass summary_class) {
  Include(catalogue_->GetByClass(summary_class));
}

void TDrilldownManager::RemoveByName(std::string_view name) { Remove(catalogue_->GetByName(name)); }

void TDrilldownManager::RemoveByClass(TSummariesClass summary_class) {
  Remove(catalogue_->GetByClass(summary_class));
}

// Leaves no trace in the withdrawn list, which is the difference from Withdraw.
void TDrilldownManager::Remove(TDrilldown* drilldown) {
  if (drilldown) offered_->RemoveObject(drilldown);
}

void TDrilldownManager::OfferByName(std::string_view name) { Offer(catalogue_->GetByName(name)); }

// Does nothing for a drilldown outside the catalogue, already offered or withdrawn. A withdrawal
// therefore outlasts later offers until Include or a cleared list lifts it.
void TDrilldownManager::Offer(TDrilldown* drilldown) {
  if (!drilldown || !catalogue_->Exists(drilldown) || offered_->Exists(drilldown) ||
      withdrawn_->Exists(drilldown)) {
    return;
  }
  AddLinked(*offered_, drilldown);
}

void TDrilldownManager::OfferByClass(TSummariesClass summary_class) {
  Offer(catalogue_->GetByClass(summary_class));
}

void TDrilldownManager::OfferByInstance(const TSummaries* summaries) {
  Offer(catalogue_->GetByInstance(summaries));
}

void TDrilldownManager::WithdrawByName(std::string_view name) {
  Withdraw(catalogue_->GetByName(name));
}

void TDrilldownManager::Withdraw(TDrilldown* drilldown) {
  if (!drilldown) return;
  // Linked before it leaves the offered list, so the drilldown stays alive even if that list held
  // the last other reference. It is recorded even when it was not on offer, which blocks later
  // offers.
  AddLinked(*withdrawn_, drilldown);
  offered_->RemoveObject(drilldown);
}

void TDrilldownManager::WithdrawByInstance(const TSummaries* summaries) {
  Withdraw(catalogue_->GetByInstance(summaries));
}

void TDrilldownManager::WithdrawByClass(TSummariesClass summary_class) {
  Withdraw(catalogue_->GetByClass(summary_class));
}

void TDrilldownManager::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TDrilldownManager>(source);
  if (!other) throw EAdvAssign(this, source);
  // The type check above comes before the lists are cleared, so a wrong source leaves them as they
  // were. Linking the same objects into all three lists matters because RemoveObject finds an
  // entry by address; separate clones would never match the catalogue's.
  CopyLinked(*catalogue_, *other->catalogue_);
  CopyLinked(*offered_, *other->offered_);
  CopyLinked(*withdrawn_, *other->withdrawn_);
}
