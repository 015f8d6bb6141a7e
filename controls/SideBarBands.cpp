/*
 * Raises the click and activation callbacks, skipping unassigned ones, and copies bands and
 * buttons field by field.
 */
#include "controls/SideBarBands.h"

void TQelSideBarButton::Click() {
  if (Enabled && OnClick) OnClick(this);
}

// Tag keeps the target's own value.
void TQelSideBarButton::Assign(const TQelSideBarButton& source) {
  Name = source.Name;
  ImageIndex = source.ImageIndex;
  Enabled = source.Enabled;
  OnClick = source.OnClick;
}

void TQelSideBarBand::Activate() {
  if (OnActivate) OnActivate(this);
}

void TQelSideBarBand::Assign(const TQelSideBarBand& source) {
  Name = source.Name;
  Buttons = source.Buttons;
  OnActivate = source.OnActivate;
}
