#pragma once

// The task pad's groups and their actions. A group has a title that folds
// it, an optional markup description and a list of link-like actions; the
// dock that hosts the pad decides which are visible and enabled. Qt-free.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "controls/QelCollections.h"

class TQelAction {
 public:
  using TQelEvent = std::function<void(TQelAction* sender)>;

  std::string Name;  // also the text shown
  bool Visible = true;
  bool Enabled = true;
  int32_t Shortcut = 0;  // a key sequence as the program's shortcuts keep it
  int32_t Image = -1;
  TQelEvent OnClick;

  // OnClick when assigned and the action is enabled.
  void Click();
  // Copies Name, Enabled, Image and OnClick (not Visible nor Shortcut).
  void Assign(const TQelAction& source);
};

class TQelActions : public TQelOwnedItems<TQelAction> {
 public:
  int32_t VisibleCount() const;
  // The highest index whose Name equals `name` ignoring case; -1 when none.
  int32_t IndexOf(std::string_view name) const;
};

class TQelGroup {
 public:
  std::string Name;
  bool Expanded = true;
  bool Visible = true;
  bool Enabled = true;
  TQelActions Actions;
  std::string Description;  // cell markup
  // The height the description took when last measured (0 before), with
  // its margins.
  int32_t DescriptionHeight = 0;

  // Copies Name, Expanded, Enabled, Visible, Actions and Description.
  void Assign(const TQelGroup& source);
};

class TQelGroups : public TQelOwnedItems<TQelGroup> {
 public:
  int32_t VisibleCount() const;
};
