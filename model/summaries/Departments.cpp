/*
 * Builds departments by grouping users that another collection holds, and makes filters that pick
 * hits by those users' names. Prepare settles which users are the source, Complete groups them,
 * and Finish binds the group again and regroups when the collection belongs to a level. Each
 * regrouping runs through Group, whose flag lets MergeFrom tell an outside request from the call
 * SetSource makes back into it.
 */
#include "model/summaries/Departments.h"

#include "foundation/objects/AsciiCase.h"
#include "model/ModelContext.h"
#include "model/selection/Catalogues.h"

namespace {
constexpr std::string_view kDepartmentsGroup = "Departments";
constexpr std::string_view kUsers = "Users";
}  // namespace

// ---- TDepartments

TDepartments::TDepartments() { BindGroup(); }

TDepartments::~TDepartments() = default;

void TDepartments::BindGroup() {
  TCatalogue* catalogue = ModelContext().ApplicationCatalogue();
  SetCatalogue(catalogue);
  SetGroupAlias(catalogue ? AdvCast<TGroupAliases>(catalogue->FindGroup(kDepartmentsGroup)) : nullptr);
}

void TDepartments::SetName(std::string_view name) {
  // Binding a group names the collection after it; the group is found
  // ignoring case, so its spelling must not make the collection raise.
  if (AsciiEqualsIgnoreCase(name, DefaultName())) {
    inherited::SetName(DefaultName());
    return;
  }
  inherited::SetName(name);
}

void TDepartments::Prepare() {
  users_.reset();
  inherited::Prepare();
  TSummaries* level_users = collections_ ? collections_->CollectionByDefaultName(kUsers) : nullptr;
  // The own empty collection stands in outside a level, or in one without users, so Complete has a
  // source to group.
  users_ = level_users ? TRef<TSummaries>::Linked(level_users) : TRef<TSummaries>(MakeRef<TUsers>());
}

// The flag is lowered on a throw as well: left raised, it would send the next outside MergeFrom
// straight to the base, past SetSource.
void TDepartments::Group(TSummaries* source) {
  grouping_ = true;
  try {
    SetSource(source);
  } catch (...) {
    grouping_ = false;
    throw;
  }
  grouping_ = false;
}

void TDepartments::Complete() {
  Group(users_.get());
  inherited::Complete();
}

void TDepartments::Finish() {
  inherited::Finish();
  // Outside a level the result of Complete stands, still grouped by the group bound before.
  if (!collections_) return;
  BindGroup();
  // The level is asked again rather than users_ reused, and with the flag down MergeFrom takes the
  // Group path.
  if (TSummaries* level_users = collections_->CollectionByDefaultName(kUsers)) {
    MergeFrom(*level_users);
  }
}

bool TDepartments::FinishedFromSource() {
  // Finish grouped the level's users with the group bound again; the
  // level's regrouping would group the same users with the same group.
  return collections_ && collections_->CollectionByDefaultName(kUsers);
}

void TDepartments::MergeFrom(TSummaries& source) {
  // SetSource walks its source through MergeFrom too: that walk is the
  // base's.
  if (grouping_) {
    inherited::MergeFrom(source);
  } else {
    Group(&source);
  }
}

void TDepartments::AddPrimaries(TPrimaries& primaries) {
  Finish();
  inherited::AddPrimaries(primaries);
}

namespace {
void AddUser(TDepartmentsFilter& filter, const TSummary& user) {
  filter.AddValue(user.GetName());
  // A user that is not a finite summary has no index and adds its name alone.
  if (const auto* indexed = AdvCast<const TFiniteSummary>(&user)) {
    filter.Indexes().Add(indexed->Index());
  }
}
}  // namespace

TRef<TFilter> TDepartments::Filter(const TSummary& item) {
  auto filter = MakeRef<TDepartmentsFilter>();
  AddUser(*filter, item);
  filter->SetEnabled(true);
  return filter;
}

TRef<TFilter> TDepartments::Filter(const TAdvList& items) {
  auto filter = MakeRef<TDepartmentsFilter>();
  for (int32_t i = 0; i < items.Count(); ++i) {
    if (const auto* item = AdvCast<const TSummary>(items.GetObject(i))) AddUser(*filter, *item);
  }
  filter->SetEnabled(true);
  return filter;
}

void TDepartments::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TDepartments>(source);
  if (!other) throw EAdvAssign(this, source);
  // A plain pointer is copied, so the copy asks the same level, which must outlive it too.
  collections_ = other->collections_;
  users_ = other->users_;
}

// ---- TDepartmentsFilter

TDepartmentsFilter::TDepartmentsFilter() : indexes_(MakeRef<TAdvIntegers>()) {
  indexes_->SetSorted(true);
  indexes_->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
}

void TDepartmentsFilter::Clear() {
  inherited::Clear();
  indexes_->Clear();
}

void TDepartmentsFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TDepartmentsFilter>(source);
  if (!other) throw EAdvAssign(this, source);
  indexes_->Clear();
  indexes_->AddAll(*other->indexes_);
}
