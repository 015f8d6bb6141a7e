#pragma once

// Resolve Groups without Qt: a working copy of one alias group, the tree of
// its aliases and members that the dialog lists, the items no alias covers
// yet, and every edit the dialog offers (adding, removing, renaming,
// dragging). Save writes the copy back; without it the group is untouched.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/objects/AdvObjects.h"

class TCatalogue;
class TGroupAliases;

// One row of the group tree.
struct TAliasListNode {
  static constexpr int32_t kExpandedImage = 4;
  static constexpr int32_t kCollapsedImage = 3;
  static constexpr int32_t kMemberImage = 2;

  std::string text;          // the alias name, or the member mask
  int32_t image = kCollapsedImage;
  bool expanded = false;
  int32_t level = 0;         // 0 alias, 1 member
  int32_t member_count = 0;
  int32_t alias_index = -1;  // in the working copy; -1 for members
  int32_t owner_index = -1;  // the alias a member row belongs to

  // "name (n items)" for an alias, the mask for a member.
  std::string Caption() const;
};

class TResolveGroupModel {
 public:
  // `group` and `catalogue` must outlive the model.
  TResolveGroupModel(TGroupAliases& group, TCatalogue& catalogue);
  ~TResolveGroupModel();
  TResolveGroupModel(const TResolveGroupModel&) = delete;
  TResolveGroupModel& operator=(const TResolveGroupModel&) = delete;

  TGroupAliases& Copy() const { return *copy_; }
  TGroupAliases& Group() const { return group_; }
  // The alias group the copy takes its members from, when the catalogue
  // holds it; none otherwise.
  TGroupAliases* ParentGroup() const;

  // The tree anew from the copy; aliases expanded before (by exact name)
  // stay expanded and list their members.
  void BuildGroupTree();
  const std::vector<TAliasListNode>& Tree() const { return tree_; }
  int32_t RowCount() const { return static_cast<int32_t>(tree_.size()); }
  bool IsAliasRow(int32_t row) const;
  bool IsMemberRow(int32_t row) const;
  // The alias of an alias row, or the alias owning a member row; -1.
  int32_t AliasOfRow(int32_t row) const;
  // Flips an alias row and rebuilds; member rows do not react.
  void ToggleExpanded(int32_t row);

  // The items of `source` that no alias covers and that match the find:
  // with an Unknown name those the copy maps to it; without, those it maps
  // to themselves and for which the group as opened has no alias. Sorted.
  void FindUnassigned(const std::vector<std::string>& source, std::string_view find_text);
  const std::vector<std::string>& Unassigned() const { return unassigned_; }
  // 1 ascending, -1 descending (case ignored).
  void SortUnassigned(int32_t direction);
  int32_t SortDirection() const { return sort_direction_; }
  // "Total: n".
  std::string Footer() const;

  // The copy's alias of that name, added when missing; its index.
  int32_t GetOrAddAlias(std::string_view name);
  void AddMembers(int32_t alias_index, const std::vector<std::string>& items);
  // Each item becomes an alias of its own, with itself as member.
  void AddOwnAliases(const std::vector<std::string>& items);
  // The question ">>" asks for the row; empty for no row.
  std::string RemoveQuestion(int32_t row) const;
  // Deletes the alias of an alias row, or the mask of a member row.
  void RemoveRow(int32_t row);
  void RenameAlias(int32_t alias_index, std::string_view name);

  // A group-list row dragged within the group list: only onto a member row
  // of another alias.
  bool AcceptsGroupDrop(int32_t source_row, int32_t target_row) const;
  // The dragged member leaves its alias; the row's text joins the target's.
  void DropOnGroupRow(int32_t source_row, int32_t target_row);
  // A group-list row dragged onto the unassigned list: member rows only.
  bool AcceptsUnassignedDrop(int32_t source_row) const;
  void DropOnUnassigned(int32_t source_row);

  // The group takes over the copy's content.
  void Save();

 private:
  bool IsRow(int32_t row) const { return row >= 0 && row < RowCount(); }

  TGroupAliases& group_;
  TCatalogue& catalogue_;
  TRef<TGroupAliases> copy_;
  std::vector<TAliasListNode> tree_;
  std::vector<std::string> unassigned_;
  int32_t sort_direction_ = 1;
};

// The enabled states of the dialog's buttons and popup items.
struct TResolveGroupActions {
  bool add_existing = false;  // "<<"
  bool add_new = false;       // "< New"
  bool remove = false;        // ">>"
  bool rename = false;        // "Edit"
  bool popup_new = false;     // "Add to &new group"
  bool popup_selected = false;
  bool popup_multiple = false;
};
TResolveGroupActions ResolveGroupActionStates(bool group_row_focused, bool alias_row_focused,
                                              bool item_focused, int32_t unassigned_count,
                                              int32_t selected_items);
