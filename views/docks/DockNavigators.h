#pragma once

// Where a dock stands and how it moves: the current location (parts joined
// by " | ", the first part the dock's name, "<dock> | Guide" its guide),
// moves through the history that all docks share, and moves that lead to
// another dock through the host (the main window). The dock widget refreshes
// itself from OnUpdate. Qt-free; main thread only.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "model/summaries/Locations.h"

class TDockNavigator;

// What the navigation needs of the main window.
class TDockNavigationHost {
 public:
  virtual ~TDockNavigationHost() = default;
  // The active dock's navigator; none while no dock is active.
  virtual TDockNavigator* ActiveNavigator() = 0;
  // Switches to the dock of that name (nothing for a name not registered)
  // and answers the active dock's navigator.
  virtual TDockNavigator* SwitchToDockName(std::string_view name) = 0;
  // Selects the dock's row in the home dock.
  virtual void SelectDockInHome(std::string_view dock_name) = 0;
};

class TDockNavigator {
 public:
  // A new dock starts on its guide location.
  explicit TDockNavigator(std::string dock_name);
  TDockNavigator(const TDockNavigator&) = delete;
  TDockNavigator& operator=(const TDockNavigator&) = delete;

  const std::string& DockName() const { return dock_name_; }
  TLocation& Location() const { return *location_; }
  // Both borrowed; they outlive the dock. No host: moves stay in this dock.
  void SetHost(TDockNavigationHost* host) { host_ = host; }
  void SetHistory(THistory* history) { history_ = history; }
  THistory* History() const { return history_; }
  // The dock's refresh, called after each move that reaches this dock.
  std::function<void()> OnUpdate;

  // Exactly the two parts dock name and "Guide", ignoring case.
  bool IsGuideLocation() const;

  // Nothing for no location. A target whose first part names another dock
  // than the active one switches the main window to it first; the target
  // becomes that dock's location, goes into the history when asked, and
  // that dock refreshes.
  void GoTo(const TLocation* target, bool add_to_history);
  void GoToPath(std::string_view text);
  void GoToParts(std::span<const std::string> parts);
  // "Home", then the home dock selects this dock's row.
  void GoHome();
  void GoBack();
  void GoForward();
  // One part or none: home; else the location without its last part.
  void GoUp();
  void ShowGuide();
  void GoToRoot();
  // The root without a history entry (the dock was selected again).
  void ReturnToRoot();
  // The guide button: the root from the guide, else the guide.
  void ToggleGuide();

 private:
  TDockNavigator& TargetDock(const TLocation& target);

  std::string dock_name_;
  TRef<TLocation> location_;
  TDockNavigationHost* host_ = nullptr;
  THistory* history_ = nullptr;
};
