#pragma once

// The side bar's bands and buttons: one band per group of docks, one button
// per dock. Qt-free; the bar (SideBars.h) owns the bands.

#include <cstdint>
#include <functional>
#include <string>

#include "controls/QelCollections.h"

class TQelSideBarButton {
 public:
  std::string Name;
  int32_t ImageIndex = -1;
  bool Enabled = true;
  std::function<void(TQelSideBarButton* sender)> OnClick;
  int32_t Tag = 0;

  // OnClick when enabled and assigned.
  void Click();
  // Copies Name, ImageIndex, Enabled and OnClick.
  void Assign(const TQelSideBarButton& source);
};

using TQelSideBarButtons = TQelOwnedItems<TQelSideBarButton>;

class TQelSideBarBand {
 public:
  TQelSideBarButtons Buttons;
  std::string Name;
  std::function<void(TQelSideBarBand* sender)> OnActivate;

  // OnActivate when assigned.
  void Activate();
  // Copies Name, Buttons and OnActivate.
  void Assign(const TQelSideBarBand& source);
};

using TQelSideBarBands = TQelOwnedItems<TQelSideBarBand>;
