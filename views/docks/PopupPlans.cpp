/*
 * Turns a task pad's groups into a flat list of menu entries and later checks an entry against the
 * groups as they then stand. An entry finds its group and action by index, not by name.
 */
#include "views/docks/PopupPlans.h"

std::vector<TPopupEntry> BuildPopupEntries(const std::vector<TPopupGroup>& groups) {
  std::vector<TPopupEntry> entries;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const TPopupGroup& group = groups[g];
    // Skipped groups still use up their index: with group 0 empty, group 1 has header tag 128 and
    // actions 129, 130 and on.
    if (group.actions.empty() || group.name == kDetailsGroupName) continue;
    const auto gi = static_cast<int32_t>(g);
    entries.push_back({PopupHeaderTag(gi), gi, -1, group.name});
    for (std::size_t j = 0; j < group.actions.size(); ++j) {
      const auto ji = static_cast<int32_t>(j);
      entries.push_back({PopupActionTag(gi, ji), gi, ji, group.actions[j].name});
    }
  }
  return entries;
}

bool UpdatePopupEntry(const TPopupEntry& entry, const std::vector<TPopupGroup>& groups,
                      std::string& caption) {
  // Set first, so hidden entries keep a caption too.
  caption = entry.caption;
  if (entry.group < 0 || entry.group >= static_cast<int32_t>(groups.size())) return false;
  const TPopupGroup& group = groups[static_cast<std::size_t>(entry.group)];
  if (group.name == kDetailsGroupName) return false;
  if (entry.action < 0) return group.visible;
  if (entry.action >= static_cast<int32_t>(group.actions.size())) return false;
  const TPopupAction& action = group.actions[static_cast<std::size_t>(entry.action)];
  caption = action.name;
  return group.visible && action.visible;
}
