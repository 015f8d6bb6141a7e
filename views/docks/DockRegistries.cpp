/*
 * Keeps two name lists, registered docks and images, and links them by name, since a dock's index
 * and its image's position can differ. The free functions at the end find or overwrite a dock's
 * saved location, searching from the newest entry, and pick the dock to start with.
 */
#include "views/docks/DockRegistries.h"

#include <algorithm>

#include "foundation/objects/AsciiCase.h"
#include "model/summaries/Locations.h"

bool IsEnabledDockName(std::string_view name) {
  return name != "Testing" &&
         std::find(kOfferedDockNames.begin(), kOfferedDockNames.end(), name) !=
             kOfferedDockNames.end();
}

int32_t TDockRegistry::AddDock(std::string_view name) {
  // Added before the check, so "Testing" takes an image position though it gets no dock index:
  // with the offered names added in order, it is image 8 and answers -1.
  image_names_.emplace_back(name);
  if (!IsEnabledDockName(name)) return -1;
  return Register(name);
}

int32_t TDockRegistry::Register(std::string_view name) {
  names_.emplace_back(name);
  return DockCount() - 1;
}

void TDockRegistry::Clear() {
  names_.clear();
  image_names_.clear();
}

std::string TDockRegistry::DockName(int32_t index) const {
  return IsDockIndex(index) ? names_[static_cast<std::size_t>(index)] : std::string();
}

int32_t TDockRegistry::IndexOfDockName(std::string_view name) const {
  // Of two equal names the later one wins here; ImageOfName searches from the front and finds the
  // earlier one.
  for (int32_t i = DockCount() - 1; i >= 0; --i) {
    if (AsciiEqualsIgnoreCase(names_[static_cast<std::size_t>(i)], name)) return i;
  }
  return -1;
}

int32_t TDockRegistry::ImageOfName(std::string_view name) const {
  for (std::size_t i = 0; i < image_names_.size(); ++i) {
    if (AsciiEqualsIgnoreCase(image_names_[i], name)) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t TDockRegistry::ImageOf(int32_t index) const {
  return IsDockIndex(index) ? ImageOfName(names_[static_cast<std::size_t>(index)]) : -1;
}

int32_t IndexOfSavedLocation(const TLocations& saved, std::string_view dock_name) {
  for (int32_t i = saved.Count() - 1; i >= 0; --i) {
    const TLocation* location = saved.GetLocation(i);
    if (location && location->FirstIs(dock_name)) return i;
  }
  return -1;
}

void RememberLocation(TLocations& saved, const TLocation& location) {
  const int32_t index = IndexOfSavedLocation(saved, location.GetFirst());
  if (index >= 0) {
    saved.GetLocation(index)->Assign(&location);
    return;
  }
  TRef<TLocation> copy(new TLocation());
  copy->Assign(&location);
  // The release gives up this function's reference, leaving the copy to the list.
  saved.Add(copy.release());
}

int32_t StartDockIndex(const TDockRegistry& registry, std::string_view active) {
  const int32_t index = registry.IndexOfDockName(active);
  // Still -1 when "Storages" is not registered either.
  return index >= 0 ? index : registry.IndexOfDockName("Storages");
}
