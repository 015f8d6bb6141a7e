/*
 * Holds the data behind a screen that sorts items into the aliases of a group. All edits go to a
 * private copy of the group, and Save writes the copy back. The tree is a flat list of rows made
 * from the copy by BuildGroupTree; edits do not touch it, so it must be rebuilt after each one
 * before row numbers are used again. The unassigned list is likewise refreshed only by
 * FindUnassigned.
 */
#include "views/summaries/ResolveGroupModels.h"

#include <algorithm>
#include <set>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvStrings.h"
#include "model/selection/Catalogues.h"
#include "views/summaries/SummaryFinds.h"

// An alias row shows its size, as in "Search (3 items)"; a member row shows its bare text.
std::string TAliasListNode::Caption() const {
  if (level > 0) return text;
  return text + " (" + std::to_string(member_count) + " items)";
}

// The group and the catalogue are kept by reference and must outlive the model.
TResolveGroupModel::TResolveGroupModel(TGroupAliases& group, TCatalogue& catalogue)
    : group_(group), catalogue_(catalogue), copy_(MakeRef<TGroupAliases>()) {
  copy_->Assign(&group);
  // The copy is a scratch pad: its edits are published by Save, through the
  // group, never on their own.
  copy_->BeginUpdate();
}

TResolveGroupModel::~TResolveGroupModel() = default;

// Looked up by name on each call, and from the copy, so an unsaved change of the relation already
// counts.
TGroupAliases* TResolveGroupModel::ParentGroup() const {
  if (copy_->Relation().empty()) return nullptr;
  return AdvCast<TGroupAliases>(catalogue_.FindGroup(copy_->Relation()));
}

// Lists each alias, followed by its members if it is expanded. With alias 0 open on two members
// and alias 1 closed, the rows are 0 for the first alias, 1 and 2 for its members, and 3 for the
// second, whose alias_index is 1. Row and alias numbers must therefore not be mixed.
void TResolveGroupModel::BuildGroupTree() {
  // Open aliases are remembered by name before the rows are cleared, since their indexes may have
  // moved. A renamed alias therefore comes back closed.
  std::set<std::string> expanded;
  for (const TAliasListNode& node : tree_) {
    if (node.level == 0 && node.expanded) expanded.insert(node.text);
  }
  tree_.clear();
  for (int32_t i = 0; i < copy_->GetCount(); ++i) {
    const TStringAlias* alias = copy_->GetStringAlias(i);
    TAliasListNode node;
    node.text = alias->Name();
    node.member_count = alias->GetPatternCount();
    node.alias_index = i;
    node.expanded = expanded.count(node.text) > 0;
    node.image = node.expanded ? TAliasListNode::kExpandedImage : TAliasListNode::kCollapsedImage;
    tree_.push_back(node);
    if (!node.expanded) continue;
    for (int32_t m = 0; m < alias->GetPatternCount(); ++m) {
      TAliasListNode member;
      member.text = alias->GetPattern(m);
      member.image = TAliasListNode::kMemberImage;
      member.level = 1;
      member.owner_index = i;
      tree_.push_back(member);
    }
  }
}

bool TResolveGroupModel::IsAliasRow(int32_t row) const {
  return IsRow(row) && tree_[row].level == 0;
}

bool TResolveGroupModel::IsMemberRow(int32_t row) const {
  return IsRow(row) && tree_[row].level == 1;
}

// Gives the alias index for either kind of row: its own for an alias, the owner's for a member,
// and -1 outside the tree.
int32_t TResolveGroupModel::AliasOfRow(int32_t row) const {
  if (!IsRow(row)) return -1;
  return tree_[row].level == 0 ? tree_[row].alias_index : tree_[row].owner_index;
}

void TResolveGroupModel::ToggleExpanded(int32_t row) {
  if (!IsAliasRow(row)) return;
  // The flag is flipped on the old row because the rebuild collects the open names from there.
  tree_[row].expanded = !tree_[row].expanded;
  BuildGroupTree();
}

void TResolveGroupModel::FindUnassigned(const std::vector<std::string>& source,
                                        std::string_view find_text) {
  unassigned_.clear();
  auto access = MakeRef<TGroupAccess>();
  access->SetCatalogue(&catalogue_);
  // Mapping runs against the copy, so edits not yet saved count. When the group has an Unknown
  // name, the items that map to it are the unassigned ones.
  access->SetFile(copy_.get());
  access->Open();
  const TFindMatcher matcher(find_text);
  const std::string& unknown = copy_->Unknown();
  std::string name;
  for (const std::string& item : source) {
    access->Map(item, !unknown.empty(), name);
    const bool unassigned =
        unknown.empty() ? name == item && !group_.ExistsByName(item) : name == unknown;
    if (unassigned && matcher.Matches(item)) unassigned_.push_back(item);
  }
  // Keeps the order the user chose last when the list is filled again.
  SortUnassigned(sort_direction_);
}

void TResolveGroupModel::SortUnassigned(int32_t direction) {
  sort_direction_ = direction < 0 ? -1 : 1;
  std::stable_sort(unassigned_.begin(), unassigned_.end(),
                   [this](const std::string& a, const std::string& b) {
                     // The direction flips the sign of the comparison: for "a" and "b" it is
                     // negative, so "a" comes first with 1 and "b" with -1. A direction of 0
                     // counts as ascending.
                     return StringCompareInsensitive(a, b) * sort_direction_ < 0;
                   });
}

std::string TResolveGroupModel::Footer() const {
  return "Total: " + RealToStringNumber(static_cast<double>(unassigned_.size()), 0);
}

// The index is looked up after ForceByName has made sure the name exists; it holds only until an
// alias is deleted.
int32_t TResolveGroupModel::GetOrAddAlias(std::string_view name) {
  copy_->ForceByName(name);
  return copy_->IndexByName(name);
}

void TResolveGroupModel::AddMembers(int32_t alias_index, const std::vector<std::string>& items) {
  if (!copy_->ExistsByIndex(alias_index)) return;
  TStringAlias* alias = copy_->GetStringAlias(alias_index);
  for (const std::string& item : items) alias->AddPattern(item);
}

void TResolveGroupModel::AddOwnAliases(const std::vector<std::string>& items) {
  // Each item becomes an alias of its own name with itself as the pattern; an alias already there
  // just gains the pattern.
  for (const std::string& item : items) AddMembers(GetOrAddAlias(item), {item});
}

std::string TResolveGroupModel::RemoveQuestion(int32_t row) const {
  if (IsAliasRow(row)) return "Are you sure you want to delete '" + tree_[row].text + "'?";
  if (IsMemberRow(row)) {
    return "Are you sure you want to remove '" + tree_[row].text + "' from this alias group?";
  }
  return {};
}

// Takes out an alias with all its patterns, or one pattern of its owner. Later aliases may move
// down, so rebuild the tree before the next removal.
void TResolveGroupModel::RemoveRow(int32_t row) {
  if (IsAliasRow(row)) {
    copy_->Delete(tree_[row].alias_index);
  } else if (IsMemberRow(row)) {
    copy_->GetStringAlias(tree_[row].owner_index)->RemovePattern(tree_[row].text);
  }
}

void TResolveGroupModel::RenameAlias(int32_t alias_index, std::string_view name) {
  if (!copy_->ExistsByIndex(alias_index) || name.empty()) return;
  TStringAlias* alias = copy_->GetStringAlias(alias_index);
  const int32_t other = copy_->IndexByName(name);
  // Finding no alias, or the renamed one itself, makes this a plain rename.
  if (other < 0 || other == alias_index) {
    alias->SetName(name);
    return;
  }
  // Two aliases of one name would hide one of them: the renamed one joins
  // the alias that has the name already.
  copy_->GetAlias(other)->Merge(*alias);
  // Deleted only after the merge, which still reads from it.
  copy_->Delete(alias_index);
}

// The target must be a member row, so a closed alias takes no drop. A drop within the same alias
// is refused, as it would move nothing.
bool TResolveGroupModel::AcceptsGroupDrop(int32_t source_row, int32_t target_row) const {
  return IsRow(source_row) && IsMemberRow(target_row) &&
         AliasOfRow(target_row) != AliasOfRow(source_row);
}

void TResolveGroupModel::DropOnGroupRow(int32_t source_row, int32_t target_row) {
  if (!AcceptsGroupDrop(source_row, target_row)) return;
  const std::string text = tree_[source_row].text;
  // Only a member is moved. Dragging an alias row adds its name as a pattern to the target's alias
  // and leaves the dragged alias in place.
  if (IsMemberRow(source_row)) {
    copy_->GetStringAlias(tree_[source_row].owner_index)->RemovePattern(text);
  }
  copy_->GetStringAlias(AliasOfRow(target_row))->AddPattern(text);
}

bool TResolveGroupModel::AcceptsUnassignedDrop(int32_t source_row) const {
  return IsMemberRow(source_row);
}

void TResolveGroupModel::DropOnUnassigned(int32_t source_row) {
  if (AcceptsUnassignedDrop(source_row)) RemoveRow(source_row);
}

// Overwrites the contents of the caller's group and keeps the object itself, inside one update
// scope. Dropping the model without this call discards the edits.
void TResolveGroupModel::Save() {
  TUpdateScope update(group_);
  group_.Assign(copy_.get());
  group_.Changed();
}

// Remove works on any focused group row, rename only on an alias. Adding to an existing alias
// needs a row on both sides, while a new alias needs only the item. The multiple entry starts at
// two selected items.
TResolveGroupActions ResolveGroupActionStates(bool group_row_focused, bool alias_row_focused,
                                              bool item_focused, int32_t unassigned_count,
                                              int32_t selected_items) {
  TResolveGroupActions actions;
  actions.rename = alias_row_focused;
  actions.add_existing = group_row_focused && item_focused;
  actions.add_new = item_focused;
  actions.remove = group_row_focused;
  actions.popup_new = unassigned_count > 0;
  actions.popup_selected = group_row_focused;
  actions.popup_multiple = selected_items > 1;
  return actions;
}
