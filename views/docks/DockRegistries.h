#pragma once

// Which docks the main window offers and under which index and image, kept
// apart from the widgets: the registry of dock names (the position of a name
// is the dock index), the image names (every name offered, registered or
// not, then "Guide"), the created docks padded to the highest index used,
// and the saved location of each dock in the settings list "Locations".
// Qt-free; main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TLocation;
class TLocations;

// The docks offered, in order. "Testing" is offered but never registered.
inline constexpr std::array<std::string_view, 9> kOfferedDockNames = {
    "Home", "Storages", "Summaries", "Reports", "Templates", "Aliases", "Profiles", "Tasks",
    "Testing"};
inline constexpr std::string_view kGuideImageName = "Guide";

// One of the eight docks a user may open (case counts, as the names are the
// docks' own).
bool IsEnabledDockName(std::string_view name);

class TDockRegistry {
 public:
  // Appends the name to the image names; registers an enabled dock and
  // answers its index, else -1.
  int32_t AddDock(std::string_view name);
  // Registers any name (the generic dock group); answers its index.
  int32_t Register(std::string_view name);
  // Appends a name that only has an image ("Guide").
  void AddImageName(std::string_view name) { image_names_.emplace_back(name); }
  void Clear();

  int32_t DockCount() const { return static_cast<int32_t>(names_.size()); }
  bool IsDockIndex(int32_t index) const { return index >= 0 && index < DockCount(); }
  // Empty for an index that is not registered.
  std::string DockName(int32_t index) const;
  // Searched from the last registered entry; names ignore case; -1 for none.
  int32_t IndexOfDockName(std::string_view name) const;
  // The position of the dock's name in the image names; -1 for none.
  int32_t ImageOf(int32_t index) const;
  int32_t ImageOfName(std::string_view name) const;
  const std::vector<std::string>& ImageNames() const { return image_names_; }

 private:
  std::vector<std::string> names_;
  std::vector<std::string> image_names_;
};

// The docks made so far, by dock index; an entry stays empty until its dock
// is first used. Borrowed pointers (the main window owns the docks).
template <class TDock>
class TCreatedDocks {
 public:
  // None for an index outside the list or not made yet.
  TDock* Get(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(docks_.size())) return nullptr;
    return docks_[static_cast<std::size_t>(index)];
  }
  // Pads the list with empty entries up to `index`, then stores the dock.
  void Put(int32_t index, TDock* dock) {
    if (index < 0) return;
    if (index >= static_cast<int32_t>(docks_.size())) docks_.resize(static_cast<std::size_t>(index) + 1);
    docks_[static_cast<std::size_t>(index)] = dock;
  }
  int32_t Count() const { return static_cast<int32_t>(docks_.size()); }
  void Clear() { docks_.clear(); }

 private:
  std::vector<TDock*> docks_;
};

// The newest saved location whose first part is the dock's name (ignoring
// case); -1 for none.
int32_t IndexOfSavedLocation(const TLocations& saved, std::string_view dock_name);
// Overwrites the newest saved location of the same first part with a copy of
// `location`, else appends one.
void RememberLocation(TLocations& saved, const TLocation& location);
// The dock an interactive start opens: the one named `active` when it is
// registered, else "Storages".
int32_t StartDockIndex(const TDockRegistry& registry, std::string_view active);
