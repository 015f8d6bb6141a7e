#pragma once

// The dock's popup menu as derived from its task pad: per group with
// actions, a header item (none for the group "Details") tagged g * 128, then
// an item per action tagged g * 128 + j + 1. The same menu is merged into the
// main window's menu bar, its root tagged 1000 once built and 1001 once the
// main window has copied its icons. Qt-free; main thread only.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kPopupRootTag = 1000;
inline constexpr int32_t kPopupRootMergedTag = 1001;
// The group whose actions never become menu items (case counts).
inline constexpr char kDetailsGroupName[] = "Details";

struct TPopupAction {
  std::string name;
  bool visible = true;
};

struct TPopupGroup {
  std::string name;
  bool visible = true;
  std::vector<TPopupAction> actions;
};

struct TPopupEntry {
  int32_t tag = 0;
  int32_t group = 0;
  int32_t action = -1;  // -1: the group's header
  std::string caption;
};

inline int32_t PopupHeaderTag(int32_t group) { return group * 128; }
inline int32_t PopupActionTag(int32_t group, int32_t action) { return group * 128 + action + 1; }

// The items in menu order.
std::vector<TPopupEntry> BuildPopupEntries(const std::vector<TPopupGroup>& groups);
// Before the popup shows: whether the entry is visible now (its group, and
// for an action item the action too); `caption` gets the action's current
// name. Entries of groups no longer there are hidden.
bool UpdatePopupEntry(const TPopupEntry& entry, const std::vector<TPopupGroup>& groups,
                      std::string& caption);
