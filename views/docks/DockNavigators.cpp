/*
 * Moves a dock's location, with the path, parts, up, guide and history moves all ending in GoTo.
 * GoTo copies the target, lets the host switch docks when the first part differs, and then updates
 * the location, the history and the display through the navigator that TargetDock answers, which
 * may not be the one called. The host and history pointers may be null, and moves then do without
 * them.
 */
#include "views/docks/DockNavigators.h"

#include <utility>

#include "foundation/objects/AsciiCase.h"

namespace {

constexpr std::string_view kGuidePart = "Guide";

}  // namespace

TDockNavigator::TDockNavigator(std::string dock_name)
    : dock_name_(std::move(dock_name)), location_(new TLocation()) {
  location_->SetSeparator(" | ");
  location_->Add(dock_name_);
  location_->Add(kGuidePart);
}

bool TDockNavigator::IsGuideLocation() const {
  const std::string parts[] = {dock_name_, std::string(kGuidePart)};
  return location_->Equals(parts, 1);
}

TDockNavigator& TDockNavigator::TargetDock(const TLocation& target) {
  if (!host_) return *this;
  TDockNavigator* active = host_->ActiveNavigator();
  if (!active) active = this;
  if (!AsciiEqualsIgnoreCase(active->Location().GetFirst(), target.GetFirst())) {
    // A null answer from the host leaves the navigator found so far as the target.
    if (TDockNavigator* switched = host_->SwitchToDockName(target.GetFirst())) active = switched;
  }
  return *active;
}

void TDockNavigator::GoTo(const TLocation* target, bool add_to_history) {
  if (!target) return;
  // The target may be the dock's own location or a history entry: copy it
  // before anything changes.
  TRef<TLocation> copy(new TLocation());
  copy->Assign(target);
  TDockNavigator& dock = TargetDock(*copy);
  dock.Location().Assign(copy.get());
  if (add_to_history && dock.history_) dock.history_->Visit(copy.get());
  // Comes last, so that the refresh sees the new location and history.
  if (dock.OnUpdate) dock.OnUpdate();
}

void TDockNavigator::GoToPath(std::string_view text) {
  TRef<TLocation> target(new TLocation());
  target->SetText(text);
  GoTo(target.get(), true);
}

void TDockNavigator::GoToParts(std::span<const std::string> parts) {
  TRef<TLocation> target(new TLocation());
  target->AddAll(parts);
  GoTo(target.get(), true);
}

void TDockNavigator::GoHome() {
  GoToPath("Home");
  if (host_) host_->SelectDockInHome(dock_name_);
}

void TDockNavigator::GoBack() {
  if (!history_ || !history_->CanBack()) return;
  // The shared history moves its position first; passing false to GoTo keeps this step from being
  // recorded as a new visit.
  history_->Back();
  GoTo(history_->GetCurrent(), false);
}

void TDockNavigator::GoForward() {
  if (!history_ || !history_->CanForward()) return;
  history_->Forward();
  GoTo(history_->GetCurrent(), false);
}

void TDockNavigator::GoUp() {
  // From "Reports | A | B" the move leads to "Reports | A"; from "Reports" alone it leads home.
  if (location_->GetDepth() <= 1) {
    GoHome();
    return;
  }
  TRef<TLocation> target(new TLocation());
  target->Assign(location_.get());
  target->DeleteLast();
  GoTo(target.get(), true);
}

void TDockNavigator::ShowGuide() {
  const std::string parts[] = {dock_name_, std::string(kGuidePart)};
  GoToParts(parts);
}

void TDockNavigator::GoToRoot() { GoToPath(dock_name_); }

void TDockNavigator::ReturnToRoot() {
  TRef<TLocation> target(new TLocation());
  target->SetText(dock_name_);
  GoTo(target.get(), false);
}

void TDockNavigator::ToggleGuide() {
  if (IsGuideLocation()) {
    GoToRoot();
  } else {
    ShowGuide();
  }
}
