/*
 * Tests a hit's text against chosen values and, through an alias group, against what those values
 * stand for. Prepare follows the group's relations and then either expands the includes into masks
 * or, when a group in the chain uses wildcards, opens accessors that map the text up to the
 * included names. Matches needs that preparation and compares the mask answer with sense_.
 * TCriteria hands its borrowed catalogue to its criteria and joins the descriptions of the active
 * ones.
 */
#include "model/selection/Criteria.h"

#include <algorithm>

#include "foundation/persistence/AdvFilers.h"
#include "model/ModelContext.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/StringMasks.h"

namespace {

TRef<TAdvStrings> NewValueList() {
  TRef<TAdvStrings> list = MakeRef<TAdvStrings>();
  list->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
  list->SetSorted(true);
  list->SetSeparator(", ");
  return list;
}

// A list read back from a file keeps the criterion's ordering rules.
void KeepValueRules(TRef<TAdvStrings>& list) {
  // A list stored as nil comes back empty here, and the class dereferences its lists without a
  // test.
  if (!list) {
    list = NewValueList();
    return;
  }
  list->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
  list->SetSorted(true);
  list->SetSeparator(", ");
}


}  // namespace

// ---- TCriterion ----------------------------------------------------------------

TCriterion::TCriterion()
    : includes_(NewValueList()),
      excludes_(NewValueList()),
      values_(NewValueList()),
      masks_(MakeRef<TStringMasks>()) {}

TCriterion::~TCriterion() {
  for (TRef<TGroupAccess>& access : accessors_) access->Close();
}

TAliases* TCriterion::FindGroup(std::string_view name) const {
  if (!catalogue_ || name.empty()) return nullptr;
  return catalogue_->FindGroup(name);
}

TCatalogue* TCriterion::AccessCatalogue() const {
  TCatalogue* program = ModelContext().ApplicationCatalogue();
  return program ? program : catalogue_;
}

void TCriterion::Prepare() {
  masks_->Clear();
  accessors_.clear();
  sense_ = style_ == TCriterionStyle::Include;
  TAliases* group = FindGroup(aliases_);
  if (!group) {
    for (int32_t i = 0; i < includes_->Count(); ++i) masks_->AddMask("", includes_->GetString(i), true);
    return;
  }

  // The relation chain of the group; a group met again, or a chain longer
  // than any accessor follows, ends it.
  std::vector<TAliases*> chain;
  bool wildcards = false;
  for (TAliases* link = group; link && chain.size() < TGroupAccess::kMaxChain;
       link = FindGroup(GroupRelation(link))) {
    if (std::find(chain.begin(), chain.end(), link) != chain.end()) break;
    chain.push_back(link);
    const auto* strings = AdvCast<TStringAliases>(link);
    wildcards = wildcards || (strings && strings->Wildcards());
  }
  chain_ = std::move(chain);
  expanded_.clear();  // a mask error may have ended the last expansion

  if (wildcards) {
    for (TAliases* link : chain_) {
      TRef<TGroupAccess> access = MakeRef<TGroupAccess>();
      access->SetCatalogue(AccessCatalogue());
      access->SetFile(link);
      access->Open();
      // Put in front, so the last relation maps first. For Departments related to Usernames,
      // Matches turns a login into a user name and that into a department, which is what the
      // includes hold.
      accessors_.insert(accessors_.begin(), std::move(access));
    }
    for (int32_t i = 0; i < includes_->Count(); ++i) masks_->AddMask("", includes_->GetString(i), true);
  } else if (!group->Unknown().empty() && includes_->Exists(group->Unknown())) {
    // The unassigned values are chosen: pass what belongs to no alias left
    // out, by matching the aliases left out and inverting the sense.
    for (int32_t i = 0; i < group->GetCount(); ++i) {
      const TAlias* alias = group->GetAlias(i);
      // Say the aliases are Sales and Support, and Sales and the unknown name are included: only
      // Support and its patterns become masks. Once the sense flips from true to false, a text
      // matching Support fails, while one of Sales or of no alias passes.
      if (includes_->Exists(alias->Name())) continue;
      masks_->AddMask("", alias->Name(), true);
      if (const auto* strings = AdvCast<TStringAlias>(alias)) Expand(strings->Patterns(), 1);
    }
    sense_ = !sense_;
  } else {
    Expand(*includes_, 0);
  }
  // The chain borrows group pointers that are good only while the catalogue keeps those groups, so
  // none is held after preparing.
  chain_.clear();
  expanded_.clear();
}

void TCriterion::Expand(const TAdvStrings& texts, std::size_t depth) {
  TAliases* group = depth < chain_.size() ? chain_[depth] : nullptr;
  for (int32_t i = 0; i < texts.Count(); ++i) {
    const std::string& text = texts.GetString(i);
    // The name itself is a mask too, even when it has an alias. Including Sales, whose pattern is
    // Fred, whose own pattern in the next group is fsmith, gives the masks Sales, Fred and fsmith.
    masks_->AddMask("", text, true);
    if (!group) continue;
    const auto* alias = AdvCast<TStringAlias>(group->FindByName(text));
    if (alias && expanded_.emplace(depth, alias).second) Expand(alias->Patterns(), depth + 1);
  }
}

bool TCriterion::Matches(std::string_view text) {
  std::string_view value = text;
  for (std::size_t i = 0; i < accessors_.size(); ++i) {
    // The value may point into the buffer written last, so the output alternates: accessors 0, 1
    // and 2 write to buffers 0, 1 and 0. A single buffer would be overwritten while it is being
    // read.
    std::string& mapped = mapped_[i & 1];
    accessors_[i]->Map(value, true, mapped);
    value = mapped;
  }
  // Lookup into a kept buffer: a mask set's Matches would build a new name.
  return masks_->Lookup(value, answer_) == sense_;
}

void TCriterion::Unprepare() {
  for (TRef<TGroupAccess>& access : accessors_) access->Close();
  accessors_.clear();
  masks_->Clear();
}

void TCriterion::GetName(std::string& text) const {
  std::string_view name = ClassName();
  constexpr std::size_t kSuffix = 9;  // "Criterion"
  // Takes off the first letter and the last nine without checking what they are. TUsersCriterion
  // has 15 letters, so 5 are kept from the second on, giving Users; TCriterion has just 10 and
  // gives an empty name.
  text.assign(name.size() > 1 + kSuffix ? name.substr(1, name.size() - 1 - kSuffix) : "");
}

void TCriterion::GetSummaryNames(TAdvStrings& names) const {
  names.Clear();
  std::string name;
  GetName(name);
  std::size_t at = name.find(" / ");
  if (at == std::string::npos) {
    names.Add(name);
    return;
  }
  names.Add(std::string_view(name).substr(0, at));
  names.Add(std::string_view(name).substr(at + 3));
}

void TCriterion::ExcludeValue(std::string_view text) {
  if (!includes_->Exists(text)) excludes_->Add(text);
}

// The style, the offered values and the catalogue are kept.
void TCriterion::Clear() {
  includes_->Clear();
  excludes_->Clear();
  aliases_.clear();
}

bool TCriterion::IsActive() const { return EnabledForRun() && includes_->Count() > 0; }

std::string TCriterion::GetDescription() const {
  if (includes_->Count() == 0) return {};
  std::string text(CriterionStyleCaptions[style_ == TCriterionStyle::Include ? 1 : 0]);
  text += ": ";
  text += includes_->GetAsText();
  return text;
}

void TCriterion::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto& other = static_cast<const TCriterion&>(*source);
  if (&other == this) return;
  // Masks and accessors are not copied, so a copy has to be prepared for itself before it can
  // match.
  aliases_ = other.aliases_;
  includes_->Assign(other.includes_.get());
  excludes_->Assign(other.excludes_.get());
  values_->Assign(other.values_.get());
  style_ = other.style_;
  catalogue_ = other.catalogue_;
}

void TCriterion::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Aliases").DefineString(aliases_);
  filer.Field("Includes").DefineObject(includes_);
  // The filer may have put another list here or none, so the rules are set again at once.
  KeepValueRules(includes_);
  filer.Field("Excludes").DefineObject(excludes_);
  KeepValueRules(excludes_);
  auto style = static_cast<uint8_t>(style_);
  filer.Field("Style").DefineEnumerated(style);
  // A stored byte other than 0 is taken as Include.
  style_ = style == 0 ? TCriterionStyle::Exclude : TCriterionStyle::Include;
}

// ---- TCriteria -----------------------------------------------------------------

TCriterion* TCriteria::GetCriterion(int32_t index) const {
  TFilter* filter = GetFilter(index);
  auto* criterion = AdvCast<TCriterion>(filter);
  if (!criterion) Error("GetCriterion", std::string("Not a criterion: ") + filter->ClassName());
  return criterion;
}

void TCriteria::SetCatalogue(TCatalogue* catalogue) {
  catalogue_ = catalogue;
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (auto* criterion = AdvCast<TCriterion>(GetFilter(i))) criterion->SetCatalogue(catalogue);
  }
}

int32_t TCriteria::IndexOfClass(const TAdvClassInfo& criterion_class) const {
  for (int32_t i = GetCount() - 1; i >= 0; --i) {
    // Compares the class itself by address, so a descendant does not count.
    if (&GetFilter(i)->ClassType() == &criterion_class) return i;
  }
  return -1;
}

TCriterion* TCriteria::ForceCriterion(const TAdvClassInfo& criterion_class) {
  int32_t index = IndexOfClass(criterion_class);
  if (index < 0) {
    // Checked before creation, because the new object is cast to TFilter without a test.
    if (!criterion_class.InheritsFrom(TCriterion::ClassInfo())) {
      Error("ForceCriterion", std::string("Not a criterion class: ") + criterion_class.name);
    }
    Add(static_cast<TFilter*>(criterion_class.CreateInstance()));
    index = GetCount() - 1;
  }
  TCriterion* criterion = GetCriterion(index);
  criterion->SetCatalogue(catalogue_);
  criterion->Values().Clear();
  return criterion;
}

void TCriteria::ForceCriteria(const std::vector<const TAdvClassInfo*>& classes) {
  for (const TAdvClassInfo* criterion_class : classes) ForceCriterion(*criterion_class);
}

namespace {

// The titles of the list's active criteria, each with what `add` appends,
// joined by `separator`.
template <class Add>
std::string JoinActive(const TCriteria& criteria, std::string_view separator, Add add) {
  std::string joined;
  std::string title;
  for (int32_t i = 0; i < criteria.GetCount(); ++i) {
    const auto* criterion = AdvCast<TCriterion>(criteria.GetFilter(i));
    // Members that are no criteria are passed over rather than raising an error, as GetCriterion
    // would.
    if (!criterion || !criterion->IsActive()) continue;
    criterion->GetTitle(title);
    if (!joined.empty()) joined += separator;
    joined += title;
    add(*criterion, joined);
  }
  return joined;
}

}  // namespace

std::string TCriteria::GetNames() const {
  return JoinActive(*this, ", ", [](const TCriterion&, std::string&) {});
}

std::string TCriteria::GetDescription() const {
  return JoinActive(*this, "; ", [](const TCriterion& criterion, std::string& joined) {
    // A member titled Users reads "Users include: fred, mary"; members are parted by semicolons
    // because commas already separate the values.
    joined += ' ';
    joined += criterion.GetDescription();
  });
}

void TCriteria::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // A source that is no TCriteria has no catalogue to give, so the present one stays.
  if (const auto* other = AdvCast<TCriteria>(source)) catalogue_ = other->catalogue_;
}
