/*
 * Runs, copies, counts and finds the task pad's actions and groups, with list copying and counting
 * left to the shared owned-item templates.
 */
#include "controls/QelActions.h"

#include "foundation/objects/AsciiCase.h"

void TQelAction::Click() {
  if (OnClick && Enabled) OnClick(this);
}

void TQelAction::Assign(const TQelAction& source) {
  Name = source.Name;
  Enabled = source.Enabled;
  Image = source.Image;
  OnClick = source.OnClick;
}

int32_t TQelActions::VisibleCount() const { return CountVisible(*this); }

int32_t TQelActions::IndexOf(std::string_view name) const {
  for (int32_t i = Count() - 1; i >= 0; --i) {
    if (AsciiEqualsIgnoreCase(GetItem(i)->Name, name)) return i;
  }
  return -1;
}

void TQelGroup::Assign(const TQelGroup& source) {
  Name = source.Name;
  Expanded = source.Expanded;
  Enabled = source.Enabled;
  Visible = source.Visible;
  // Replaces the target's action objects, so pointers to the old ones dangle; the copies have
  // default Visible and Shortcut values.
  Actions = source.Actions;
  Description = source.Description;
}

int32_t TQelGroups::VisibleCount() const { return CountVisible(*this); }
